#pragma once

#include "engine/core/Ref.h"

class BasePopup;

// A weak handle on a shop popup for the completions that the store, the game server or an ad
// bring back later, when the popup may have closed, been swept away with its scene or been
// destroyed. The popup cuts the link as it is destroyed; until then the link answers the popup
// only while it is open on the scene the game manager shows. Held by the shop cards' callbacks.
class PopupLink : public loom::Ref {
public:
    static PopupLink* create(BasePopup* popup);

    // The popup while it is open and shown; null otherwise.
    BasePopup* openPopup() const;
    void cut() { popup = nullptr; }

private:
    explicit PopupLink(BasePopup* target) : popup(target) {}

    BasePopup* popup = nullptr;
};

#pragma once

#include <ostream>

#include "desktop/PlayerFinger.h"

class BasePopup;
class HeadlessJigsawPlay;

// The headless player's answer to the popup on top: Play on a stage card, Next on a cleared card,
// Retry on a failed one, Accept, Receive or Later on the map's notices and gifts, the language
// kept, a rewarded video for a wand when none is left, the jigsaw book and its unlock popup through
// the jigsaw hands; the close button, or the back key, for anything else. Popups that close by
// themselves (the step banners, the completed picture) are left alone. Used by HeadlessPlayer.
class HeadlessPopupPlay {
public:
    HeadlessPopupPlay(std::ostream& out, PlayerFinger& finger, HeadlessJigsawPlay& jigsaw)
        : out_(out), finger_(finger), jigsaw_(jigsaw) {}

    // With the popup opened and the finger free; true when it pressed something.
    bool answer(BasePopup* popup);
    int stagesCleared() const { return stagesCleared_; }

private:
    bool answerStageCards(BasePopup* popup);
    bool answerMapPopups(BasePopup* popup);
    bool answerNotice(BasePopup* popup);
    bool press(loom::Node* button, const char* what);
    bool closeOrGoBack(BasePopup* popup);

    std::ostream& out_;
    PlayerFinger& finger_;
    HeadlessJigsawPlay& jigsaw_;
    int stagesCleared_ = 0;
};

#pragma once

#include "core/BasePopup.h"
#include "engine/core/Ref.h"

class ListScrollView;
class SpriteButton;

// The language choice: the eight languages with their flags, the one in use ticked. Applying
// another one switches the game's language and reloads the current episode, so the map comes back
// in the new language. Opened from the settings and, for a new player, by the episode map.
class LanguagePopup : public BasePopup {
public:
    static constexpr int kListTag = 1;
    static constexpr int kApplyButtonTag = 2;
    static constexpr int kCloseButtonTag = 3;
    static constexpr int kClippingTag = 4;

    // Null when setting up fails.
    static LanguagePopup* create();
    ~LanguagePopup() override;
    const char* typeName() const override { return "LanguagePopup"; }

    virtual bool initWithParams();
    void onApplyHandler();

    ListScrollView* getLanguageList() const { return languageList.get(); }
    int getCurrentLanguageIndex() const { return currentLanguageIndex; }

private:
    void addFrame();
    bool addList();
    void addRows();
    void addButtons();

    loom::RefPtr<ListScrollView> languageList;
    int currentLanguageIndex = -1;
    // Apply reloads the episode once, however often it is tapped while the popup leaves.
    bool applied = false;
};

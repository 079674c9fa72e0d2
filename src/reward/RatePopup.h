#pragma once

#include "core/BasePopup.h"

class SpriteButton;

// Asks the player to rate the game in the store. It remembers the episode at which it opened, and
// the time of the player's answer (Rate now, or Later in this version of the app), so the map's
// popup sequence can tell when to ask again. Opened by that sequence, and by anything else that
// wants it through open().
class RatePopup : public BasePopup {
public:
    static RatePopup* create();
    // Builds the prompt and shows it above everything else; null when it cannot be built.
    static RatePopup* open();
    using BasePopup::init;
    bool init() override;
    const char* typeName() const override { return "RatePopup"; }

    void onRateHandler();
    void onLaterHandler();

    SpriteButton* getRateButton() const { return rateButton.get(); }
    SpriteButton* getLaterButton() const { return laterButton.get(); }
    SpriteButton* getCloseButton() const { return closeButton.get(); }

protected:
    RatePopup() = default;

private:
    void addArt();
    void addButtons();
    SpriteButton* addChoice(const char* face, const char* captionKey, int y, void (RatePopup::*handler)());
    // Writes the answer's time under the key and closes; only the first answer counts.
    void answer(const std::string& key);

    loom::RefPtr<SpriteButton> rateButton;
    loom::RefPtr<SpriteButton> laterButton;
    loom::RefPtr<SpriteButton> closeButton;
    bool answered = false;
};

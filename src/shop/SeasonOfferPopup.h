#pragma once

#include "core/BasePopup.h"
#include "core/PaymentInfo.h"

namespace loom {
class Ref;
}  // namespace loom
struct SeasonArt;
class TextBox;

// The shared design of the three seasonal offer popups: one double-gold pack for money, its gold
// and the same again as a bonus, with the time left counting down. It closes when the offer ends,
// when the pack is bought, or with its close button; it sets no Result. Each seasonal popup builds
// it with its own art set; the map's offer button and its opening sequence open them.
class SeasonOfferPopup : public BasePopup {
public:
    ~SeasonOfferPopup() override;
    const char* typeName() const override { return "SeasonOfferPopup"; }

    // A gold pile with the amount written over it.
    static loom::Node* getItem(int amount);
    // Buy button: the argument is the pack's product key.
    void onBuyHandler(loom::Ref* userObject);
    // The countdown step.
    void onUpdateTime(float dt);
    // The purchase completed.
    void onBuyCallbackHandler();

    TextBox* getTimeLabel() const { return timeLabel.get(); }

protected:
    SeasonOfferPopup() = default;
    // Builds the popup with the art set; with no offer running it builds nothing more (the popup
    // closes itself once open). False only when the base cannot be set up.
    bool initWithArt(const SeasonArt& art);
    // Once open: an offer that ended meanwhile closes the popup.
    void closeWhenEnded();

    loom::RefPtr<TextBox> timeLabel;

private:
    void addArt(const SeasonArt& art, const PaymentInfo& pack);
    void addTimeLabel(const SeasonArt& art);
    void addBuyButton(const SeasonArt& art, const PaymentInfo& pack);
    void showTimeLeft();
};

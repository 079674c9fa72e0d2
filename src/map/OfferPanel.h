#pragma once

#include "engine/core/Node.h"

class SpriteButton;
class TextBox;

// The button of the running seasonal offer on the episode map, with the offer's countdown under
// it; it disappears when the offer ends. The map creates it and rebuilds it on "update_offer".
class OfferPanel : public loom::Node {
public:
    static constexpr const char* kTimeKey = "offer_time";
    static constexpr float kTimeInterval = 0.5f;
    static constexpr int kTimeWidth = 86;
    static constexpr int kTimeHeight = 25;
    static constexpr const char* kTimeStyle = "common_txt_005";
    static constexpr int kTimeSize = 20;

    static OfferPanel* create();
    const char* typeName() const override { return "OfferPanel"; }
    bool init() override;

    // Builds the button for the player's offer now, or leaves the panel empty.
    void onUpdateContent();
    void onUpdateTime(float dt);
    void onOpenOffer();

    loom::RefPtr<TextBox> timeLabel;
    loom::RefPtr<SpriteButton> offerButton;

protected:
    OfferPanel() = default;

private:
    void clearContent();
    void showTimeLeft();
};

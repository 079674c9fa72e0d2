#pragma once

#include <string>

namespace loom {
class Ref;
}  // namespace loom
class SpriteButton;

// The price buttons of every shop card: a picture with a caption in the buttons' style, an icon
// near its left edge, and the product's catalogue key as its user object so that a click looks
// the product up again. Used by the gold shop, the wand and piece shop and the item purchase popup.
class ShopButton {
public:
    static constexpr const char* kCaptionStyle = "popup_txt_003";
    static constexpr int kRightMargin = 2;

    struct Look {
        std::string picture;
        std::string icon;
        float iconX = 0;  // from the button's left edge
        float iconY = 0;
        int fontSize = 24;
        int leftMargin = 0;
    };

    // A repeatable button showing `caption` as it stands; null when it cannot be built.
    static SpriteButton* create(const Look& look, const std::string& caption, const std::string& productKey,
                                bool enabled);
    // The catalogue key a button carries; "" for anything else.
    static std::string productKeyOf(const loom::Ref* userObject);
    // A money price as shown: two decimals.
    static std::string usdText(float price);
    // The caption's text, "" without one.
    static std::string captionOf(const SpriteButton* button);
    static void setCaption(SpriteButton* button, const std::string& text);
};

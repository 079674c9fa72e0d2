#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "foundation/TextAlign.h"

namespace loom {
class Node;
class Ref;
class Sprite;
}  // namespace loom
class SpriteButton;
class TextBox;

// Builds the art of the offer popups under a parent node, each element placed by its centre:
// pictures, stretched panels, text boxes and price buttons that carry their product's key. A
// missing picture gives the default one, so an offer can always be answered. Used by OutOfPopup
// and the seasonal offer popups.
class OfferArt {
public:
    // The picture, scaled to show width x height when both are above 0. Null without a picture.
    static loom::Sprite* addPicture(loom::Node* parent, const std::string& path, int x, int y, int width = 0,
                                    int height = 0, int tag = -1);
    // A nine-slice of the picture (centre rectangle `insets`) stretched to width x height.
    static loom::Node* addPanel(loom::Node* parent, const std::string& path, const loom::Rect& insets,
                                int width, int height, int x, int y);
    // A text box showing the language text of `key`.
    static TextBox* addKeyText(loom::Node* parent, int width, int height, const std::string& style,
                               int fontSize, TextAlign align, const std::string& key, int x, int y);
    // A text box showing `text` as it stands.
    static TextBox* addPlainText(loom::Node* parent, int width, int height, const std::string& style,
                                 int fontSize, TextAlign align, const std::string& text, int x, int y);

    // A button on the picture with the icon `iconX` points from its left edge and a caption in
    // "popup_txt_003" (`captionKey` is a text key or a text shown as it stands). The product key,
    // when given, rides as the button's user object. Null when the button cannot be built.
    struct ButtonLook {
        std::string picture;
        std::string icon;  // none when empty
        int iconX = 0;
        int captionSize = 24;
        int captionLeft = 2;
        int captionY = 0;
    };
    static SpriteButton* addButton(loom::Node* parent, const ButtonLook& look, const std::string& captionKey,
                                   const std::string& productKey, bool enabled, int x, int y,
                                   std::function<void(loom::Ref*)> onClick);
    // The product key a button carries, "" when it carries none.
    static std::string productKeyOf(loom::Ref* userObject);
    // Forgets the click handlers of every button under the node, so a button kept alive elsewhere
    // never calls into a popup that has gone.
    static void silenceButtons(loom::Node* node);
};

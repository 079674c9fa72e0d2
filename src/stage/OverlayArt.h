#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "foundation/TextAlign.h"

namespace loom {
class Node;
class Sprite;
}  // namespace loom
class BasePopup;
class SpriteButton;
class TextBox;

// Puts the art of the in-stage overlay dialogs (pause, quit, keep going) into a popup's content:
// pictures, stretched panels, text boxes and buttons, each placed by its centre. A missing
// picture gives the default one; a button whose picture is missing altogether still takes taps,
// so a dialog can always be answered.
class OverlayArt {
public:
    // The picture scaled to width x height; its own size when either is 0. Null when there is
    // no picture at all.
    static loom::Sprite* addPicture(BasePopup* popup, const std::string& path, int x, int y, int width = 0,
                                    int height = 0);
    // A nine-slice of the picture (centre rect `insets`) stretched to width x height.
    static loom::Node* addPanel(BasePopup* popup, const std::string& path, const loom::Rect& insets,
                                int width, int height, int x, int y);
    // A box showing the language text of `key`.
    static TextBox* addKeyText(BasePopup* popup, int width, int height, const std::string& style,
                               int fontSize, const std::string& key, int x, int y);
    // A box showing `text` as it stands.
    static TextBox* addPlainText(BasePopup* popup, int width, int height, const std::string& style,
                                 int fontSize, TextAlign align, const std::string& text, int x, int y);

    // A button face: the nine-slice stretched to width x height; a bare area of that size when the
    // picture cannot be had.
    static loom::Node* stretchedFace(const std::string& path, const loom::Rect& insets, int width,
                                     int height);
    // A button face of the picture at its own size; a bare area of the spare size when the
    // picture cannot be had.
    static loom::Node* pictureFace(const std::string& path, int spareWidth, int spareHeight);
    // An enabled button over the face, placed in the content; null when it cannot be built.
    static SpriteButton* addButton(BasePopup* popup, loom::Node* face, int x, int y,
                                   std::function<void()> onClick);
    // Forgets the click handlers of every button under the node, so a button kept alive
    // elsewhere never calls into a dialog that has gone.
    static void silenceButtons(loom::Node* node);
};

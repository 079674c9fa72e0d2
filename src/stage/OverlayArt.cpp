/*
 * Makes single pieces of dialog art and hands each to the popup's addContent at the given place,
 * all at order 0. A piece that cannot be created is left out and null is returned, so callers test
 * the result before using it. The two face methods add nothing to a popup: their node goes on to
 * addButton, which wraps it in a button and places that.
 */
#include "stage/OverlayArt.h"

#include <vector>

#include "core/BasePopup.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"

namespace {

// A stand-in face that keeps the button's size and centre when no picture exists.
loom::Node* bareFace(int width, int height) {
    loom::Node* area = loom::Node::create();
    if (!area) return nullptr;
    area->setContentSize(static_cast<float>(width), static_cast<float>(height));
    area->setAnchorPoint(loom::Vec2(0.5f, 0.5f));
    return area;
}

}  // namespace

loom::Sprite* OverlayArt::addPicture(BasePopup* popup, const std::string& path, int x, int y, int width,
                                     int height) {
    // The popup is used unchecked here and in the other add methods, so it must not be null.
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return nullptr;
    // Both sizes must be positive to scale: 200 x 0 leaves the picture at its own size, as do the
    // defaults.
    if (width > 0 && height > 0)
        CommonUtil::scaleImage(picture, static_cast<float>(width), static_cast<float>(height));
    popup->addContent(picture, x, y, 0);
    return picture;
}

loom::Node* OverlayArt::addPanel(BasePopup* popup, const std::string& path, const loom::Rect& insets,
                                 int width, int height, int x, int y) {
    loom::NineSliceSprite* panel =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(path), insets);
    if (!panel) return nullptr;
    panel->setPreferredSize(loom::Size2(static_cast<float>(width), static_cast<float>(height)));
    popup->addContent(panel, x, y, 0);
    return panel;
}

TextBox* OverlayArt::addKeyText(BasePopup* popup, int width, int height, const std::string& style,
                                int fontSize, const std::string& key, int x, int y) {
    TextBox* box = TextBox::create(width, height, style, fontSize, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!box) return nullptr;
    // Takes a key to look up, where addPlainText takes finished text and also lets the caller
    // choose the alignment.
    box->setCode(key);
    popup->addContent(box, x, y, 0);
    return box;
}

TextBox* OverlayArt::addPlainText(BasePopup* popup, int width, int height, const std::string& style,
                                  int fontSize, TextAlign align, const std::string& text, int x, int y) {
    TextBox* box = TextBox::create(width, height, style, fontSize, align, TEXT_OVERFLOW_SHRINK);
    if (!box) return nullptr;
    box->setText(text);
    popup->addContent(box, x, y, 0);
    return box;
}

loom::Node* OverlayArt::stretchedFace(const std::string& path, const loom::Rect& insets, int width,
                                      int height) {
    loom::NineSliceSprite* face =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(path), insets);
    // The bare area gets the same width and height, so the button keeps its size either way.
    if (!face) return bareFace(width, height);
    face->setPreferredSize(loom::Size2(static_cast<float>(width), static_cast<float>(height)));
    return face;
}

loom::Node* OverlayArt::pictureFace(const std::string& path, int spareWidth, int spareHeight) {
    // The spare size counts only when there is no picture; otherwise the picture's own size
    // stands.
    if (loom::Sprite* picture = ImageManager::getSprite(path)) return picture;
    return bareFace(spareWidth, spareHeight);
}

SpriteButton* OverlayArt::addButton(BasePopup* popup, loom::Node* face, int x, int y,
                                    std::function<void()> onClick) {
    // A null face is accepted and gives no button, so the result of a face method can be passed on
    // untested.
    SpriteButton* button = face ? SpriteButton::create(face, true) : nullptr;
    if (!button) return nullptr;
    // The handler is copied into the lambda, so the caller's own may go away. Calling an empty
    // std::function throws, hence the test at click time.
    button->onClick = [onClick](loom::Ref*) {
        if (onClick) onClick();
    };
    popup->addContent(button, x, y, 0);
    return button;
}

void OverlayArt::silenceButtons(loom::Node* node) {
    // Walks the tree with its own stack instead of recursion. The node itself is included, and a
    // null node leaves the stack empty, so nothing happens.
    std::vector<loom::Node*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        loom::Node* next = pending.back();
        pending.pop_back();
        if (auto* button = dynamic_cast<SpriteButton*>(next)) button->onClick = nullptr;
        // Children are followed below buttons too, so a button nested in another button's face is
        // also reached. Only handlers change during the walk, not the tree.
        for (loom::Node* child : next->getChildren()) pending.push_back(child);
    }
}

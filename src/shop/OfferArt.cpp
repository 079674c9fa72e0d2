/*
 * Creates the pieces of an offer popup and hangs them under a parent node. The add methods share
 * one pattern: they give null without a parent or when the element cannot be made, and set the
 * element up before place() positions and attaches it. A button takes its product key along as its
 * user object, which productKeyOf reads back in a click handler. silenceButtons is the counterpart
 * for the end of a popup's life, cutting the handlers that addButton set.
 */
#include "shop/OfferArt.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"

namespace {

const char* const kCaptionStyle = "popup_txt_003";
const int kCaptionRight = 2;

// Coordinates are relative to the parent. Elements added without a tag get -1, so give a tag to
// whatever must be found again later.
void place(loom::Node* parent, loom::Node* element, int x, int y, int tag = -1) {
    element->setPosition(static_cast<float>(x), static_cast<float>(y));
    parent->addChild(element, 0, tag);
}

}  // namespace

loom::Sprite* OfferArt::addPicture(loom::Node* parent, const std::string& path, int x, int y, int width,
                                   int height, int tag) {
    if (!parent) return nullptr;
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return nullptr;
    // Both sizes must be above 0: 80 x 110 scales the picture, while 80 x 0 leaves it at its own
    // size.
    if (width > 0 && height > 0)
        CommonUtil::scaleImage(picture, static_cast<float>(width), static_cast<float>(height));
    place(parent, picture, x, y, tag);
    return picture;
}

loom::Node* OfferArt::addPanel(loom::Node* parent, const std::string& path, const loom::Rect& insets,
                               int width, int height, int x, int y) {
    if (!parent) return nullptr;
    loom::NineSliceSprite* panel =
        loom::NineSliceSprite::createWithTexture(ImageManager::getTexture(path), insets);
    if (!panel) return nullptr;
    panel->setPreferredSize(loom::Size2(static_cast<float>(width), static_cast<float>(height)));
    place(parent, panel, x, y);
    return panel;
}

TextBox* OfferArt::addKeyText(loom::Node* parent, int width, int height, const std::string& style,
                              int fontSize, TextAlign align, const std::string& key, int x, int y) {
    if (!parent) return nullptr;
    TextBox* box = TextBox::create(width, height, style, fontSize, align, TEXT_OVERFLOW_SHRINK);
    if (!box) return nullptr;
    // This line is the one difference from addPlainText: the box is given a key to look up instead
    // of the finished text.
    box->setCode(key);
    place(parent, box, x, y);
    return box;
}

TextBox* OfferArt::addPlainText(loom::Node* parent, int width, int height, const std::string& style,
                                int fontSize, TextAlign align, const std::string& text, int x, int y) {
    if (!parent) return nullptr;
    TextBox* box = TextBox::create(width, height, style, fontSize, align, TEXT_OVERFLOW_SHRINK);
    if (!box) return nullptr;
    box->setText(text);
    place(parent, box, x, y);
    return box;
}

SpriteButton* OfferArt::addButton(loom::Node* parent, const ButtonLook& look, const std::string& captionKey,
                                  const std::string& productKey, bool enabled, int x, int y,
                                  std::function<void(loom::Ref*)> onClick) {
    if (!parent) return nullptr;
    loom::Sprite* face = ImageManager::getSprite(look.picture);
    SpriteButton* button = face ? SpriteButton::create(face, enabled) : nullptr;
    if (!button) return nullptr;
    if (!look.icon.empty())
        button->addIcon(ImageManager::getSprite(look.icon), static_cast<float>(look.iconX), 0);
    if (!captionKey.empty())
        button->setTextBox(kCaptionStyle, look.captionSize, captionKey, look.captionLeft, look.captionY,
                           kCaptionRight);
    // The key is wrapped in a counted object because a user object has to be a Ref. An empty key
    // attaches nothing, and productKeyOf then gives "" for the button.
    if (!productKey.empty()) button->setUserObject(loom::RefValue<std::string>::create(productKey));
    button->onClick = std::move(onClick);
    place(parent, button, x, y);
    return button;
}

std::string OfferArt::productKeyOf(loom::Ref* userObject) {
    // The cast gives null both for a null pointer and for a user object of another type, so either
    // case ends as "".
    auto* key = dynamic_cast<loom::RefValue<std::string>*>(userObject);
    return key ? key->value() : std::string();
}

void OfferArt::silenceButtons(loom::Node* node) {
    // Walks the tree with its own stack instead of recursion. Buttons may sit at any depth, so the
    // children of a button are visited too; a null node leaves the stack empty and nothing
    // happens.
    std::vector<loom::Node*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        loom::Node* next = pending.back();
        pending.pop_back();
        if (auto* button = dynamic_cast<SpriteButton*>(next)) button->onClick = nullptr;
        for (loom::Node* child : next->getChildren()) pending.push_back(child);
    }
}

/*
 * Builds shop buttons and reads them back later. create attaches the product key to the button as
 * its user object, and productKeyOf recovers it when a tap handler receives that object. Captions
 * are read and written through captionBox, which finds the text box by its tag.
 */
#include "shop/ShopButton.h"

#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "stage/OverlayArt.h"

namespace {
// The caption box is the holder's child with this tag.
const int kCaptionTag = 0;
// A button whose picture is missing still takes taps over an area of the small buttons' size.
const int kSpareWidth = 96;
const int kSpareHeight = 46;

// The text box hangs under the sheet holder, not directly under the button. When any part is
// missing this gives null, so captionOf returns an empty text and setCaption does nothing.
TextBox* captionBox(const SpriteButton* button) {
    if (!button || !button->getSheetHolder()) return nullptr;
    return dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(kCaptionTag));
}
}  // namespace

SpriteButton* ShopButton::create(const Look& look, const std::string& caption, const std::string& productKey,
                                 bool enabled) {
    loom::Node* face = OverlayArt::pictureFace(look.picture, kSpareWidth, kSpareHeight);
    SpriteButton* button = face ? SpriteButton::create(face, enabled) : nullptr;
    if (!button) return nullptr;
    button->setRepeatable(true);
    button->setTextBox(kCaptionStyle, look.fontSize, "", look.leftMargin, 0, kRightMargin);
    // Has to follow setTextBox, since setCaption looks for the box that call creates.
    setCaption(button, caption);
    if (!look.icon.empty()) button->addIcon(ImageManager::getSprite(look.icon), look.iconX, look.iconY);
    button->setUserObject(loom::RefValue<std::string>::create(productKey));
    return button;
}

std::string ShopButton::productKeyOf(const loom::Ref* userObject) {
    auto* key = dynamic_cast<const loom::RefValue<std::string>*>(userObject);
    // A null object or one of another type gives an empty key instead of failing.
    return key ? key->value() : "";
}

std::string ShopButton::usdText(float price) {
    std::string text;
    // Keeps two decimals, so 5 becomes "5.00"; no currency sign is added.
    StringUtil::formatStr(text, "%.2f", static_cast<double>(price));
    return text;
}

std::string ShopButton::captionOf(const SpriteButton* button) {
    TextBox* box = captionBox(button);
    return box ? box->getText() : "";
}

void ShopButton::setCaption(SpriteButton* button, const std::string& text) {
    if (TextBox* box = captionBox(button)) box->setText(text);
}

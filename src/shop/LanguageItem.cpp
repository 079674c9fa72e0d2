/*
 * Builds a list row from a flag and a check box, and passes ticks on to the list through
 * onCheckHandler. The check box holds the selected state: isSelect reads it and onSelect writes
 * it, so there is no second copy to keep in step.
 */
#include "shop/LanguageItem.h"

#include <new>

#include "engine/nodes/Sprite.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ImageManager.h"
#include "shop/LanguageChoice.h"

namespace {
const float kFlagX = 125;
const float kCheckX = 40;
const float kMiddleY = 25;
}  // namespace

LanguageItem* LanguageItem::create(const std::string& code) {
    auto* item = new (std::nothrow) LanguageItem();
    return loom::finishCreate(item, item && item->init() && item->initWithParams(code));
}

LanguageItem::~LanguageItem() {
    // The handler captures a bare this, and the box may have another owner.
    if (checkBox) checkBox->onChange = nullptr;
}

bool LanguageItem::initWithParams(const std::string& code) {
    languageCode = code;
    setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    flag = ImageManager::getSprite(LanguageChoice::flagForCode(code));
    if (flag) {
        flag->setPosition(kFlagX, kMiddleY);
        addChild(flag.get(), 0);
    }
    checkBox =
        CustomCheckBox::create("images/common/icon/icon_check_bg.png", "images/common/icon/icon_check.png");
    // A row without its flag is still usable, but one without a check box could not be selected,
    // so creation fails.
    if (!checkBox) return false;
    checkBox->setPosition(kCheckX, kMiddleY);
    checkBox->onChange = [this](bool) { onCheckHandler(); };
    addChild(checkBox.get(), 1);
    return true;
}

bool LanguageItem::isSelect() {
    return checkBox && checkBox->isChecked();
}

void LanguageItem::onSelect(bool selected) {
    if (checkBox) checkBox->setCheck(selected);
}

#include "stage/BoardCursorInfo.h"

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

namespace {

void addPicture(loom::Node* parent, const char* path) {
    if (loom::Sprite* sprite = ImageManager::getSprite(path)) parent->addChild(sprite);
}

}  // namespace

BoardCursorInfo* BoardCursorInfo::create() {
    BoardCursorInfo* node = new (std::nothrow) BoardCursorInfo();
    return loom::finishCreate(node, node && node->init());
}

bool BoardCursorInfo::init() {
    if (!Node::init()) return false;
    pictures = loom::Node::create();
    addChild(pictures.get());
    onUpdate(0);
    return true;
}

void BoardCursorInfo::onUpdate(int shownCount) {
    count = shownCount;
    pictures->removeAllChildren();
    if (count < 0) {
        addPicture(pictures.get(), "images/stage/cbg_blank.png");
        return;
    }
    addPicture(pictures.get(), "images/stage/cbg_colored.png");
    if (count == 0) {
        addPicture(pictures.get(), "images/stage/cbg_colored_check.png");
        return;
    }
    if (TextBox* number = TextBox::create(30, 30, "popup_txt_011", 20, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        number->setText(std::to_string(count));
        pictures->addChild(number);
    }
}

/*
 * Shows a count as one of three badges, chosen by its sign. Pictures and number box are made on
 * first need and kept by reference, so `onUpdate` only moves them in and out of the `pictures`
 * node.
 */
#include "stage/BoardCursorInfo.h"

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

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
    // Must be read before `count` is overwritten: it asks whether the previous count left the
    // number on show. Going from 3 to 4 changes only the text, from 0 to 4 rebuilds the badge.
    const bool numberShown = count > 0 && number && number->getParent() == pictures.get();
    count = shownCount;
    // Changing only the number leaves the scene tree alone; every touch event would pay otherwise.
    if (numberShown && count > 0) {
        number->setText(std::to_string(count));
        return;
    }
    // No cleanup, because the removed nodes are kept and will be added again.
    pictures->removeAllChildrenWithCleanup(false);
    if (count < 0) {
        if (loom::Node* blank = picture(blankPicture, "images/stage/cbg_blank.png"))
            pictures->addChild(blank);
        return;
    }
    if (loom::Node* coloured = picture(colouredPicture, "images/stage/cbg_colored.png"))
        pictures->addChild(coloured);
    if (count == 0) {
        if (loom::Node* check = picture(checkPicture, "images/stage/cbg_colored_check.png"))
            pictures->addChild(check);
        return;
    }
    if (loom::Node* box = numberBox()) pictures->addChild(box);
}

loom::Node* BoardCursorInfo::picture(loom::RefPtr<loom::Node>& kept, const char* path) {
    // A picture that failed to load leaves the reference null, so the next call tries again.
    if (!kept) kept = ImageManager::getSprite(path);
    return kept.get();
}

loom::Node* BoardCursorInfo::numberBox() {
    if (!number) number = TextBox::create(30, 30, "popup_txt_011", 20, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (number) number->setText(std::to_string(count));
    return number.get();
}

/*
 * Shows one of five faces, worked out from the stored count and flags. onUpdate and check change
 * an input and then redraw, which empties the holder node and fills it with one picture or text.
 * The background sits outside the holder and so survives each redraw.
 */
#include "stage/IngameItemCount.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

namespace {

const char* const kBackground = "images/common/cbg/cbg_item_count.png";
const char* const kLock = "images/popup/puzzle/icon_lock.png";
const char* const kTick = "images/common/icon/icon_selected.png";
const char* const kPlus = "images/common/icon/icon_item_plus.png";
const char* const kTextStyle = "stage_txt_003";
constexpr int kTextSize = 20;

}  // namespace

IngameItemCount* IngameItemCount::create(int count, bool unlocked, bool free) {
    auto* badge = new (std::nothrow) IngameItemCount();
    return loom::finishCreate(badge, badge && badge->initWithParams(count, unlocked, free));
}

bool IngameItemCount::initWithParams(int itemCount, bool isUnlocked, bool isFree) {
    if (!Node::init()) return false;
    count = std::max(itemCount, 0);
    unlocked = isUnlocked;
    free = isFree;
    setAnchorPoint(loom::Vec2(0.5f, 0.5f));
    if (loom::Sprite* background = ImageManager::getSprite(kBackground)) {
        // The badge takes its size from the background, and the text box later takes it from the
        // badge. This has to come before the holder is centred.
        setContentSize(background->getContentSize());
        background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(background);
    }
    holder = loom::Node::create();
    holder->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(holder.get());
    redraw();
    return true;
}

// The order of the tests decides. A locked item shows the lock even when ticked, unless it is
// free. With 3 in stock an unlocked item shows the tick while selected and "3" otherwise; with 0
// it shows the plus. A free item shows its text whatever the count.
IngameItemCount::Face IngameItemCount::faceFor(int count, bool unlocked, bool free, bool ticked) {
    if (!unlocked && !free) return FACE_LOCK;
    if (ticked) return FACE_TICK;
    if (free) return FACE_FREE;
    return count < 1 ? FACE_PLUS : FACE_COUNT;
}

void IngameItemCount::onUpdate(int itemCount) {
    // A count of -3 is stored as 0, which leads to the plus face.
    count = std::max(itemCount, 0);
    redraw();
}

void IngameItemCount::check(bool on) {
    ticked = on;
    redraw();
}

// Rebuilds even when the face stays the same, because the number on the count face may have
// changed.
void IngameItemCount::redraw() {
    // The lock is fixed for good once shown: a locked item stays locked for the whole stage.
    if (getFace() == FACE_LOCK && holder->getChildrenCount() > 0) return;
    holder->removeAllChildren();
    switch (getFace()) {
        case FACE_LOCK:
            showPicture(kLock);
            // The holder is still empty if the lock picture could not be loaded, so there may be
            // nothing to scale.
            if (!holder->getChildren().empty()) holder->getChildren().front()->setScale(kLockScale);
            break;
        case FACE_TICK:
            showPicture(kTick);
            break;
        case FACE_FREE:
            showText(kFreeText);
            break;
        case FACE_PLUS:
            showPicture(kPlus);
            break;
        case FACE_COUNT:
            showText(std::to_string(count));
            break;
    }
}

void IngameItemCount::showPicture(const char* path) {
    // A missing picture leaves the holder empty. For the lock this means the next redraw tries
    // again, as the early return needs a child.
    if (loom::Sprite* picture = ImageManager::getSprite(path)) holder->addChild(picture);
}

void IngameItemCount::showText(const std::string& text) {
    const loom::Size2 size = getContentSize();
    // The box covers the whole badge and shrinks its text, so a long count stays within it.
    TextBox* box = TextBox::create(static_cast<int>(size.width), static_cast<int>(size.height), kTextStyle,
                                   kTextSize, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!box) return;
    box->setText(text);
    holder->addChild(box);
}

/*
 * Builds a small toast from a picture and a text, then plays its whole life as one action sequence
 * when it first enters the scene. The last step of that sequence removes the node, so its owner
 * need not time it.
 */
#include "stage/ItemRecommend.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/TextBox.h"

namespace {

const char* const kPicture = "images/stage/cbg_item_recommend.png";
const loom::Vec2 kTextPlace(60, -2);

}  // namespace

ItemRecommend* ItemRecommend::create() {
    auto* toast = new (std::nothrow) ItemRecommend();
    return loom::finishCreate(toast, toast && toast->init());
}

bool ItemRecommend::init() {
    if (!Node::init()) return false;
    // The fades run on this node, so its opacity has to pass down to the picture and text.
    setCascadeOpacityEnabled(true);
    if (loom::Sprite* picture = ImageManager::getSprite(kPicture)) {
        picture->setCascadeOpacityEnabled(true);
        addChild(picture);
    }
    text = TextBox::create(260, 80, "stage_txt_008", 36, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    // The text is required, whereas a missing picture only leaves the toast without its
    // background.
    if (!text) return false;
    text->setCode("item_txt_recommend");
    text->setPosition(kTextPlace);
    addChild(text.get());
    return true;
}

void ItemRecommend::onEnter() {
    Node::onEnter();
    // Entering again must not start a second slide.
    if (started) return;
    started = true;
    setOpacity(0);
    // Both moves are relative and go left, so the toast rests 200 points left of where it was
    // placed and ends 400 left, after 5.8 seconds.
    runAction(loom::Sequence::create(
        loom::Spawn::create(loom::easeBackOut(loom::MoveBy::create(kInTime, loom::Vec2(-kSlide, 0))),
                            loom::FadeIn::create(kInTime)),
        loom::Delay::create(kStayTime),
        loom::Spawn::create(loom::easeBackIn(loom::MoveBy::create(kOutTime, loom::Vec2(-kSlide, 0))),
                            loom::FadeOut::create(kOutTime)),
        loom::Call::create([this] { removeItemRecommend(); })));
}

void ItemRecommend::removeItemRecommend() {
    stopAllActions();
    removeFromParent();
}

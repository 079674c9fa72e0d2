/*
 * Builds the item buttons and keeps their selections exclusive. A clicked button changes its own
 * state and sends "item_use"; the bar hears it and puts the others down, while "item_unused" puts
 * down one button or all. Buttons are stored in order of kind, so kind k is at index k - 1, and
 * both the lookup and the layout depend on that. The recommendation is separate from the
 * selection: a glow on the button and an arrow owned by the bar.
 */
#include "stage/IngameItemPanel.h"

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "stage/IngameItem.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"

namespace {

const char* const kArrowPicture = "images/stage/arrow_recommend.png";
// Both tables are indexed by kind - 1 and relative to the bar: kind 4 is at (54, -97) in landscape
// and (276, 0) in portrait.
const loom::Vec2 kLandscapePlaces[] = {{0, 0}, {98, 0}, {196, 0}, {54, -97}, {152, -97}};
const loom::Vec2 kPortraitPlaces[] = {{0, 0}, {92, 0}, {184, 0}, {276, 0}, {364, 0}};

}  // namespace

IngameItemPanel* IngameItemPanel::create() {
    auto* panel = new (std::nothrow) IngameItemPanel();
    return loom::finishCreate(panel, panel && panel->init());
}

bool IngameItemPanel::init() {
    if (!Node::init()) return false;
    auto& records = UserInfo::getInstance()->items;
    for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind) {
        // Records are looked up by kind itself, not kind - 1, so the list must reach index 5. One
        // missing record fails the whole bar.
        if (kind >= static_cast<int>(records.size()) || !records[kind]) return false;
        IngameItem* item = IngameItem::create(kind, records[kind].get());
        if (!item) return false;
        items.emplace_back(item);
        addChild(item);
    }
    onResize();
    return true;
}

void IngameItemPanel::onEnter() {
    Node::onEnter();
    // Entering the scene again must not add the two listeners a second time.
    if (listening) return;
    listening = true;
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create("item_use", [this](loom::CustomEvent* event) { onItemUse(event); }),
        this);
    getEventDispatcher()->addListenerWithSceneGraphPriority(
        loom::CustomListener::create("item_unused",
                                     [this](loom::CustomEvent* event) { onItemUnused(event); }),
        this);
}

loom::Vec2 IngameItemPanel::itemPlace(int index, bool landscape) {
    // The highest kind equals the number of places, so this keeps the index inside both tables;
    // anything else gets the default position.
    if (index < 0 || index >= ITEM_RANDOM_VIEW) return loom::Vec2();
    return landscape ? kLandscapePlaces[index] : kPortraitPlaces[index];
}

// Nothing here listens for size changes, so the owner has to call this when the orientation
// changes.
void IngameItemPanel::onResize() {
    const bool landscape = GameConfig::getInstance()->isLandscape();
    for (std::size_t index = 0; index < items.size(); ++index)
        items[index]->setPosition(itemPlace(static_cast<int>(index), landscape));
}

IngameItem* IngameItemPanel::getItem(int kind) const {
    // The kind test comes first, so kind - 1 cannot be negative; the size test covers a bar that
    // is not fully filled.
    return isStageItem(kind) && kind <= static_cast<int>(items.size()) ? items[kind - 1].get() : nullptr;
}

void IngameItemPanel::onItemUse(loom::CustomEvent* event) {
    const auto* use = event ? static_cast<const ItemEventPair*>(event->getUserData()) : nullptr;
    if (!use) return;
    // Text that is not a number becomes 0, which matches no button, so all of them are put down.
    const int kind = StringUtil::isNumber(use->first) ? StringUtil::getStoI(use->first) : 0;
    // One item at a time: picking one puts every other down.
    for (auto& item : items)
        if (item->kind != kind) item->onUnCheck();
}

void IngameItemPanel::onItemUnused(loom::CustomEvent* event) {
    const int* kind = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    // No data or a kind below 1 puts every button down; a pointer to 2 puts down just kind 2.
    for (auto& item : items)
        if (!kind || *kind < 1 || item->kind == *kind) item->onUnCheck();
}

void IngameItemPanel::onItemRecommend(int kind) {
    IngameItem* item = getItem(kind);
    if (!item) return;
    // Clears the previous hint first. Otherwise its arrow would lose its reference when the new
    // one is stored, and an old glow would keep blinking beside the new one.
    onUnItemRecommend();
    if (loom::Sprite* glow = item->getGlow()) {
        // Five rounds of 0.8 seconds in and 0.8 out last 8 seconds and end faded out, so the glow
        // needs no cleanup of its own.
        glow->runAction(loom::Repeat::create(
            loom::Sequence::create(loom::FadeIn::create(kHintHalfTime), loom::FadeOut::create(kHintHalfTime)),
            kHintTimes));
    }
    arrow = ImageManager::getSprite(kArrowPicture);
    if (!arrow) return;
    arrow->setAnchorPoint(loom::Vec2(0.5f, 0));
    // The arrow starts 40 above the button's position, dips to 25 and returns. For kind 4 in
    // landscape that is y -57 to -72 and back.
    arrow->setPosition(item->getPosition() + loom::Vec2(0, kArrowRise));
    // The two moves cancel out, so the arrow does not drift. It takes itself off after the same 8
    // seconds as the glow; the reference stays until removeArrow runs.
    arrow->runAction(loom::Sequence::create(
        loom::Repeat::create(
            loom::Sequence::create(loom::MoveBy::create(kHintHalfTime, loom::Vec2(0, -kArrowDrop)),
                                   loom::MoveBy::create(kHintHalfTime, loom::Vec2(0, kArrowDrop))),
            kHintTimes),
        loom::RemoveSelf::create()));
    addChild(arrow.get());
}

void IngameItemPanel::onUnItemRecommend() {
    for (auto& item : items) {
        if (loom::Sprite* glow = item->getGlow()) {
            glow->stopAllActions();
            // Stopping a fade midway leaves the glow half visible, so the opacity is reset as
            // well.
            glow->setOpacity(0);
        }
    }
    removeArrow();
}

void IngameItemPanel::removeArrow() {
    // Also runs when no hint is showing, hence the null test.
    if (arrow) arrow->removeFromParent();
    arrow = nullptr;
}

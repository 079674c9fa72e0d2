/*
 * Plays one item's effect on the board and reports the cells it reaches. initWithParams picks a
 * one-shot animation, a broom sweep or a flight of pictures, and the timers and action callbacks
 * started there drive the rest. Progress goes out through report as update_item_use events, and
 * the routes meet in onAnimationCompleted, which reports the target, calls onComplete and removes
 * the node. The finished flag makes that ending happen once. Reports can complete the step and
 * drop the board, so the callbacks that send them hold a reference to the effect.
 */
#include "stage/BoardItemUse.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "stage/BoardMain.h"
#include "stage/ItemEffectRules.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"
#include "stage/StageInfo.h"

namespace {

const char* const kSweepTimer = "item_sweep";

struct Sheet {
    const char* path;
    int frameWidth;
    int frameHeight;
    int delayMs;
    const char* sound;
};

const Sheet kPotion = {"images/stage/item_potion.png", 150, 170, 120, "sound/stage/item_potion.mp3"};
const Sheet kRowBroom = {"images/stage/item_row_broom.png", 150, 150, 80, "sound/stage/item_broom.mp3"};
const Sheet kColumnBroom = {"images/stage/item_column_broom.png", 150, 150, 80, "sound/stage/item_broom.mp3"};
const Sheet kStone = {"images/stage/item_stone.png", 150, 150, 150, "sound/stage/item_stone.mp3"};
const char* const kRandomViewPicture = "images/stage/item_randomview.png";

bool isBroom(int kind) {
    return kind == ITEM_ROW_BROOM || kind == ITEM_COLUMN_BROOM;
}

// The side of the board: the stage's, or what a broom's target says.
int boardSide(int kind, const GridCell& target) {
    // The stage's own size comes first. Without it a broom's target still tells the length of its
    // line, since the coordinate along the sweep is the count of cells to open; for the other
    // kinds 0 makes initWithParams fail.
    if (GameManager::stageInfo && GameManager::stageInfo->half > 0) return GameManager::stageInfo->half;
    if (kind == ITEM_ROW_BROOM) return target.column;
    if (kind == ITEM_COLUMN_BROOM) return target.row;
    return 0;
}

ItemEffectRules::Screen currentScreen() {
    GameConfig* config = GameConfig::getInstance();
    ItemEffectRules::Screen screen;
    screen.width = config->contentWidth;
    screen.height = config->contentHeight;
    screen.landscape = config->isLandscape();
    screen.bottomBanner = GameConfig::m_UseBottomBanner;
    // Without a live board rootPosition keeps its default.
    if (BoardMain::m_Self) screen.rootPosition = BoardMain::m_Self->getLayerPosition();
    return screen;
}

}  // namespace

BoardItemUse* BoardItemUse::create(int kind, const std::vector<loom::Vec2>& targets) {
    auto* effect = new (std::nothrow) BoardItemUse();
    return loom::finishCreate(effect, effect && effect->initWithParams(kind, targets));
}

bool BoardItemUse::initWithParams(int itemKind, const std::vector<loom::Vec2>& targetCells) {
    if (!Node::init() || !isStageItem(itemKind) || targetCells.empty()) return false;
    kind = itemKind;
    targets = targetCells;
    // The first target stands for the whole effect: placement, sweep line and the closing report
    // use it. Coordinates arrive as floats holding column and row.
    targetCell = {static_cast<int>(targets.front().x), static_cast<int>(targets.front().y)};
    cell = GameConfig::m_CellSize;
    side = boardSide(kind, targetCell);
    // The placements and the sweep are worked out from these two, so a board without cells gets no
    // effect.
    if (cell < 1 || side < 1) return false;
    switch (kind) {
        case ITEM_POTION:
            return startAnimation(kPotion.path, kPotion.frameWidth, kPotion.frameHeight, kPotion.delayMs,
                                  false);
        case ITEM_STONE:
            return startAnimation(kStone.path, kStone.frameWidth, kStone.frameHeight, kStone.delayMs, false);
        case ITEM_ROW_BROOM:
        case ITEM_COLUMN_BROOM:
            return startBroom();
        default:
            return startRandomView();
    }
}

bool BoardItemUse::startAnimation(const char* sheet, int frameWidth, int frameHeight, int delayMs,
                                  bool loops) {
    // Built without being started; the runAnimation calls below decide between looping and a
    // single run.
    animation = SpriteAnimation::create(sheet, frameWidth, frameHeight, delayMs, -1, false, false);
    if (!animation) return false;
    animation->setAnchorPoint(ItemEffectRules::anchor(kind));
    animation->setPosition(ItemEffectRules::placement(kind, targetCell.column, targetCell.row, cell));
    addChild(animation.get());
    if (loops) {
        // A looping animation gets no onFinished handler, so whoever asks for one must end the
        // effect another way, as startBroom does with its move action.
        animation->runAnimation(-1, false, false, 0);
    } else {
        // The animation belongs to this effect, which it never outlives.
        animation->onFinished = [this] { onAnimationCompleted(); };
        animation->runAnimation(1, false, true, 0);
    }
    // Either broom may use the row broom's entry here, because both sheets name the same sound.
    const Sheet& played = kind == ITEM_POTION ? kPotion : kind == ITEM_STONE ? kStone : kRowBroom;
    SoundManager::getInstance()->playSound(played.sound, loops);
    return true;
}

bool BoardItemUse::startBroom() {
    const Sheet& sheet = kind == ITEM_ROW_BROOM ? kRowBroom : kColumnBroom;
    if (!startAnimation(sheet.path, sheet.frameWidth, sheet.frameHeight, sheet.delayMs, true)) return false;
    // The effect node itself moves, carrying the animation placed inside it, and its position is
    // what onTweenUpdate turns into progress. The duration follows the board's side.
    runAction(loom::Sequence::create(loom::MoveTo::create(ItemEffectRules::sweepDuration(side),
                                                          ItemEffectRules::sweepEnd(kind, side, cell)),
                                     loom::Call::create([this] { onTweenComplete(); })));
    // The timer runs beside the move and is taken off in onTweenComplete, or in
    // onAnimationCompleted if the effect ends there first.
    schedule([this](float) { onTweenUpdate(); }, kSweepTick, kSweepTimer);
    return true;
}

bool BoardItemUse::startRandomView() {
    const ItemEffectRules::Screen screen = currentScreen();
    const loom::Vec2 start = ItemEffectRules::randomViewStart(screen);
    for (const loom::Vec2& target : targets) {
        loom::Sprite* picture = ImageManager::getSprite(kRandomViewPicture);
        // Pictures already added go with the effect, which create then discards.
        if (!picture) return false;
        picture->setPosition(start);
        const loom::Vec2 end =
            ItemEffectRules::cellCentre(static_cast<int>(target.x), static_cast<int>(target.y), cell);
        const loom::BezierConfig path = ItemEffectRules::flight(
            start, end, screen.landscape, [](int a, int b) { return CommonUtil::getRandom(a, b); });
        // Arrivals are not tied to a particular target: each one makes onUpdateRandomView take the
        // front of the list, and the last arrival ends the effect.
        picture->runAction(loom::Sequence::create(loom::BezierTo::create(kFlightTime, path),
                                                  loom::Call::create([this] { onUpdateRandomView(); }),
                                                  loom::RemoveSelf::create()));
        addChild(picture);
    }
    return true;
}

void BoardItemUse::onTweenUpdate() {
    if (finished) return;
    // The cells it opens may complete the step, and the board may go with this effect.
    loom::RefPtr<BoardItemUse> keepAlive(this);
    const int reached = ItemEffectRules::sweepIndex(kind, getPosition(), cell);
    // Several ticks can fall within one cell, so a report goes out just when the index changes.
    if (reached == lastIndex) return;
    lastIndex = reached;
    // The moving coordinate is a count, not a cell: a row broom on row 3 that has reached 4 sends
    // 4, 3, and the board opens columns 0 to 3 of that row.
    if (kind == ITEM_ROW_BROOM)
        report(reached, targetCell.row);
    else
        report(targetCell.column, reached);
}

void BoardItemUse::onTweenComplete() {
    unschedule(kSweepTimer);
    onAnimationCompleted();
}

void BoardItemUse::onUpdateRandomView() {
    if (finished) return;
    loom::RefPtr<BoardItemUse> keepAlive(this);
    if (!targets.empty()) {
        const loom::Vec2 next = targets.front();
        // Taken off the list before the report, so whatever the report sets off sees the list
        // without it.
        targets.erase(targets.begin());
        report(static_cast<int>(next.x), static_cast<int>(next.y));
    }
    if (targets.empty()) onAnimationCompleted();
}

void BoardItemUse::onAnimationCompleted() {
    if (finished) return;
    // Set before the report below, because the listeners may lead back here and would otherwise
    // end the effect twice.
    finished = true;
    // Opening the last cells may complete the step, and the scene may then drop the board with
    // this effect in it.
    loom::RefPtr<BoardItemUse> keepAlive(this);
    unschedule(kSweepTimer);
    // Reports the full target once more: it closes the gap a broom's last tick may have left, and
    // opens the potion's or stone's cells for the first time. For the random view this repeats the
    // first target, which the board skips as finished.
    report(targetCell.column, targetCell.row);
    // Read after the report, since a board that goes meanwhile clears onComplete. Moved into a
    // local because BoardMain::forgetItemEffect empties the member while the call is still
    // running, which would destroy the function being executed.
    std::function<void()> complete = std::move(onComplete);
    onComplete = nullptr;
    if (complete) complete();
    // Only the brooms loop their sound; the others play theirs once.
    if (isBroom(kind)) SoundManager::getInstance()->stopSound();
    stopAllActions();
    removeFromParent();
}

void BoardItemUse::report(int column, int row) {
    // The pair lives on this stack frame, so listeners have to read it during the dispatch.
    ItemEventPair cellPair{std::to_string(column), std::to_string(row)};
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_item_use", &cellPair);
}

std::string BoardItemUse::describeExtra() const {
    return " kind=" + std::to_string(kind) + " target=" + std::to_string(targetCell.column) + "," +
           std::to_string(targetCell.row);
}

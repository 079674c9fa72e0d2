#include "desktop/HeadlessStagePlay.h"

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "engine/Engine.h"
#include "foundation/ButtonGroup.h"
#include "foundation/ListScrollView.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeStage.h"
#include "reward/DailyStamp.h"
#include "reward/ItemGift.h"
#include "reward/ItemUnlock.h"
#include "shop/LanguagePopup.h"
#include "stage/BaseTutorial.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardState.h"
#include "stage/GamePanel.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageInfo.h"
#include "stage/StageMain.h"
#include "stage/StageStart.h"
#include "stage/StageTutorial.h"
#include "stage/StageTutorialScript.h"
#include "stage/TogglePanel.h"

namespace {

const char* const kStepNames[] = {"A", "B", "C", "D"};

// Down and up on the node's centre, queued for the next frame as a window's input is.
void tap(loom::Node* node) {
    const loom::Vec2 point = node->getParent()->convertToWorldSpace(node->getPosition());
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, point);
}

template <class T>
T* popupOf(loom::Scene* scene) {
    for (int tag : GameManager::getInstance()->getPopupTags())
        if (auto* popup = dynamic_cast<T*>(scene->getChildByTag(tag))) return popup;
    return nullptr;
}

EpisodeStage* playablePot(EpisodeMain* map) {
    ListScrollView* list = map->getStageList();
    loom::Node* container = list ? list->getInnerContainer() : nullptr;
    if (!container) return nullptr;
    for (loom::Node* child : container->getChildren()) {
        auto* pot = dynamic_cast<EpisodeStage*>(child);
        if (pot && pot->getState() == PotState::Playable && pot->button && pot->isActuallyVisible())
            return pot;
    }
    return nullptr;
}

// The HUD's fill (1) or mark (2) button of the running stage scene.
SelectButton* modeButton(int index) {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    auto* stage = scene ? dynamic_cast<StageMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag)) : nullptr;
    TogglePanel* toggle = stage && stage->getPanel() ? stage->getPanel()->getTogglePanel() : nullptr;
    ButtonGroup* group = toggle ? toggle->getModeGroup() : nullptr;
    if (!group || index < 1 || index > static_cast<int>(group->getButtons().size())) return nullptr;
    return group->getButtons()[index - 1].get();
}

}  // namespace

void HeadlessStagePlay::look(loom::Scene* scene, double sceneShownAt) {
    if (finished_ || !scene) return;
    keepTheLanguage(scene);
    answerMapPopup(scene);
    tapPotWhenReady(scene, sceneShownAt);
    tapStageCardPlayWhenReady(scene);
    paintBoard();
    lookForResult(scene);
}

// A new player whose device speaks another language is offered the choice; the player closes it.
void HeadlessStagePlay::keepTheLanguage(loom::Scene* scene) {
    if (keptLanguage_) return;
    LanguagePopup* choice = popupOf<LanguagePopup>(scene);
    if (!choice || !choice->isPopupReady()) return;
    auto* close = dynamic_cast<SpriteButton*>(choice->getContent()->getChildByTag(LanguagePopup::kCloseButtonTag));
    if (!close) return;
    keptLanguage_ = true;
    out_ << "\n== The player keeps the language.\n";
    tap(close);
}

// The newest popup over the map, once it has been up a moment and is not the stage card or the
// language choice (those have their own steps): a reward is taken with its button once the server
// has answered and enabled it; anything else goes away with the back key.
void HeadlessStagePlay::answerMapPopup(loom::Scene* scene) {
    if (tappedPlay_ || !dynamic_cast<EpisodeMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag))) return;
    const std::vector<int> tags = GameManager::getInstance()->getPopupTags();
    auto* popup = tags.empty() ? nullptr : dynamic_cast<BasePopup*>(scene->getChildByTag(tags.back()));
    const double now = loom::Director::getInstance()->getTotalTime();
    if (popup) lastPopupAt_ = now;
    if (!popup || !popup->isPopupReady() || popup == answeredPopup_.get()) return;
    if (dynamic_cast<StageStart*>(popup) || dynamic_cast<LanguagePopup*>(popup)) return;
    if (popup != seenPopup_.get()) {
        seenPopup_ = popup;
        popupSeenAt_ = now;
    }
    if (now - popupSeenAt_ < kSecondsBeforeTap) return;
    SpriteButton* reward = nullptr;
    if (auto* stamp = dynamic_cast<DailyStamp*>(popup)) reward = stamp->getReceiveButton();
    if (auto* gift = dynamic_cast<ItemGift*>(popup)) reward = gift->getReceiveButton();
    if (auto* unlock = dynamic_cast<ItemUnlock*>(popup)) reward = unlock->getAcceptButton();
    if (reward) {
        if (!reward->isEnabled() || !reward->isActuallyVisible()) return;
        answeredPopup_ = popup;
        out_ << "\n== The player takes the reward.\n";
        tap(reward);
        return;
    }
    answeredPopup_ = popup;
    out_ << "\n== The player closes the popup with the back key.\n";
    GameManager::getInstance()->backButtonHandler();
}

void HeadlessStagePlay::tapPotWhenReady(loom::Scene* scene, double sceneShownAt) {
    if (tappedPot_) return;
    auto* map = dynamic_cast<EpisodeMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag));
    if (!map || !GameManager::getInstance()->getPopupTags().empty()) return;
    // The map scrolls to the player's stage first, and one popup of its arrival may follow another.
    const double now = loom::Director::getInstance()->getTotalTime();
    if (now - sceneShownAt < kSecondsBeforeTap || now - lastPopupAt_ < kSecondsBeforeTap) return;
    if (followMapTutorial(scene)) return;
    EpisodeStage* pot = playablePot(map);
    if (!pot) return;
    tappedPot_ = true;
    out_ << "\n== The player taps stage " << pot->stage << " on the map.\n";
    tap(pot->button.get());
}

// A tutorial page over the map: a tap in its first hole (the control it points at), or anywhere
// on a page without holes, once a second. True while a page is up.
bool HeadlessStagePlay::followMapTutorial(loom::Scene* scene) {
    auto* tutorial = dynamic_cast<BaseTutorial*>(scene->getChildByTag(GameManager::kTutorialTag));
    if (!tutorial) return false;
    const double now = loom::Director::getInstance()->getTotalTime();
    if (now - lastTutorialTap_ < kSecondsBeforeTap / 2) return true;
    lastTutorialTap_ = now;
    const loom::Size2 screen = loom::Director::getInstance()->getVisibleSize();
    loom::Vec2 point(screen.width / 2, screen.height / 2);
    if (!tutorial->holes.empty()) {
        const loom::Rect& hole = tutorial->holes.front();
        point = loom::Vec2(hole.origin.x + hole.size.width / 2, hole.origin.y - hole.size.height / 2);
    }
    out_ << "\n== The player follows the tutorial over the map.\n";
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, point);
    return true;
}

void HeadlessStagePlay::tapStageCardPlayWhenReady(loom::Scene* scene) {
    if (tappedPlay_) return;
    StageStart* card = popupOf<StageStart>(scene);
    SpriteButton* play = card ? card->getPlayButton() : nullptr;
    if (!play || !play->isActuallyVisible()) return;
    // However the card came (a pot, or a tutorial's hole over one), no other pot is tapped now.
    tappedPot_ = true;
    const double now = loom::Director::getInstance()->getTotalTime();
    if (cardSeenAt_ < 0) cardSeenAt_ = now;
    if (now - cardSeenAt_ < kSecondsBeforeTap) return;
    tappedPlay_ = true;
    out_ << "\n== The player taps Play on the card of stage " << card->stage << ".\n";
    tap(play);
}

void HeadlessStagePlay::paintBoard() {
    BoardMain* board = BoardMain::m_Self;
    if (!board || board->isStepCompleted() || board->getBoardState() != BOARD_PAINTING) return;
    if (board != plannedBoard_.get()) planStrokes(board);
    if (--framesToNextStroke_ > 0) return;
    framesToNextStroke_ = kFramesPerStroke;
    // The strokes wait while a page is up: the shade would swallow those outside its holes.
    if (followTutorial(board)) return;
    // A page had the player try the mark mode; the strokes paint.
    if (backToFill_) {
        backToFill_ = false;
        if (SelectButton* fill = modeButton(1)) {
            tap(fill);
            return;
        }
    }
    if (strokes_.empty()) return;
    const Stroke stroke = strokes_.front();
    strokes_.erase(strokes_.begin());
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, stroke.points.front());
    for (const loom::Vec2& point : stroke.points) input->queue(loom::TouchEvent::Phase::Moved, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, stroke.points.back());
}

// One stroke along each run of the step's filled cells, row by row.
void HeadlessStagePlay::planStrokes(BoardMain* board) {
    plannedBoard_ = board;
    strokes_.clear();
    framesToNextStroke_ = kFramesPerStroke;
    const StageInfo* info = GameManager::stageInfo.get();
    if (!info) return;
    const int half = info->half;
    auto cellPoint = [board](int column, int row) {
        return board->getRoot()->convertToWorldSpace(
            BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
    };
    for (int row = 0; row < half; ++row)
        for (int column = 0; column < half;) {
            if (info->getInfo(row * half + column) != "1") {
                ++column;
                continue;
            }
            Stroke stroke;
            while (column < half && info->getInfo(row * half + column) == "1")
                stroke.points.push_back(cellPoint(column++, row));
            strokes_.push_back(stroke);
        }
    ++stepsPainted_;
    const int step = info->step >= 1 && info->step <= 4 ? info->step : 1;
    out_ << "\n== The player paints step " << kStepNames[step - 1] << " of stage " << info->stage << " ("
         << half << " x " << half << "): " << strokes_.size() << " strokes.\n";
}

// One tap on the first cell the page still waits for, or on the clue corner (a touch the board
// ignores) when the page moves on at any touch. False when no board page is up.
bool HeadlessStagePlay::followTutorial(BoardMain* board) {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    auto* tutorial =
        scene ? dynamic_cast<StageTutorial*>(scene->getChildByTag(GameManager::kTutorialTag)) : nullptr;
    if (!tutorial || tutorial->isClosed()) return false;
    auto pointOf = [board](int column, int row) {
        return board->getRoot()->convertToWorldSpace(
            BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize));
    };
    if (tutorial->getMoveOn() == StageTutorialScript::MOVE_ON_MODE_CHANGE) {
        SelectButton* mark = modeButton(2);
        if (!mark) return false;
        tap(mark);
        backToFill_ = true;
        return true;
    }
    loom::Vec2 point;
    bool found = false;
    if (!tutorial->cellCheckBlocked)
        for (int index : tutorial->cells) {
            BoardItem* cell = board->getCell(index);
            if (!cell || cell->finished) continue;
            point = pointOf(index % board->columns, index / board->columns);
            found = true;
            break;
        }
    if (!found && tutorial->callback) {
        point = pointOf(-1, -1);
        found = true;
    }
    if (!found) return false;
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, point);
    return true;
}

void HeadlessStagePlay::lookForResult(loom::Scene* scene) {
    if (popupOf<StageComplete>(scene)) {
        out_ << "\n== The stage is cleared; the player stops here.\n";
        finished_ = true;
    } else if (popupOf<StageFailed>(scene)) {
        out_ << "\n== The stage is failed; the player stops here.\n";
        finished_ = true;
    }
}

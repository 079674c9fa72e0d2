/*
 * Keeps the map's wand, gold and piece counters in step with the player state. The counters are
 * built on the first entry to the scene, and from then on each "update_userinfo" event compares
 * the player's totals with the last shown ones, rewrites what changed and floats any growth. The
 * shown totals are the baseline for that comparison, so they must be updated after the difference
 * is taken. Pieces won in a jigsaw stage take a separate path: they are held back from the counter
 * until their own float ends. A frame update runs only while the wand timer is counting.
 */
#include "map/UserPanel.h"

#include "core/BasePopup.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "core/WandTimerRule.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "map/MapPanelHooks.h"
#include "map/PanelCounter.h"
#include "map/UserItem.h"

namespace {
const float kWandIconX = -79;
const float kPieceIconX = -75;
const int kWandCountWidth = 40;
const int kWandCountHeight = 45;
const char* const kWandCountStyle = "common_txt_003";
const int kWandCountSize = 30;
const float kJigsawFloatX = 70;
// Shops the counters open.
const int kWandShop = 1;
const int kGoldShop = 2;
const int kPieceShop = 3;
}  // namespace

UserPanel* UserPanel::create(int gameState) {
    auto* panel = new (std::nothrow) UserPanel();
    return loom::finishCreate(panel, panel && panel->initWithParams(gameState));
}

UserPanel::~UserPanel() {
    // The callback captures the panel, so it is emptied here in case the listener outlives the
    // panel and still receives an event.
    if (userInfoListener) userInfoListener->onEvent = nullptr;
}

bool UserPanel::initWithParams(int state) {
    if (!loom::Node::init()) return false;
    gameState = state;
    const UserInfo* user = UserInfo::getInstance();
    // Starting from the current totals keeps the first event from floating everything the player
    // already owns as a reward.
    shownGold = user->coin;
    shownPieces = user->piece;
    return true;
}

void UserPanel::onEnter() {
    loom::Node::onEnter();
    // The flag, not the entry itself, decides this, so coming back to the scene keeps the existing
    // counters. In any other game state it stays false, which also turns the floats off.
    if (gameState == kMapGameState && !countersBuilt) {
        countersBuilt = true;
        createBrushPanel();
        createCoinPanel();
        createPuzzlePanel();
    }
    // Entering again must not add a second listener: one change would float twice.
    if (userInfoListener && userInfoListener->isRegistered()) return;
    if (!userInfoListener)
        userInfoListener = loom::CustomListener::create(
            "update_userinfo", [this](loom::CustomEvent* event) { onUpdateUserInfo(event); });
    if (userInfoListener)
        getEventDispatcher()->addListenerWithSceneGraphPriority(userInfoListener.get(), this);
}

// ------------------------------------------------------------------------------------ counters

void UserPanel::createBrushPanel() {
    PanelCounter* counter = PanelCounter::create(kWandIcon, kWandIconX);
    if (!counter) return;
    counter->onClick = [this](loom::Ref*) { onShopBrushHandler(); };
    counter->setPosition(wandCounterPosition());
    addChild(counter);
    wandButton = counter;
    timeLabel = counter->valueLabel;

    unlimitedIcon = ImageManager::getSprite(kUnlimitedIcon);
    if (unlimitedIcon) {
        unlimitedIcon->setVisible(false);
        // Shares its spot on the plate with the wand count; showWandCount makes one of the two
        // visible at a time.
        counter->addToPlate(unlimitedIcon.get(), kWandIconX, 0);
    }
    wandCountLabel =
        TextBox::create(kWandCountWidth, kWandCountHeight, kWandCountStyle, kWandCountSize, TEXT_CENTER);
    if (wandCountLabel) counter->addToPlate(wandCountLabel.get(), kWandIconX, PanelCounter::kValueY);

    showWandCount();
    showWandTimer();
    // With nothing to count down, no frame updates are spent; followCountdown starts them when a
    // later event changes that.
    if (WandTimerRule::of(WandTimerRule::current()).counting) scheduleUpdate();
}

void UserPanel::createCoinPanel() {
    PanelCounter* counter = PanelCounter::create(kGoldIcon, kWandIconX);
    if (!counter) return;
    counter->onClick = [this](loom::Ref*) { onShopGoldHandler(); };
    counter->setPosition(goldCounterPosition());
    addChild(counter);
    goldButton = counter;
    goldLabel = counter->valueLabel;
    // The counter starts from the player's gold as it stands when it is built.
    shownGold = UserInfo::getInstance()->coin;
    goldLabel->setText(StringUtil::getStringToPrice(shownGold));
}

void UserPanel::createPuzzlePanel() {
    PanelCounter* counter = PanelCounter::create(kPieceIcon, kPieceIconX);
    if (!counter) return;
    counter->onClick = [this](loom::Ref*) { onShopPuzzleHandler(); };
    counter->setPosition(pieceCounterPosition());
    addChild(counter);
    pieceButton = counter;
    pieceLabel = counter->valueLabel;

    const int found = EpisodeMain::m_PieceCount;
    if (found > 0) {
        // The counter shows the old total until the reward has floated in.
        piecesInFlight = found + kJigsawStageAward;
        // The player's total already includes the award. With 5 pieces found and a total of 135,
        // 35 are in flight and the counter starts at 100, while the float reads "30+5".
        shownPieces = UserInfo::getInstance()->piece - piecesInFlight;
        if (UserItem* reward = UserItem::create(REWARD_PIECE, found, kJigsawStageAward)) {
            // The float is the counter's child: it stops with the panel, so `this` is alive when it ends.
            reward->onCompleted = [this] { updatePiece(); };
            reward->setPosition(kJigsawFloatX, 0);
            counter->addChild(reward, 2);
        }
        // The count is static and outlives the panel, so it is used up here; otherwise the next
        // panel built would float the same pieces again.
        EpisodeMain::m_PieceCount = 0;
    } else {
        shownPieces = UserInfo::getInstance()->piece;
    }
    pieceLabel->setText(StringUtil::getStringToPrice(shownPieces));
}

// Nothing is in flight any more, so the counter takes the full total. It is written without a new
// float, since the jigsaw float has just shown these pieces.
void UserPanel::updatePiece() {
    piecesInFlight = 0;
    const int pieces = UserInfo::getInstance()->piece;
    if (shownPieces == pieces) return;
    shownPieces = pieces;
    if (pieceLabel) pieceLabel->setText(StringUtil::getStringToPrice(shownPieces));
}

// --------------------------------------------------------------------------------- the wands

void UserPanel::showWandTimer() {
    if (timeLabel) timeLabel->setText(WandTimerRule::timerText(WandTimerRule::of(WandTimerRule::current())));
}

void UserPanel::showWandCount() {
    const UserInfo* user = UserInfo::getInstance();
    // A membership type of 1 or more means unlimited wands, so the number gives way to the icon.
    const bool unlimited = user->membershipType >= 1;
    if (unlimitedIcon) unlimitedIcon->setVisible(unlimited);
    if (wandCountLabel) {
        wandCountLabel->setVisible(!unlimited);
        if (!unlimited) wandCountLabel->setText(StringUtil::getItoS(user->brush));
    }
}

void UserPanel::update(float dt) {
    elapsed += dt;
    if (elapsed <= kRefreshInterval || gameState != kMapGameState) return;
    // Subtracting the interval instead of zeroing keeps the overshoot: at 0.52 seconds the next
    // period starts from 0.02, so the refreshes do not drift.
    elapsed -= kRefreshInterval;
    showWandTimer();
}

void UserPanel::followCountdown() {
    // Always stops first and then starts again if needed, so the one call covers both a countdown
    // that has ended and one that has just begun.
    unscheduleUpdate();
    if (WandTimerRule::of(WandTimerRule::current()).counting) scheduleUpdate();
}

// ---------------------------------------------------------------------------- player changes

void UserPanel::onUpdateUserInfo(loom::CustomEvent*) {
    // Holds the panel until every counter is refreshed, even if something on the way releases it.
    loom::RefPtr<UserPanel> keep(this);
    updateGold();
    updatePieces();
    showWandCount();
    // The timer follows at once rather than at the next half-second refresh.
    showWandTimer();
    followCountdown();
}

void UserPanel::updateGold() {
    const int coin = UserInfo::getInstance()->coin;
    if (coin == shownGold) return;
    if (goldLabel) goldLabel->setText(StringUtil::getStringToPrice(coin));
    // Going from 100 to 600 floats "+500"; spending gold only changes the number. The old total is
    // still needed here, so shownGold is set afterwards.
    if (coin > shownGold) floatReward(REWARD_GOLD, coin - shownGold, goldFloatPosition());
    shownGold = coin;
}

void UserPanel::updatePieces() {
    // Pieces of a jigsaw-stage float still on their way count as shown: they land when it ends,
    // and must not float a second time.
    const int pieces = UserInfo::getInstance()->piece - piecesInFlight;
    if (pieces == shownPieces) return;
    if (pieceLabel) pieceLabel->setText(StringUtil::getStringToPrice(pieces));
    if (pieces > shownPieces) floatReward(REWARD_PIECE, pieces - shownPieces, pieceFloatPosition());
    shownPieces = pieces;
}

void UserPanel::floatReward(int kind, int amount, const loom::Vec2& at) {
    // Only the map's counters show floats.
    if (!countersBuilt) return;
    // A bonus of 0 gives the plain "+amount" text.
    UserItem* reward = UserItem::create(static_cast<RewardKind>(kind), amount, 0);
    if (!reward) return;
    // The float becomes a child of the panel, not of the counter, so the position is in the
    // panel's coordinates.
    reward->setPosition(at);
    addChild(reward, 1);
}

// ------------------------------------------------------------------------------------- shops

void UserPanel::onShopBrushHandler() {
    showShop(kWandShop);
}
void UserPanel::onShopGoldHandler() {
    showShop(kGoldShop);
}
void UserPanel::onShopPuzzleHandler() {
    showShop(kPieceShop);
}

// Gold has a hook of its own, while wands and pieces share one and differ by the popup kind passed
// to it. When the hook is not set or makes no popup, the tap does nothing.
void UserPanel::showShop(int shopKind) {
    BasePopup* shop = nullptr;
    if (shopKind == kGoldShop) {
        if (MapPanelHooks::goldShop) shop = MapPanelHooks::goldShop();
    } else if (MapPanelHooks::userBuyShop) {
        shop = MapPanelHooks::userBuyShop(shopKind == kWandShop ? POPUP_BUY_WAND : POPUP_BUY_PUZZLE);
    }
    if (shop) GameManager::getInstance()->showPopup(shop, false);
}

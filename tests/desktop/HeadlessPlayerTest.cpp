#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>

#include "core/BasePopup.h"
#include "core/DatabaseUtil.h"
#include "core/GameApplication.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/LoginScene.h"
#include "core/NoticePopup.h"
#include "core/PuzzleStage.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "desktop/HeadlessPlayer.h"
#include "engine/Engine.h"
#include "engine/services/Settings.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "reward/ItemGift.h"
#include "support/TestEnvironment.h"

namespace {

// A dialog the player has no answer for: no button, and the back key does not close it.
class DeadEndPopup : public BasePopup {
public:
    static DeadEndPopup* create() {
        auto* popup = new DeadEndPopup();
        if (!popup->init(0, false, TWEEN_NONE, 0.4f, false)) {
            delete popup;
            return nullptr;
        }
        popup->backClosable = false;
        popup->autorelease();
        return popup;
    }
};

// An operator gift whose fetch the test answers itself, when it likes.
class HeldGift : public ItemGift {
public:
    static HeldGift* create() {
        auto* gift = new HeldGift();
        if (!gift->initWithParams(POPUP_ADMIN_GIFT, "7")) {
            delete gift;
            return nullptr;
        }
        gift->autorelease();
        return gift;
    }
    void onEnter() override { BasePopup::onEnter(); }
};

// What a player has done before the run: stages cleared, the items their stages unlocked, the
// jigsaw gift taken and jigsaws completed. The map opens on episode 1, the only one visited.
struct Progress {
    int bestStage = 0;
    bool jigsawGiftTaken = false;
    std::vector<int> completedJigsaws;
};

class HeadlessPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { startGame(Progress()); }
    void TearDown() override { forgetGame(); }

    // A fresh device with the progress on record, the player set for the episodes, the sign-in
    // scene up.
    void startGame(const Progress& progress, int episodes = 2) {
        forgetGame();
        env_ = std::make_unique<TestEnvironment>();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        // The game lays itself out for the screen the director shows, as the application does.
        const loom::Size2 screen = loom::Director::getInstance()->getVisibleSize();
        GameConfig::getInstance()->setContentSize(static_cast<int>(screen.width),
                                                  static_cast<int>(screen.height));
        GameApplication::registerScenes();
        DatabaseUtil::getInstance()->init();
        recordProgress(progress);
        out.str("");
        HeadlessPlayer::Options options;
        options.episodes = episodes;
        player = std::make_unique<HeadlessPlayer>(out, options);
    }
    void forgetGame() {
        GameManager::getInstance()->removeAllPopup();
        GameManager::getInstance()->removeTutorial();
        player.reset();
        UserInfo::destroyInstance();
        DatabaseUtil::destroyInstance();
        for (SceneType type : {SCENE_SPLASH, SCENE_LOGIN}) SceneFactory::registerBuilder(type, nullptr);
        env_.reset();
    }
    static void recordProgress(const Progress& progress) {
        DatabaseUtil* store = DatabaseUtil::getInstance();
        loom::Settings* settings = loom::Settings::getInstance();
        for (int stage = 1; stage <= progress.bestStage; ++stage)
            store->execute(
                "INSERT INTO tbl_stage (stage, episode, play1count, play2count, play3count, play4count, "
                "star, playtime, sync) VALUES (?, ?, 1, 1, 1, 1, 3, 30, 1)",
                {stage, GameConfig::getInstance()->getStageToEpisode(stage)}, true);
        for (int jigsaw : progress.completedJigsaws)
            store->execute(
                "INSERT INTO tbl_puzzle (stage, episode, unlock1, play1count, play1time, sync) VALUES "
                "(?, ?, 1, 1, 40, 1)",
                {jigsaw, GameConfig::getInstance()->getPuzzleEpisode(jigsaw)}, true);
        for (int kind = 1; kind <= 5; ++kind) {
            if (GameConfig::getInstance()->getItemUnlockStage(kind) > progress.bestStage) continue;
            settings->setBool("item_" + std::to_string(kind) + "_unlock", true);
            settings->setInt("item_" + std::to_string(kind), 2);
        }
        if (progress.jigsawGiftTaken) settings->setBool("item_10_unlock", true);
        settings->setInt("user_stage", progress.bestStage);
        UserInfo::destroyInstance();
        DatabaseUtil::getInstance()->init();
    }

    void signIn() {
        GameManager::getInstance()->changeScene(SCENE_LOGIN);
        player->look();
    }
    // Frames as the host runs them, the player looking after each, until `done` or the cap.
    bool playUntil(const std::function<bool()>& done, int frameCap = 30000) {
        for (int frame = 0; frame < frameCap; ++frame) {
            if (done()) return true;
            loom::Director::getInstance()->mainLoop(1.0 / 60);
            player->look();
        }
        return done();
    }
    void play(int frames) {
        playUntil([] { return false; }, frames);
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t found = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
        return found;
    }
    // The end of what the player printed, for a failure message.
    std::string tail() const {
        const std::string text = out.str();
        return text.substr(text.size() > 6000 ? text.size() - 6000 : 0);
    }
    static double loginCount() {
        return loom::Settings::getInstance()->getDouble(LoginScene::kLoginCountKey, 0);
    }
    static int bestStage() { return UserInfo::getInstance()->bestStage; }
    static bool jigsawCompleted(int stage) {
        std::shared_ptr<PuzzleStage> record = UserInfo::getInstance()->getPuzzleStage(stage);
        return record && record->play1time > 0;
    }

    std::unique_ptr<TestEnvironment> env_;
    std::ostringstream out;
    std::unique_ptr<HeadlessPlayer> player;
};

TEST_F(HeadlessPlayerTest, PrintsEachSceneOnceAndPressesPlayASecondAfterTheSignInSceneAppeared) {
    std::vector<std::string> milestones;
    player->setMilestoneHook([&milestones](const std::string& name, int) { milestones.push_back(name); });
    // Without the activity there is no connection: Play goes on from the local store.
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player->look();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    play(59);
    EXPECT_EQ(count(out.str(), "== Splash scene, frame 0"), 1u) << out.str();
    EXPECT_EQ(count(out.str(), "== Sign-in scene, frame 1"), 1u) << out.str();
    EXPECT_NE(out.str().find("LoginScene tag=10"), std::string::npos);
    EXPECT_FALSE(player->pressedPlay()) << "not before a second has passed";

    play(3);
    EXPECT_TRUE(player->pressedPlay());
    EXPECT_EQ(loginCount(), 1) << "the tap reached the button";
    play(120);
    EXPECT_EQ(count(out.str(), "== The player taps Play."), 1u);
    EXPECT_EQ(loginCount(), 1) << "once only";
    EXPECT_EQ(count(out.str(), "== Episode map scene"), 1u) << out.str();
    EXPECT_EQ(player->scenesShown(), 3);
    // The short names of the milestones, in their order, for whoever keeps pictures of them.
    ASSERT_GE(milestones.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(milestones.begin(), milestones.begin() + 4),
              (std::vector<std::string>{"splash", "sign-in", "sign-in-taps-play", "episode-map"}));
}

// A restart after a lost connection shows the sign-in scene again mid-run.
TEST_F(HeadlessPlayerTest, PressesPlayAgainWhenTheSignInSceneComesBack) {
    signIn();
    ASSERT_TRUE(playUntil([] { return GameManager::getInstance()->getCurrentSceneType() == SCENE_EPISODE; }));
    GameManager::getInstance()->removeTutorial();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    EXPECT_TRUE(
        playUntil([] { return GameManager::getInstance()->getCurrentSceneType() == SCENE_EPISODE; }, 600));
    EXPECT_EQ(count(out.str(), "== The player taps Play."), 2u) << tail();
}

TEST_F(HeadlessPlayerTest, InAWindowWithoutAutoplayItOnlyLooks) {
    player->setPlays(false);
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player->look();
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
    play(180);
    EXPECT_EQ(count(out.str(), "== Sign-in scene"), 1u) << out.str();
    EXPECT_FALSE(player->pressedPlay());
    EXPECT_EQ(loginCount(), 0) << "the person at the window taps Play";
}

TEST_F(HeadlessPlayerTest, APopupOverTheSceneIsPrintedWhenItOpens) {
    GameManager::getInstance()->changeScene(SCENE_SPLASH);
    player->look();
    GameManager::getInstance()->showPopup(NoticePopup::create(POPUP_EXIT, "", nullptr), true);
    play(2);
    EXPECT_EQ(count(out.str(), "== A popup opens over it (tag 1000):"), 1u) << out.str();
    EXPECT_NE(out.str().find("NoticePopup tag=1000"), std::string::npos) << out.str();
}

// Stage 1 has the map's and the card's tutorial pages and the board tutorial's painting pages,
// stage 2 the page that has the player try the mark mode; the player follows them all, paints
// every step and leaves the cleared card for the map.
TEST_F(HeadlessPlayerTest, PlaysTheStageTheMapOffersThroughItsTutorialsToItsResultCard) {
    for (int clearedBefore : {0, 1}) {
        SCOPED_TRACE(clearedBefore);
        Progress progress;
        progress.bestStage = clearedBefore;
        startGame(progress);
        signIn();
        EXPECT_TRUE(playUntil([this] { return player->popupPlay().stagesCleared() == 1; })) << tail();
        const std::string text = out.str();
        const std::string stage = std::to_string(clearedBefore + 1);
        // The pot is tapped, or reached through the hole of a map tutorial page.
        EXPECT_GE(count(text, "== The player taps stage " + stage + " on the map.") +
                      count(text, "== The player follows the tutorial over the map."),
                  1u);
        EXPECT_EQ(count(text, "== The player taps Play on the card of stage " + stage + "."), 1u) << text;
        for (const char* step : {"A", "B", "C", "D"})
            EXPECT_EQ(count(text, std::string("== The player paints step ") + step + " of stage " + stage),
                      1u)
                << step;
        EXPECT_EQ(player->stagePlay().stepsPainted(), 4);
        EXPECT_EQ(count(text, "== Stage " + stage + " is cleared; the player taps "), 1u) << text;
        EXPECT_TRUE(
            playUntil([] { return GameManager::getInstance()->getCurrentSceneType() == SCENE_EPISODE; }));
        EXPECT_EQ(bestStage(), clearedBefore + 1) << "the clear reached the player's state";
    }
}

// Each item's unlock stage shows its tutorial on the first step: the player taps the item in the
// page's hole, uses it on the board, and takes the unlock notice the map shows after the clear.
TEST_F(HeadlessPlayerTest, UsesEachItemItsTutorialPointsAtAndTakesItsUnlockNotice) {
    const struct {
        int kind;
        const char* name;
    } items[] = {{1, "potion"}, {2, "row broom"}, {3, "column broom"}, {4, "stone"}, {5, "random view"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        const int stage = GameConfig::getInstance()->getItemUnlockStage(item.kind);
        Progress progress;
        progress.bestStage = stage - 1;
        progress.jigsawGiftTaken = true;
        progress.completedJigsaws = {10};
        startGame(progress);
        signIn();
        EXPECT_TRUE(playUntil([&] { return UserInfo::getInstance()->items[item.kind]->unlock; })) << tail();
        const std::string text = out.str();
        EXPECT_EQ(
            count(text, std::string("== The player taps the ") + item.name + " the item tutorial points at."),
            1u)
            << tail();
        // The random view needs no aim.
        if (item.kind != 5) {
            EXPECT_EQ(count(text, std::string("== The player uses the ") + item.name + " on cell"), 1u)
                << tail();
        }
        EXPECT_EQ(bestStage(), stage);
        EXPECT_EQ(count(text, "== The player accepts the unlock notice."), 1u) << tail();
    }
}

// Stage 10 cleared for the first time: the map's tutorial opens the book, the book's page hands
// over the 100-piece gift, the player unlocks the 5 x 5 jigsaw with 25 of them and drags every
// piece home; the completion goes on record.
TEST_F(HeadlessPlayerTest, PlaysTheJigsawOfTheTenthStageOnceItIsDue) {
    Progress progress;
    progress.bestStage = 9;
    startGame(progress);
    signIn();
    EXPECT_TRUE(playUntil([] { return jigsawCompleted(10); })) << tail();
    const std::string text = out.str();
    EXPECT_EQ(count(text, "== The player spends 25 pieces on the jigsaw of stage 10."), 1u) << tail();
    EXPECT_EQ(count(text, "== The player plays the 5 x 5 jigsaw of stage 10."), 1u) << tail();
    EXPECT_EQ(count(text, "== The player places piece 25 of 25."), 1u) << tail();
    EXPECT_EQ(player->jigsawPlay().piecesPlaced(), 25) << "every drag snapped";
    EXPECT_TRUE(UserInfo::getInstance()->getPuzzleStage(10)->unlock1);
}

// Episode 1 cleared and its jigsaw played: the player takes the portal and plays on in episode 2;
// with a course of one episode it stops there instead.
TEST_F(HeadlessPlayerTest, TakesThePortalToTheNextEpisodeOrStopsWhenItsCourseIsDone) {
    Progress progress;
    progress.bestStage = 10;
    progress.jigsawGiftTaken = true;
    progress.completedJigsaws = {10};
    startGame(progress);
    signIn();
    EXPECT_TRUE(playUntil([this] {
        return count(out.str(), "== The player taps Play on the card of stage 11.") > 0;
    })) << tail();
    EXPECT_EQ(count(out.str(), "== The player takes the portal to episode 2."), 1u) << tail();
    EXPECT_EQ(UserInfo::getInstance()->getCurrentEpisode(), 2);
    EXPECT_FALSE(player->finished());

    startGame(progress, 1);
    signIn();
    EXPECT_TRUE(playUntil([this] { return player->finished(); })) << tail();
    EXPECT_EQ(count(out.str(), "== The player has cleared episodes 1 to 1; it stops here."), 1u);
    EXPECT_EQ(count(out.str(), "== The player takes the portal"), 0u);
}

// The gift's Receive is off until its answer has come: the player waits for it rather than
// sending the gift away with the back key, then receives it once.
TEST_F(HeadlessPlayerTest, WaitsForAGiftsAnswerAndThenReceivesIt) {
    signIn();
    ASSERT_TRUE(playUntil([] { return GameManager::getInstance()->getCurrentSceneType() == SCENE_EPISODE; }));
    GameManager::getInstance()->removeTutorial();
    loom::RefPtr<HeldGift> gift(HeldGift::create());
    ASSERT_NE(gift, nullptr);
    GameManager::getInstance()->showPopup(gift.get(), true);
    play(300);
    EXPECT_FALSE(gift->isClosing()) << tail();
    EXPECT_EQ(count(out.str(), "== The player presses the back key"), 0u) << tail();

    rapidjson::Document reply;
    reply.Parse(R"({"packet_status":0,"gift":{"type":1,"title":"Gold","description":"Thanks for playing",)"
                R"("category":4,"subcategory":0,"amount":500}})");
    gift->createAdminGift(true, reply);
    EXPECT_TRUE(playUntil([&gift] { return gift->isClosing(); }, 600)) << tail();
    EXPECT_EQ(count(out.str(), "== The player receives the gift."), 1u) << tail();
    EXPECT_EQ(count(out.str(), "== The player presses the back key"), 0u) << tail();
}

TEST_F(HeadlessPlayerTest, GivesUpWhenNothingOnTheScreenChanges) {
    signIn();
    ASSERT_TRUE(playUntil([] { return GameManager::getInstance()->getCurrentSceneType() == SCENE_EPISODE; }));
    GameManager::getInstance()->removeTutorial();
    GameManager::getInstance()->showPopup(DeadEndPopup::create(), true);
    const int cap = static_cast<int>(HeadlessPlayer::kSecondsBeforeStuck * 60) + 600;
    EXPECT_TRUE(playUntil([this] { return player->stuck(); }, cap));
    EXPECT_EQ(count(out.str(), "== The player is stuck: nothing has changed on the screen for 120 s."), 1u)
        << tail();
    EXPECT_FALSE(player->finished());
}

}  // namespace

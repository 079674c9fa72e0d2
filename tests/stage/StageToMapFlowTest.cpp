#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreens.h"
#include "core/GameConfig.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserStage.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "map/MapLayout.h"
#include "network/NetworkTestSupport.h"
#include "reward/RewardHooks.h"
#include "shop/OutOfPopup.h"
#include "stage/BoardMain.h"
#include "stage/BoardState.h"
#include "stage/GamePanel.h"
#include "stage/StageFailed.h"
#include "stage/StageInfo.h"
#include "stage/StageMain.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"
#include "stage/TogglePanel.h"
#include "support/NodeLookup.h"

namespace {

constexpr int kStage = 5;

// From a stage back to the map with the game's own screens, the loading flows through the real
// request queue and the loopback game server answering: what the stage scene leaves for the map
// and what the map then does with it, played by taps and the back key.
class StageToMapFlowTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(1100, 640);
        config->setStageJson();
        TimerUtil::getInstance()->initTimer();
        clearMailbox();
        GameManager::stageInfo = nullptr;
        GameScreens::install();
        // The episode's load answers with the player's wands as they are.
        server.setDefault("getUserEpisode",
                          ServerReply::json(R"({"packet_status":0,"episode":{"episode":1}})"));
    }
    void TearDown() override {
        manager->removeAllPopup();
        manager->removeTutorial();
        EpisodeMainHooks::clear();
        RewardHooks::clear();
        GameManager::stageInfo = nullptr;
        clearMailbox();
        config->setContentSize(savedWidth, savedHeight);
        NetworkTest::TearDown();
    }
    // What a stage leaves for the map, as a fresh process has it.
    static void clearMailbox() {
        EpisodeMain::m_NextStage = 0;
        EpisodeMain::m_PlayedStage = 0;
        EpisodeMain::m_UpdateStage = 0;
    }

    // A player of episode 1 who cleared stages 1 to 7 and holds one wand of five.
    static void playerWithOneWand() {
        UserInfo* user = UserInfo::getInstance();
        user->bestStage = 7;
        for (int stage = 1; stage <= 7; ++stage) {
            auto record = std::make_shared<UserStage>();
            record->stage = stage;
            record->star = 3;
            user->stages.push_back(record);
        }
        loom::RefPtr<UserEpisode> episode(UserEpisode::create());
        episode->episode = 1;
        user->episodes.push_back(episode);
        user->currentEpisode = episode;
        user->brushMax = 5;
        user->brush = 1;
        user->brushTime = 600;
        for (int kind = 1; kind <= 5; ++kind) user->items[kind]->unlock = true;
    }

    template <class Layer>
    Layer* mainLayer() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene ? dynamic_cast<Layer*>(scene->getChildByTag(SceneFactory::kMainLayerTag)) : nullptr;
    }
    // The popup of the type on the shown scene, unless it is on its way out.
    template <class Popup>
    Popup* openPopup() const {
        for (Popup* popup : findAll<Popup>(manager->getCurrentScene()))
            if (!popup->isClosing()) return popup;
        return nullptr;
    }
    // A finger on the button once it takes taps (the popup settled, the click guard passed).
    static void tapWhenSettled(loom::Node* button) {
        ASSERT_NE(button, nullptr);
        gktest::pumpFramesUntil([] { return false; }, 40);
        loom::Director::getInstance()->getTouchInput()->tap(
            button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // The card's button showing the text of the key.
    static SpriteButton* captioned(loom::Node* card, const std::string& key) {
        const std::string text = LanguageManager::getInstace()->getText(key);
        for (SpriteButton* button : findAll<SpriteButton>(card))
            if (caption(button) == text) return button;
        return nullptr;
    }

    // Stage 5 from the map, its start answered; the board is up once the intro has ended.
    void playTheStage() {
        manager->stageLoading(kStage, 1, true);
        ASSERT_TRUE(pumpUntil([this] {
            StageMain* stage = mainLayer<StageMain>();
            return stage && stage->getBoard() && stage->getBoard()->getBoardState() == BOARD_PAINTING;
        }));
        ASSERT_EQ(UserInfo::getInstance()->brush, 0) << "the start took the last wand";
    }
    float scrolled() const {
        ListScrollView* list = mainLayer<EpisodeMain>()->getStageList();
        return list ? -list->getInnerContainerPosition().x : -1;
    }
    float scrolledFor(int potIndex) const {
        const int view = config->contentWidth;
        const int range = MapLayout::contentLength(10) - view;
        const int offset = MapLayout::kPotSpacing / 2 + MapLayout::kPotSpacing * potIndex - view / 2;
        return static_cast<float>(std::clamp(offset, 0, range));
    }

    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
};

// Retry with no wand left, from the pause card or from the failed card: the map opens with the
// pot just played in view and offers wands for that stage by itself.
TEST_F(StageToMapFlowTest, ARetryWithoutAWandLeadsToTheWandOfferForThatStage) {
    const struct {
        const char* name;
        bool fromFailedCard;  // else the pause card
    } roads[] = {
        {"the pause card's Retry", false},
        {"the failed card's Retry", true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        clearMailbox();
        manager->changeScene(SCENE_EPISODE);
        ASSERT_TRUE(pumpUntil([this] { return mainLayer<EpisodeMain>() != nullptr; }));
        playerWithOneWand();
        playTheStage();
        EXPECT_EQ(EpisodeMain::m_PlayedStage, kStage);

        if (road.fromFailedCard) {
            loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Back);
            ASSERT_TRUE(pumpUntil([this] { return openPopup<StageQuit>() != nullptr; }));
            tapWhenSettled(captioned(openPopup<StageQuit>(), "common_button_quit"));
            ASSERT_TRUE(pumpUntil([this] {
                StageFailed* card = openPopup<StageFailed>();
                return card && card->getRetryButton()->isEnabled() && queueDrained();
            }));
            tapWhenSettled(openPopup<StageFailed>()->getRetryButton());
        } else {
            tapWhenSettled(mainLayer<StageMain>()->getPanel()->getTogglePanel()->getPauseButton());
            ASSERT_TRUE(pumpUntil([this] { return openPopup<StagePause>() != nullptr; }));
            tapWhenSettled(captioned(openPopup<StagePause>(), "common_button_retry"));
        }

        ASSERT_TRUE(pumpUntil([this] { return mainLayer<EpisodeMain>() && openPopup<OutOfPopup>(); }))
            << "no wand: the map instead of the stage, and there the offer";
        EXPECT_FLOAT_EQ(scrolled(), scrolledFor(kStage)) << "the list comes back to the pot played";
        OutOfPopup* offer = openPopup<OutOfPopup>();
        EXPECT_EQ(offer->getPopupType(), POPUP_OUT_OF_WAND);
        EXPECT_EQ(offer->getStage(), kStage);
        EXPECT_EQ(EpisodeMain::m_NextStage, 0) << "used up";
        manager->removeAllPopup();
    }
}

}  // namespace

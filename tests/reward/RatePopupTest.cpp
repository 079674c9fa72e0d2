#include "RewardTestSupport.h"
#include "engine/services/Settings.h"
#include "engine/services/WallClock.h"
#include "reward/RatePopup.h"
#include "reward/RatePromptRule.h"

namespace {

constexpr int64_t kNow = 4102444800LL;

// The prompt with the clock pinned and a known package and version.
class RatePopupTest : public rewardtest::RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        loom::WallClock::setFixedTime({kNow, 0});
        TimerUtil::getInstance()->updateTimer();
        savedPackage = GameConfig::m_Package;
        savedVersion = GameConfig::m_Version;
        GameConfig::m_Package = "com.kavendrel.glimmerknot";
        GameConfig::m_Version = "2.3";
        setCurrentEpisode(6);
    }
    void TearDown() override {
        GameConfig::m_Package = savedPackage;
        GameConfig::m_Version = savedVersion;
        loom::WallClock::useSystemTime();
        RewardTest::TearDown();
    }
    static loom::Settings* settings() { return loom::Settings::getInstance(); }
    // What the prompt left in the stored settings, read back as after a restart.
    static std::vector<int64_t> stored() {
        settings()->reload();
        return {settings()->getInt64(RatePromptRule::kOpenEpisodeKey, -1),
                settings()->getInt64(RatePromptRule::kRatedKey, -1),
                settings()->getInt64("com.kavendrel.glimmerknot_2.3", -1)};
    }

    std::string savedPackage, savedVersion;
};

TEST_F(RatePopupTest, EachWayOutStoresItsOwnAnswer) {
    // Stands for the game clock's second at the tap.
    const int64_t now = -2;
    const struct {
        const char* name;
        SpriteButton* (RatePopup::*button)() const;
        std::vector<int64_t> stored;
    } cases[] = {
        {"the close button stores only the episode", &RatePopup::getCloseButton, {6, -1, -1}},
        {"Rate now stores the time of rating", &RatePopup::getRateButton, {6, now, -1}},
        {"Later stores the time under the app version's key", &RatePopup::getLaterButton, {6, -1, now}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key :
             {RatePromptRule::kOpenEpisodeKey, RatePromptRule::kRatedKey, "com.kavendrel.glimmerknot_2.3"})
            settings()->deleteKey(key);
        settings()->flush();
        results.clear();
        RatePopup* popup = show(RatePopup::create());
        ASSERT_NE(popup, nullptr);
        const int64_t tapTime = TimerUtil::getInstance()->getCurrentTime();
        tap((popup->*c.button)());
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(results.size(), 1u);
        std::vector<int64_t> expected = c.stored;
        for (int64_t& value : expected)
            if (value == now) value = tapTime;
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(RatePopupTest, ShowsItsTextsAndButtons) {
    RatePopup* popup = show(RatePopup::create());
    LanguageManager* texts = LanguageManager::getInstace();
    const std::vector<std::string> shown = rewardtest::textsUnder(popup->getContent());
    EXPECT_TRUE(rewardtest::contains(shown, texts->getText("popup_title_havingfun")));
    EXPECT_TRUE(rewardtest::contains(shown, texts->getText("popup_msg_giveusrate")));
    EXPECT_EQ(rewardtest::caption(popup->getRateButton()), texts->getText("common_button_ratenow"));
    EXPECT_EQ(rewardtest::caption(popup->getLaterButton()), texts->getText("common_button_Later"));
    EXPECT_EQ(popup->getCloseButton()->getPosition(), loom::Vec2(213, 239));
}

TEST_F(RatePopupTest, ANewAppVersionStartsWithoutALaterTime) {
    RatePopup* popup = show(RatePopup::create());
    const int64_t laterTime = TimerUtil::getInstance()->getCurrentTime();
    popup->onLaterHandler();
    frames(kCloseFrames);
    GameConfig::m_Version = "2.4";
    EXPECT_EQ(settings()->getInt64(RatePromptRule::laterKey(GameConfig::m_Package, GameConfig::m_Version), 0),
              0);
    EXPECT_EQ(RatePromptRule::current().laterAt, 0);
    GameConfig::m_Version = "2.3";
    EXPECT_EQ(RatePromptRule::current().laterAt, laterTime);
}

TEST_F(RatePopupTest, OnlyTheFirstAnswerCounts) {
    RatePopup* popup = show(RatePopup::create());
    const int64_t laterTime = TimerUtil::getInstance()->getCurrentTime();
    popup->onLaterHandler();
    popup->onRateHandler();
    frames(kCloseFrames);
    EXPECT_EQ(stored(), (std::vector<int64_t>{6, -1, laterTime}));
}

TEST_F(RatePopupTest, OpenShowsThePromptAboveTheOtherPopups) {
    RatePopup* popup = RatePopup::open();
    ASSERT_NE(popup, nullptr);
    frames(kOpenFrames);
    EXPECT_TRUE(onScene(popup));
    EXPECT_EQ(popup->getLocalZOrder(), GameManager::kTopOrder);
    EXPECT_EQ(manager->getPopupTags().size(), 1u);
}

}  // namespace

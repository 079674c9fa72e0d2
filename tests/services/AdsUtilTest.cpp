#include <string>
#include <vector>

#include "core/AdEvent.h"
#include "services/ServicesTestFixture.h"

namespace {

using gk::StandInActivity;

class AdsUtilTest : public ServicesTest {
protected:
    AdsUtil* startAds() {
        AdsUtil* ads = AdsUtil::getInstance();
        ads->init();
        return ads;
    }
    // A callback that notes every reward flag it hears.
    AdsUtil::VideoCallback noting(std::vector<bool>& heard) {
        // The vector is held by reference, so it must outlive the callback. Keeping a list rather
        // than the last flag also shows a missing or a double answer.
        return [&heard](bool rewarded) { heard.push_back(rewarded); };
    }
    // Moves the game clock on to `centiseconds` after its start (binary fractions stay exact).
    static void clockAt(int centiseconds) {
        // initTimer comes first because update adds to the time already counted: clockAt(250)
        // starts over and adds 2.5 seconds, which the timer then gives as 250.
        TimerUtil::getInstance()->initTimer();
        TimerUtil::getInstance()->update(centiseconds / 100.0f);
    }
};

TEST_F(AdsUtilTest, InitHandsTheCallbackToTheActivity) {
    EXPECT_FALSE(m_CurrentCallback);
    startAds();
    EXPECT_TRUE(m_CurrentCallback);
    EXPECT_EQ(callsOf("initAds").size(), 1u);
}

TEST_F(AdsUtilTest, AVideoEndsAsTheActivityReportsIt) {
    const struct {
        const char* ending;
        std::vector<bool> heard;
        bool ended;  // closed or finished: the callback is let go
    } cases[] = {
        {"rewarded", {true}, true},
        {"unrewarded", {false}, true},  // finished without the reward still answers, with false
        {"closed", {}, true},
        {"failed", {}, false},
    };
    AdsUtil* ads = startAds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        std::vector<bool> heard;
        ASSERT_TRUE(StandInActivity::scriptAd(c.ending));
        ads->showVideo(AdsUtil::kRewardedVideo, noting(heard));
        EXPECT_TRUE(ads->isPlaying());
        EXPECT_TRUE(heard.empty()) << "answered before the activity reported";
        pump(3);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(ads->isPlaying());
        if (!c.ended) continue;
        // Nothing is left waiting: a stray report later reaches no callback.
        ads->onAdsCallback(AdsUtil::kRewardedVideo, AD_FINISHED, true, false);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_EQ(callsOf("playAds").size(), 4u);
    EXPECT_EQ(callsOf("playAds")[0].texts, std::vector<std::string>{"rewarded_video"});
}

TEST_F(AdsUtilTest, AnAdThatIsNotLoadedStopsWithoutAnswering) {
    AdsUtil* ads = startAds();
    StandInActivity::setAdReady(AdsUtil::kRewardedVideo, false);
    std::vector<bool> heard;
    ads->showVideo(AdsUtil::kRewardedVideo, noting(heard));
    pump(3);
    // An ad that is not loaded gives no answer at all, not false, so a caller cannot count on the
    // callback to learn that nothing was shown.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ads->isPlaying());
}

TEST_F(AdsUtilTest, OnlyTheLatestOfTwoWaitingVideosIsAnswered) {
    AdsUtil* ads = startAds();
    std::vector<bool> first;
    std::vector<bool> second;
    ads->showVideo(AdsUtil::kRewardedVideo, noting(first));
    ads->showVideo(AdsUtil::kRewardedVideo, noting(second));
    pump(3);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AdsUtilTest, AVideoStartedFromTheRewardKeepsItsOwnCallback) {
    AdsUtil* ads = startAds();
    std::vector<bool> second;
    int firstCalls = 0;
    ads->showVideo(AdsUtil::kRewardedVideo, [&](bool) {
        ++firstCalls;
        // The service has to let go of the first callback before it calls it. Clearing it
        // afterwards would wipe out the one set here, and second would stay empty.
        ads->showVideo(AdsUtil::kRewardedVideo, noting(second));
    });
    // Pumping once at a time stops between the two endings, when the first callback has run and
    // the second video is still playing.
    pump(1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(ads->isPlaying()) << "the second video is on its way";
    pump(1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_FALSE(ads->isPlaying());
}

TEST_F(AdsUtilTest, ReportsMovePlayingAndTheInterstitialTime) {
    struct Step {
        const char* placement;
        int code;
        bool playingAfter;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        // Whether the row should stamp lastInterstitialTime: a shown interstitial does, while a
        // shown video or banner moves just the playing flag.
        bool interstitialTimed;
    } cases[] = {
        {"interstitial shown then closed",
         {{"stage_interstitial", AD_SHOWN, true}, {"stage_interstitial", AD_CLOSED, false}},
         true},
        {"video shown then stopped",
         {{"rewarded_video", AD_SHOWN, true}, {"rewarded_video", AD_STOPPED, false}},
         false},
        {"unknown codes change nothing",
         {{"stage_interstitial", 0, false},
          {"stage_interstitial", 5, false},
          {"stage_interstitial", -1, false}},
         false},
        {"shown, unknown, finished",
         {{"bottom_banner", AD_SHOWN, true},
          {"bottom_banner", 9, true},
          {"bottom_banner", AD_FINISHED, false}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each row brings the playing flag and the time back to their start.
        // Otherwise the 250 stamped by the first row would still be there in the second, which
        // expects 0.
        AdsUtil::destroyInstance();
        AdsUtil* ads = AdsUtil::getInstance();
        clockAt(250);
        for (const Step& step : c.steps) {
            ads->onAdsCallback(step.placement, step.code, false, true);
            EXPECT_EQ(ads->isPlaying(), step.playingAfter) << step.code;
        }
        EXPECT_EQ(ads->lastInterstitialTime, c.interstitialTimed ? 250 : 0);
    }
}

TEST_F(AdsUtilTest, ReadinessAsksForAnAdWhenNoneIsLoaded) {
    AdsUtil* ads = startAds();
    StandInActivity::setAdReady(AdsUtil::kRewardedVideo, false);
    EXPECT_FALSE(ads->isReady(AdsUtil::kRewardedVideo));
    EXPECT_TRUE(ads->isReady(AdsUtil::kStageInterstitial));
    const auto loads = callsOf("cacheAds");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].texts, std::vector<std::string>{"rewarded_video"});
}

TEST_F(AdsUtilTest, StageInterstitialNeedsAnAdALowPaymentAndSpacing) {
    // The rows sit on both sides of each limit: a payment of 5 still passes and 6 does not, and 61
    // hundredths since the last interstitial pass where 60 do not.
    const struct {
        const char* name;
        bool ready;
        int totalPayment;
        int sinceLast;  // hundredths of a second
        bool expected;
    } cases[] = {
        {"all met", true, 0, 61, true},
        {"payment at the limit", true, 5, 400, true},
        {"paying player, long ago", true, 6, 400, false},
        {"big spender", true, 1000, 400, false},
        {"exactly the spacing", true, 0, 60, false},
        {"just shown", true, 0, 0, false},
        {"no ad loaded", false, 0, 400, false},
    };
    AdsUtil* ads = startAds();
    // Late enough that the longest gap in the table still gives a time above zero: 800 - 400 =
    // 400.
    clockAt(800);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInActivity::setAdReady(AdsUtil::kStageInterstitial, c.ready);
        UserInfo::getInstance()->totalPayment = c.totalPayment;
        ads->lastInterstitialTime = TimerUtil::getInstance()->getTimer() - c.sinceLast;
        EXPECT_EQ(ads->canPlayStageInterstitial(), c.expected);
    }
}

TEST_F(AdsUtilTest, TheInterstitialShownStartsTheSpacingAgain) {
    AdsUtil* ads = startAds();
    clockAt(400);
    ads->showVideo(AdsUtil::kStageInterstitial, nullptr);
    pump(3);
    EXPECT_EQ(ads->lastInterstitialTime, 400);
    EXPECT_FALSE(ads->canPlayStageInterstitial());
    // Shown at 400, the interstitial is 50 hundredths old after this update and 75 after the next,
    // on either side of the 60 that have to be exceeded.
    TimerUtil::getInstance()->update(0.5f);
    EXPECT_FALSE(ads->canPlayStageInterstitial());
    TimerUtil::getInstance()->update(0.25f);
    EXPECT_TRUE(ads->canPlayStageInterstitial());
}

TEST_F(AdsUtilTest, TheBannerShowsAndHidesWithoutItsPlacement) {
    AdsUtil* ads = startAds();
    ads->showBanner(AdsUtil::kBottomBanner);
    EXPECT_TRUE(StandInActivity::isBannerShown());
    ads->hideBanner(AdsUtil::kBottomBanner);
    EXPECT_FALSE(StandInActivity::isBannerShown());
    for (const char* method : {"showBanner", "hideBanner"}) {
        const auto calls = callsOf(method);
        ASSERT_EQ(calls.size(), 1u) << method;
        EXPECT_TRUE(calls[0].texts.empty()) << method;
    }
}

TEST_F(AdsUtilTest, AReportAfterTheServiceIsGoneIsDropped) {
    AdsUtil* ads = startAds();
    ads->showVideo(AdsUtil::kRewardedVideo, [](bool) { ADD_FAILURE() << "reached a dropped service"; });
    AdsUtil::destroyInstance();
    pump(3);
}

}  // namespace

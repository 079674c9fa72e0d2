/*
 * Drives the step banner and the stage-finished card through simulated frames and checks when they
 * close and what they send or report. A card is opened as a popup whose close callback appends to
 * the inherited results list, so the length of that list tells whether a close was reported. The
 * stage comes from playStage, and the queued stage/postStageUpdate request stays open until a test
 * answers it by hand. That lets the tests put the server's answer before, after or in place of the
 * end of the animation. Frames count as sixtieths of a second.
 */
#include <gtest/gtest.h>

#include "StageCardTestSupport.h"
#include "foundation/SpriteAnimation.h"
#include "stage/StageClear.h"
#include "stage/StepClear.h"

namespace {

using cardtest::StageCardTest;

class StepClearTest : public StageCardTest {
protected:
    // The returned pointer does not own the banner. A test that still looks at it after it has
    // closed or been removed holds a loom::RefPtr of its own.
    StepClear* openBanner(int step) {
        StepClear* banner = StepClear::create(step);
        banner->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(banner, true);
        return banner;
    }
    // Frames until the banner starts fading out (its opacity drops); the frame count, or -1.
    static int framesUntilFading(StepClear* banner, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (banner->getBanner()->getOpacity() < 255) return i;
        }
        return -1;
    }
};

TEST_F(StepClearTest, EachStepHasItsBanner) {
    const std::pair<int, const char*> banners[] = {{1, "images/stage/img_wonderful.png"},
                                                   {2, "images/stage/img_awesome.png"},
                                                   {3, "images/stage/img_fantastic.png"}};
    for (const auto& [step, picture] : banners) {
        SCOPED_TRACE(step);
        loom::RefPtr<StepClear> banner = StepClear::create(step);
        ASSERT_TRUE(banner);
        EXPECT_EQ(cardtest::picturePath(banner->getBanner()), picture);
        EXPECT_EQ(banner->getBanner()->getScaleX(), 0) << "it grows in";
        EXPECT_EQ(banner->getTweenType(), TWEEN_NONE);
    }
}

TEST_F(StepClearTest, EnteringReportsTheStepOnce) {
    StageInfo* info = playStage(12, 2, 47);
    info->playIdx = "play-9";
    StepClear* banner = openBanner(2);
    frames(2);
    const auto sent = queued("stage/postStageUpdate");
    ASSERT_EQ(sent.size(), 1u);
    // The text is compared whole, so the order of the keys and the quotes around the numbers are
    // part of what is checked.
    EXPECT_EQ(
        sent[0]->paramsText(),
        R"({"cmd":"stage/postStageUpdate","stage":"12","episode":"2","step":"2","playtime":"47","playidx":"play-9"})");
    EXPECT_TRUE(sent[0]->offlineCapable);
    EXPECT_EQ(progressOverlay(), nullptr) << "the banner shows no loading overlay";
    // Detaching the banner drops its parent's hold on it, so this reference keeps it alive until
    // it is added again. The second entry must leave the queue at one request, which shows that
    // sending is tied to the banner and not to each entry.
    loom::RefPtr<StepClear> keep(banner);
    loom::Node* scene = banner->getParent();
    banner->removeFromParentAndCleanup(false);
    scene->addChild(banner, GameManager::kTopOrder);
    EXPECT_EQ(queued("stage/postStageUpdate").size(), 1u);
}

// The banner fades once both its 2.1 s animation and the server's answer are over.
TEST_F(StepClearTest, ClosesAfterTheAnimationAndTheAnswerWhicheverComesLast) {
    struct CloseCase {
        const char* name;
        int answerAtFrame;  // -1: never
        int fadeFrom;       // the frame the fade starts on, counted from the first frame
    };
    // At 60 frames a second the 2.1 s animation takes 126 frames, so an answer at frame 1 or 60
    // gives a fade from frame 127. The answer at frame 150 comes after the animation and is itself
    // what starts the fade, one frame later.
    const CloseCase cases[] = {
        {"answer at 1 s", 60, 127},
        {"answer at 2.5 s", 150, 151},
        {"answer right away", 1, 127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        playStage(12, 1);
        StepClear* banner = openBanner(1);
        loom::RefPtr<StepClear> watched(banner);
        int frame = 0;
        int fadeAt = -1;
        // The limit of 300 frames ends the loop for a banner that never fades; fadeAt then stays
        // -1 and the comparison below fails.
        while (frame < 300 && fadeAt < 0) {
            frames(1);
            ++frame;
            // The answer is delivered after the frame has run, so its effect on the opacity can
            // show in the next frame at the earliest.
            if (frame == c.answerAtFrame) {
                ASSERT_TRUE(answer("stage/postStageUpdate", true));
            }
            if (watched->getBanner()->getOpacity() < 255) fadeAt = frame;
        }
        EXPECT_NEAR(fadeAt, c.fadeFrom, 1);
        // The 0.1 s and 0.15 s add up to 15 frames, so 20 leave a small margin.
        frames(20);
        EXPECT_EQ(results.size(), 1u) << "closed 0.1 s after the fade began, and the closing took its 0.15 s";
        EXPECT_FALSE(watched->getParent());
    }
}

TEST_F(StepClearTest, WithoutAnAnswerTheBannerStays) {
    playStage(12, 1);
    StepClear* banner = openBanner(1);
    // These 300 frames are 5 s, more than twice the animation. The banner is then armed to close
    // but still waits for the request to be answered.
    frames(300);
    EXPECT_TRUE(onScene(banner));
    EXPECT_TRUE(banner->isCloseArmed());
    EXPECT_TRUE(results.empty());
    // A failed request counts as an answer too: it releases the banner just as a successful one
    // does.
    ASSERT_TRUE(answer("stage/postStageUpdate", false));
    frames(20);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StepClearTest, PlayIdxIsTakenFromTheFirstServerAnswerOnly) {
    struct IdxCase {
        const char* name;
        std::string before;
        bool ok;
        const char* reply;
        std::string after;
    };
    // Only the first row changes the value: it needs an empty playIdx, a successful answer and a
    // playidx in the reply. Each other row lacks one of these and keeps what was there before.
    const IdxCase cases[] = {
        {"server answer", "", true, R"({"packet_status":0,"playidx":"p-31"})", "p-31"},
        {"already known", "p-1", true, R"({"packet_status":0,"playidx":"p-31"})", "p-1"},
        {"local store", "", false, "", ""},
        {"answer without one", "", true, R"({"packet_status":0})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageInfo* info = playStage(12, 1);
        info->playIdx = c.before;
        StepClear* banner = openBanner(1);
        frames(1);
        ASSERT_TRUE(answer("stage/postStageUpdate", c.ok, c.reply));
        EXPECT_EQ(info->playIdx, c.after);
        // The animation is still running here, so the banner is removed by hand to let the next
        // case start without it.
        manager->removeAllPopup();
        (void)banner;
    }
}

TEST_F(StepClearTest, AnswerAfterTheBannerWasTakenAwayOnlyKeepsThePlayIdx) {
    StageInfo* info = playStage(12, 1);
    StepClear* banner = openBanner(1);
    loom::RefPtr<StepClear> watched(banner);
    frames(1);
    manager->removeAllPopup();
    ASSERT_TRUE(answer("stage/postStageUpdate", true, R"({"playidx":"p-4"})"));
    // 200 frames are about 3.3 s, well past the animation, so a close that was merely late would
    // have shown up in results.
    frames(200);
    EXPECT_EQ(info->playIdx, "p-4");
    EXPECT_TRUE(results.empty()) << "a banner taken away calls nobody";
    EXPECT_FALSE(watched->isClosing());
}

TEST_F(StepClearTest, WithoutAStageTheAnimationAloneClosesIt) {
    StepClear* banner = openBanner(3);
    loom::RefPtr<StepClear> watched(banner);
    // No stage was set up, so no request is sent and there is no answer to wait for. The
    // animation, the fade delay and the closing take 2.1 + 0.1 + 0.15 = 2.35 s, or 141 frames,
    // which fits into 150.
    frames(150);
    EXPECT_TRUE(queued("stage/postStageUpdate").empty());
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StepClearTest, StageClearShowsItsArtAndClosesItselfAfterOneAndAHalfSeconds) {
    StageClear* clear = StageClear::create();
    ASSERT_NE(clear, nullptr);
    loom::RefPtr<StageClear> watched(clear);
    EXPECT_EQ(cardtest::textsOf(clear->getContent()), (std::vector<std::string>{"Artwork", "Completed!"}));
    EXPECT_EQ(cardtest::picturesOf(clear->getContent()).at(0), "images/stage/img_complete.png");
    ASSERT_NE(clear->getAnimation(), nullptr);
    EXPECT_EQ(clear->getAnimation()->getPosition(), loom::Vec2(-171, 19));
    EXPECT_EQ(clear->getTweenType(), TWEEN_RISE);
    clear->closeCallback = [this](Result result) { results.push_back(result); };
    manager->showPopup(clear, true);
    frames(1);
    EXPECT_TRUE(clear->getAnimation()->isAnimating());
    frames(84);
    EXPECT_FALSE(clear->isClosing());
    // The two checks stand on either side of 1.5 s, which is frame 90: the first comes after 1 +
    // 84 = 85 frames, the second after 93.
    frames(8);
    EXPECT_TRUE(clear->isClosing());
    frames(kCloseFrames);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stage, 0);
    EXPECT_FALSE(watched->getParent());
}

}  // namespace

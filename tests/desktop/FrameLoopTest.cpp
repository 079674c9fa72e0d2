#include <gtest/gtest.h>

#include "bridge/StandInActivity.h"
#include "desktop/FrameLoop.h"
#include "engine/Engine.h"
#include "foundation/AppActivityBridge.h"

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Director::reset();
        gk::StandInActivity::reset();
        loom::Director::getInstance()->runWithScene(loom::Scene::create());
    }
    void TearDown() override {
        // The callback set in a test captures that test's local vector by reference, so it must
        // not outlive the test.
        m_InappCallback = nullptr;
        gk::StandInActivity::reset();
        loom::Director::reset();
    }
    std::atomic<bool> stop_{false};
};

TEST_F(FrameLoopTest, RunsTheAskedFramesAtTheFrameInterval) {
    EXPECT_EQ(FrameLoop::run(12, false, stop_), 12u);
    loom::Director* director = loom::Director::getInstance();
    EXPECT_EQ(director->getTotalFrames(), 12u);
    // An unpaced run advances time by exactly one interval per frame, however fast the frames
    // really run.
    EXPECT_NEAR(director->getTotalTime(), 12 * director->getAnimationInterval(), 1e-9);
}

TEST_F(FrameLoopTest, CallbacksArriveAtTheStartOfAFrameOnTheLoopThread) {
    std::vector<uint64_t> framesSeen;
    initInapp([&](int, const std::string&) {
        framesSeen.push_back(loom::Director::getInstance()->getTotalFrames());
    });
    // With a delay of 3 the answer comes as the third frame starts, when the total still stands at
    // 2.
    gk::StandInActivity::setDeliveryDelay(3);
    buyInapp("gold_1");
    FrameLoop::run(5, false, stop_);
    EXPECT_EQ(framesSeen, (std::vector<uint64_t>{2}));  // the third frame, before the engine ran it
}

TEST_F(FrameLoopTest, StopsWhenAskedOrWhenTheGameEnds) {
    // Set before the run, the flag prevents even the first frame.
    stop_ = true;
    EXPECT_EQ(FrameLoop::run(10, false, stop_), 0u);
    // Cleared again so that only the ended director can stop the next run.
    stop_ = false;

    loom::Director::getInstance()->end();
    uint64_t ran = FrameLoop::run(0, false, stop_);
    EXPECT_TRUE(loom::Director::getInstance()->isEnded());
    EXPECT_LE(ran, 2u);
}

TEST_F(FrameLoopTest, PacedRunHandsTheEngineRealTime) {
    EXPECT_EQ(FrameLoop::run(3, true, stop_), 3u);
    // Real time varies from run to run, so only its being above zero can be checked.
    EXPECT_GT(loom::Director::getInstance()->getTotalTime(), 0.0);
}

}  // namespace

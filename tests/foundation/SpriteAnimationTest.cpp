/*
 * Checks how a sprite sheet is cut into frames and how those frames play over time. The fixture
 * writes small pictures of known size, runs a scene, and steps the engine's main loop by a fixed
 * 1/60 s, so animation time passes when a test calls frames(). Cutting and clamping are checked
 * straight after create() or changeFrame(). Timing, passes, hiding and stopping are checked by
 * counting engine frames between changes, on animations that marble() hangs on the running scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PictureFiles.h"
#include "engine/EngineServices.h"
#include "foundation/SpriteAnimation.h"
#include "support/TestEnvironment.h"

namespace {

// In seconds, so 16.67 ms a step. The engine-frame counts expected below depend on it: at 1/30 s a
// 70 ms delay would take three steps instead of five.
const double kFrame = 1.0 / 60;

class SpriteAnimationTest : public ::testing::Test {
protected:
    // The pictures must exist before a test loads them. default.png matters too: a sheet that is
    // not found is replaced by it, and some cases count on its 64 x 64 size. A failed ASSERT here
    // makes gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(pictures.write("images/common/default.png", 64, 64));
        // Five 45 x 56 frames in one row, and a sheet of two rows of three 40 x 30 frames.
        ASSERT_TRUE(pictures.write("images/stage/icon_marble.png", 225, 56));
        ASSERT_TRUE(pictures.write("images/test/two_rows.png", 120, 60));
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
    }

    // A five-frame marble with the given delay, on the running scene.
    SpriteAnimation* marble(int delayMs) {
        // With -1 as the count, the frames come from the sheet's width: 225 / 45 = 5.
        SpriteAnimation* animation =
            SpriteAnimation::create("images/stage/icon_marble.png", 45, 56, delayMs, -1, false, false);
        scene->addChild(animation);
        return animation;
    }

    // Lets a test count in engine frames: frames(5) gathers 5 x 16 = 80 ms, just enough for one
    // step at a 70 ms delay.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }

    // Declared before pictures, whose initializer reads env.writableDir. Members are destroyed in
    // reverse order, so the scene reference goes first and env last.
    TestEnvironment env;
    PictureFiles pictures{env.writableDir};
    loom::RefPtr<loom::Scene> scene;
};

// The columns are the whole frame widths that fit in the sheet, with a minimum of 1. A positive
// count given is used as it stands; 0 and -1 both mean one row. So two_rows.png has 120 / 40 = 3
// columns, and its second row counts only when 6 frames are asked for.
TEST_F(SpriteAnimationTest, SheetsAreCutIntoFramesOfOneRowOrTheGivenCount) {
    struct Case {
        const char* sheet;
        int frameWidth;
        int frameHeight;
        int countGiven;
        int columns;
        int frames;
    } cases[] = {
        {"images/stage/icon_marble.png", 45, 56, -1, 5, 5},
        {"images/stage/icon_marble.png", 45, 56, 3, 5, 3},
        {"images/stage/icon_marble.png", 50, 56, -1, 4, 4},  // the last 25 pixels are no frame
        {"images/test/two_rows.png", 40, 30, -1, 3, 3},
        {"images/test/two_rows.png", 40, 30, 6, 3, 6},
        {"images/test/two_rows.png", 40, 30, 0, 3, 3},
        // Narrower than one frame: the missing sheet falls back to the 64 x 64 default picture.
        {"images/stage/item_potion.png", 150, 170, -1, 1, 1},
        {"images/test/two_rows.png", 121, 30, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SpriteAnimation* a =
            SpriteAnimation::create(c.sheet, c.frameWidth, c.frameHeight, 70, c.countGiven, false, false);
        ASSERT_NE(a, nullptr) << c.sheet << " " << c.frameWidth;
        EXPECT_EQ(a->getFrameColumns(), c.columns) << c.sheet << " " << c.frameWidth;
        EXPECT_EQ(a->getFrameCount(), c.frames) << c.sheet << " " << c.frameWidth;
        EXPECT_EQ(a->getCurrentFrame(), 0);
        // The rect keeps the full frame size even when the picture is smaller, as with a 150 x 170
        // frame on the 64 x 64 default.
        EXPECT_EQ(a->getTextureRect(), loom::Rect(0, 0, float(c.frameWidth), float(c.frameHeight)));
        EXPECT_EQ(a->getContentSize(), loom::Size2(float(c.frameWidth), float(c.frameHeight))) << "one frame";
        EXPECT_TRUE(a->isCascadeOpacityEnabled());
        EXPECT_FALSE(a->isAnimating()) << "not running until asked";
    }
}

TEST_F(SpriteAnimationTest, CreatingWithoutATextureOrWithAnEmptyFrameFails) {
    loom::Texture* sheet = loom::TextureCache::getInstance()->addImage("images/stage/icon_marble.png");
    ASSERT_NE(sheet, nullptr);
    struct Case {
        loom::Texture* texture;
        int frameWidth;
        int frameHeight;
    } cases[] = {{nullptr, 45, 56}, {sheet, 0, 56}, {sheet, 45, 0}, {sheet, -45, 56}};
    for (const Case& c : cases)
        EXPECT_EQ(SpriteAnimation::create(c.texture, c.frameWidth, c.frameHeight, 70, -1, false, false),
                  nullptr)
            << c.frameWidth << " x " << c.frameHeight;
    // The same sheet with a proper frame size works, so the failures above come from the zero and
    // negative widths and heights, not from the texture.
    EXPECT_NE(SpriteAnimation::create(sheet, 45, 56, 70, -1, false, false), nullptr);
}

// Cells run left to right, then down. With three columns, frame 5 is column 5 % 3 = 2 and row 5 /
// 3 = 1, so its corner is at (80, 30). Requests past the end show frame 5, and negative ones show
// frame 0.
TEST_F(SpriteAnimationTest, ChangeFrameShowsTheCellAndClampsToTheLastFrame) {
    SpriteAnimation* a = SpriteAnimation::create("images/test/two_rows.png", 40, 30, 70, 6, false, false);
    ASSERT_NE(a, nullptr);
    struct Case {
        int asked;
        int shown;
        loom::Rect rect;
    } cases[] = {
        {0, 0, {0, 0, 40, 30}},   {2, 2, {80, 0, 40, 30}},  {3, 3, {0, 30, 40, 30}},
        {5, 5, {80, 30, 40, 30}}, {6, 5, {80, 30, 40, 30}}, {40, 5, {80, 30, 40, 30}},
        {-2, 0, {0, 0, 40, 30}},
    };
    for (const Case& c : cases) {
        a->changeFrame(c.asked);
        EXPECT_EQ(a->getCurrentFrame(), c.shown) << c.asked;
        EXPECT_EQ(a->getTextureRect(), c.rect) << c.asked;
        EXPECT_EQ(a->getFrameRect(), c.rect) << c.asked;
    }
    // The fallback sheet has one frame: nothing past it is ever shown.
    SpriteAnimation* fallback = SpriteAnimation::create("images/missing.png", 150, 150, 80, -1, false, false);
    ASSERT_NE(fallback, nullptr);
    fallback->changeFrame(1);
    EXPECT_EQ(fallback->getCurrentFrame(), 0);
    EXPECT_EQ(fallback->getTextureRect(), loom::Rect(0, 0, 150, 150));
}

TEST_F(SpriteAnimationTest, AtSixtyFramesPerSecondAFrameLastsWholeEngineFrames) {
    // 1/60 s counts as 16 ms; a frame advances once more than the delay has gathered, and the
    // remainder is dropped.
    struct Case {
        int delayMs;
        // The smallest n for which n x 16 exceeds the delay. At 70 ms that is 5, since 64 is too
        // little and 80 is enough. At 80 ms it is 6, because five engine frames give exactly 80,
        // which is not more than the delay.
        int engineFramesPerStep;
    } cases[] = {{70, 5}, {250, 16}, {80, 6}, {120, 8}, {150, 10}, {16, 2}, {15, 1}, {0, 1}};
    for (const Case& c : cases) {
        SpriteAnimation* a = marble(c.delayMs);
        a->runAnimation(-1, true, false, 0);
        std::vector<int> stepsAt;
        int last = a->getCurrentFrame();
        // Twelve steps wrap from frame 4 to frame 0 twice, so the wrap is timed like the other
        // steps. Carrying the remainder over would make later steps come early and break the even
        // spacing.
        for (int frame = 1; frame <= c.engineFramesPerStep * 12; ++frame) {
            frames(1);
            if (a->getCurrentFrame() != last) stepsAt.push_back(frame);
            last = a->getCurrentFrame();
        }
        ASSERT_EQ(stepsAt.size(), 12u) << "delay " << c.delayMs;
        for (std::size_t i = 0; i < stepsAt.size(); ++i)
            EXPECT_EQ(stepsAt[i], int(i + 1) * c.engineFramesPerStep)
                << "delay " << c.delayMs << " step " << i;
        EXPECT_EQ(a->getCurrentFrame(), 12 % 5) << "delay " << c.delayMs;
        a->removeFromParent();
    }
}

// Counts of 0 and -4 play a single pass, like 1; -1 is the endless value. The frame number returns
// to 0 at the end in each case, but the picture does so only with resetAtEnd. Without it the rect
// stays on the last cell, at x = 4 x 45 = 180.
TEST_F(SpriteAnimationTest, PassesEndWithTheirEndStateAndOneFinishedCall) {
    struct Case {
        int loops;
        bool resetAtEnd;
        bool hideAtEnd;
        int passes;
        bool visibleAtEnd;
        float rectXAtEnd;
    } cases[] = {
        {1, true, false, 1, true, 0},    {0, true, false, 1, true, 0},    {2, true, false, 2, true, 0},
        {3, false, false, 3, true, 180}, {1, false, true, 1, false, 180}, {1, true, true, 1, false, 0},
        {-4, true, false, 1, true, 0},
    };
    for (const Case& c : cases) {
        SpriteAnimation* a = marble(70);
        int finished = 0;
        a->onFinished = [&finished] { ++finished; };
        a->runAnimation(c.loops, c.resetAtEnd, c.hideAtEnd, 0);
        std::vector<int> shown = {a->getCurrentFrame()};
        int framesRun = 0;
        // The limit of 150 engine frames is twice the longest case, 3 passes x 5 frames x 5 engine
        // frames = 75. It keeps an animation that fails to end from hanging the test.
        for (; framesRun < 5 * 5 * 6 && a->isAnimating(); ++framesRun) {
            frames(1);
            // The step that ends the last pass also sets the frame number to 0. Checking
            // isAnimating() again keeps that 0 out of the list, where it would look like the start
            // of another pass.
            if (a->isAnimating() && a->getCurrentFrame() != shown.back())
                shown.push_back(a->getCurrentFrame());
        }
        // Every pass shows frames 0..4; a later pass begins again at frame 0.
        std::vector<int> expected;
        for (int pass = 0; pass < c.passes; ++pass)
            for (int f = 0; f < 5; ++f) expected.push_back(f);
        EXPECT_EQ(shown, expected) << "loops " << c.loops;
        EXPECT_EQ(framesRun, c.passes * 5 * 5) << "five engine frames per frame: loops " << c.loops;
        EXPECT_FALSE(a->isAnimating()) << "loops " << c.loops;
        EXPECT_EQ(finished, 1) << "loops " << c.loops;
        EXPECT_EQ(a->getCurrentFrame(), 0) << "loops " << c.loops;
        EXPECT_EQ(a->isVisible(), c.visibleAtEnd) << "loops " << c.loops;
        EXPECT_FLOAT_EQ(a->getTextureRect().origin.x, c.rectXAtEnd) << "loops " << c.loops;
        frames(60);
        EXPECT_EQ(finished, 1) << "never again: loops " << c.loops;
        a->removeFromParent();
    }
}

TEST_F(SpriteAnimationTest, AnEndlessAnimationNeverFinishes) {
    SpriteAnimation* a = marble(70);
    int finished = 0;
    a->onFinished = [&finished] { ++finished; };
    a->runAnimation(-1, true, false, 0);
    // 1800 engine frames make 360 steps, or 72 passes over the five frames, and the loop counter
    // must still read -1.
    frames(60 * 30);
    EXPECT_TRUE(a->isAnimating());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(a->getLoopsLeft(), -1);
}

TEST_F(SpriteAnimationTest, HidingFreezesTheFrameAndShowingContinuesFromThere) {
    SpriteAnimation* a = marble(70);
    a->runAnimation(-1, true, false, 0);
    frames(5 * 2 + 3);  // frame 2, with 48 ms gathered
    ASSERT_EQ(a->getCurrentFrame(), 2);
    ASSERT_EQ(a->getElapsedMs(), 48);
    a->setVisible(false);
    frames(200);
    EXPECT_EQ(a->getCurrentFrame(), 2);
    EXPECT_EQ(a->getElapsedMs(), 48) << "no time gathers while hidden";
    a->setVisible(true);
    // One engine frame brings the 48 ms kept from before to 64, still short of 70; the next makes
    // 80 and the step happens.
    frames(1);
    EXPECT_EQ(a->getCurrentFrame(), 2);
    frames(1);
    EXPECT_EQ(a->getCurrentFrame(), 3) << "80 ms gathered";
}

TEST_F(SpriteAnimationTest, RunningStartsFromTheFrameShownAndStoppingHolds) {
    SpriteAnimation* a = marble(70);
    a->changeFrame(3);
    a->runAnimation(1, true, false, 0);
    EXPECT_EQ(a->getCurrentFrame(), 3);
    frames(5);
    EXPECT_EQ(a->getCurrentFrame(), 4);
    a->stopAnimation();
    EXPECT_FALSE(a->isAnimating());
    frames(50);
    EXPECT_EQ(a->getCurrentFrame(), 4);
    // Starting again does not rewind: play goes on from frame 4, so a single step ends this pass.
    a->runAnimation(1, true, false, 0);
    frames(5);
    EXPECT_EQ(a->getCurrentFrame(), 0);
    EXPECT_FALSE(a->isAnimating()) << "the pass that began at frame 3 has ended";
}

TEST_F(SpriteAnimationTest, AFinishedCallbackMayRemoveTheAnimation) {
    SpriteAnimation* a = marble(0);
    // The node is detached from inside the step that ends the pass, so whatever runs after
    // onFinished has to cope with the animation having left its parent. Delay 0 steps on each
    // engine frame, so the pass ends after five of the ten below.
    a->onFinished = [a] { a->removeFromParent(); };
    a->runAnimation(1, true, true, 0);
    frames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// One animation goes through the four cases in turn, which shows that the setters set a state and
// do not toggle it: flipY stays true from the second case to the third and the scale stays -1.
TEST_F(SpriteAnimationTest, FlippingMirrorsThroughTheScale) {
    SpriteAnimation* a = marble(70);
    struct Case {
        bool flipX;
        bool flipY;
        float scaleX;
        float scaleY;
    } cases[] = {{true, false, -1, 1}, {true, true, -1, -1}, {false, true, 1, -1}, {false, false, 1, 1}};
    for (const Case& c : cases) {
        a->setFlipX(c.flipX);
        a->setFlipY(c.flipY);
        EXPECT_FLOAT_EQ(a->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(a->getScaleY(), c.scaleY);
    }
}

}  // namespace

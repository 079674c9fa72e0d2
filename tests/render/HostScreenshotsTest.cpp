#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "desktop/ScreenshotTaker.h"
#include "engine/core/Director.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The host's camera on its own off-screen context: when the pictures of the milestones are kept,
// in the order the host printed them.
class HostScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = gktest::makeTempDir("gk-camera");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        loom::Director::reset();
        gktest::removeTempDir(dir_);
    }
    bool kept(const std::string& name) const { return fs::exists(fs::path(dir_) / (name + ".png")); }

    std::string dir_;
    std::ostringstream out_;
};

TEST_F(HostScreenshots, APopupStillSettlingIsKeptBeforeThePlayerActsOnIt) {
    ScreenshotTaker camera(out_);
    std::string error;
    ASSERT_TRUE(camera.start(dir_, 0, &error)) << error;
    camera.milestone("popup-StageStart", 40);
    camera.afterFrame(1);
    EXPECT_FALSE(kept("001-popup-StageStart")) << "still dropping in";
    // The player taps Play before the popup's frames have passed.
    camera.milestone("stage-card-2", 0);
    EXPECT_TRUE(kept("001-popup-StageStart"));
    EXPECT_TRUE(kept("002-stage-card-2"));
    const std::string printed = out_.str();
    EXPECT_LT(printed.find("001-popup-StageStart.png"), printed.find("002-stage-card-2.png")) << printed;

    // Left alone, a popup is kept once its frames have passed.
    camera.milestone("popup-StepClear", 3);
    camera.afterFrame(2);
    camera.afterFrame(3);
    EXPECT_FALSE(kept("003-popup-StepClear"));
    camera.afterFrame(4);
    EXPECT_TRUE(kept("003-popup-StepClear"));
    EXPECT_EQ(camera.picturesTaken(), 3);
}

}  // namespace

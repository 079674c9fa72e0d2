/*
 * Checks the host's whole launch: the hook creates the application, which is set up, launched, run
 * for the asked frames and sent to the background. A counting application records each call, and
 * the exit code and the two text streams show the outcome. A game that is not created or does not
 * launch has to give exit code 1 and a message.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "bridge/StandInActivity.h"
#include "desktop/GameLaunch.h"
#include "engine/Engine.h"

namespace {

// Stands in for the game's application object: counts what the host calls.
class CountingApplication : public loom::Application {
public:
    bool didFinishLaunching() override {
        ++launches;
        // Read during the launch, so the test can tell that the host had set the language by then.
        languageAtLaunch = getDeviceLanguageCode();
        loom::Director::getInstance()->runWithScene(loom::Scene::create());
        return launchSucceeds;
    }
    void didEnterBackground() override {
        ++backgrounds;
        // The frame total at this moment shows whether the background came after the last frame.
        framesAtBackground = loom::Director::getInstance()->getTotalFrames();
    }
    void willEnterForeground() override {}
    void initContextAttributes() override { ++contextRequests; }

    // Static because the object is created inside the run, too late for a test to set a member
    // before the launch.
    static bool launchSucceeds;
    int launches = 0, backgrounds = 0, contextRequests = 0;
    uint64_t framesAtBackground = 0;
    std::string languageAtLaunch;
};
bool CountingApplication::launchSucceeds = true;

// The hook is a plain function with no access to the fixture, so the application it makes is owned
// here, where the test can still inspect it after the run.
std::unique_ptr<CountingApplication> g_application;
JNIEnv* g_hookEnv = nullptr;

void createCountingApplication(JNIEnv* env) {
    g_hookEnv = env;
    g_application = std::make_unique<CountingApplication>();
}

// A hook that leaves no application behind, for the first failure case.
void createNothing(JNIEnv*) {}

class GameLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Director::reset();
        gk::StandInActivity::reset();
        CountingApplication::launchSucceeds = true;
    }
    void TearDown() override {
        g_application.reset();
        // The device language is set on the class, not on one object, so the "ko" of one test
        // would carry over to the next.
        loom::Application::setDeviceLanguageCode("en");
        gk::StandInActivity::reset();
        loom::Director::reset();
    }
    std::atomic<bool> stop_{false};
    std::ostringstream out_, err_;
};

TEST_F(GameLaunchTest, HookCreatesTheGameWhichLaunchesRunsAndGoesToTheBackground) {
    gk::StandInActivity::setFact("language", "ko");
    EXPECT_EQ(GameLaunch::run(createCountingApplication, 7, false, stop_, out_, err_), 0) << err_.str();
    ASSERT_TRUE(g_application);
    EXPECT_NE(g_hookEnv, nullptr);
    EXPECT_EQ(g_application->contextRequests, 1);
    EXPECT_EQ(g_application->launches, 1);
    EXPECT_EQ(g_application->languageAtLaunch, "ko");
    EXPECT_EQ(g_application->backgrounds, 1);
    EXPECT_EQ(g_application->framesAtBackground, 7u);
    EXPECT_NE(out_.str().find("== Ran 7 frame(s)"), std::string::npos) << out_.str();
}

TEST_F(GameLaunchTest, GameThatDoesNotStartEndsTheHostWithAnError) {
    EXPECT_EQ(GameLaunch::run(createNothing, 3, false, stop_, out_, err_), 1);
    EXPECT_NE(err_.str().find("no application object"), std::string::npos);

    // Empties the first failure's message so that the search below sees only the second run's.
    err_.str("");
    CountingApplication::launchSucceeds = false;
    EXPECT_EQ(GameLaunch::run(createCountingApplication, 3, false, stop_, out_, err_), 1);
    EXPECT_NE(err_.str().find("did not finish launching"), std::string::npos);
    // Three frames were asked for in both runs, yet a failed launch runs none.
    EXPECT_EQ(loom::Director::getInstance()->getTotalFrames(), 0u);
}

}  // namespace

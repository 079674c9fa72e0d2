#include <gtest/gtest.h>

#include "bridge/JniHelper.h"
#include "bridge/StandInActivity.h"
#include "engine/core/Log.h"
#include "foundation/EncryptUtil.h"
#include "tests/bridge/WrapperTable.h"

namespace {

// No Java VM in this process: the library must still answer and never crash.
TEST(WithoutJavaTest, EveryWrapperAnswersNeutrally) {
    std::string log;
    loom::setLogCapture(&log);
    ASSERT_EQ(gk::JniHelper::getEnv(), nullptr);
    for (const WrapperCase& c : allWrappers()) {
        SCOPED_TRACE(c.javaMethod);
        EXPECT_EQ(c.call(), c.neutral);
    }
    EncryptUtil::setKey("KWORMZEB");
    EXPECT_EQ(EncryptUtil::encrypt("hello"), "");
    EXPECT_EQ(EncryptUtil::decrypt("hello"), "");
    EXPECT_EQ(countLines(log, "AppActivity.checkInternetConnected()Z is not available"), 1);
    // The capture points at the local string, so it must be detached before that string is
    // destroyed.
    loom::setLogCapture(nullptr);
}

TEST(WithoutJavaTest, StandInControlsDoNothing) {
    EXPECT_EQ(gk::StandInActivity::pump(), 0);
    gk::StandInActivity::reset();
    EXPECT_TRUE(gk::StandInActivity::records().empty());
}

}  // namespace

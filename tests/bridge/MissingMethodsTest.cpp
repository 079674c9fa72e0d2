/*
 * Runs the shared wrapper table against an activity without the Java methods and checks that each
 * wrapper still gives its neutral text. The log captured by the fixture then shows how often a
 * missing method was reported.
 */
#include "tests/bridge/BridgeTestFixture.h"
#include "tests/bridge/WrapperTable.h"
#include "tests/support/JavaVmEnvironment.h"

namespace {

// This suite runs against an activity that lacks every method the game calls.
class MissingMethodsTest : public BridgeTest {};

TEST_F(MissingMethodsTest, EveryWrapperAnswersNeutrallyAndLogsOncePerMethod) {
    for (const WrapperCase& c : allWrappers()) {
        SCOPED_TRACE(c.javaMethod);
        EXPECT_EQ(c.call(), c.neutral);
        // The second call must answer the same without adding a log line, which the count of one
        // below proves.
        EXPECT_EQ(c.call(), c.neutral);
        const std::string expectedLine = std::string("D JniHelper: AppActivity.") + c.javaMethod + "(";
        EXPECT_EQ(countLines(log_, expectedLine), 1) << log_;
    }
    // Several wrappers were given this marker text as an argument, so finding it would mean
    // arguments reach the log.
    EXPECT_EQ(log_.find("secret-4711"), std::string::npos);
}

TEST_F(MissingMethodsTest, FixedAnswersAndCallbacksStillWork) {
    EXPECT_FALSE(isIPhoneX());
    EXPECT_FALSE(isAppleLogin());
    EXPECT_EQ(JavaVmEnvironment::boundCallbacks(), 0);  // the activity declares no natives
    int calls = 0;
    initInapp([&](int, const std::string&) { ++calls; });
    // The callback was kept on the native side although initInapp found no Java method, so calling
    // the native entry point directly still reaches it.
    Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace

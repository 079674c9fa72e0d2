#include "tests/bridge/BridgeTestFixture.h"
#include "tests/bridge/WrapperTable.h"

namespace {

using gk::StandInActivity;

class ActivityFailureTest : public BridgeTest {};

TEST_F(ActivityFailureTest, ThrowingActivityMethodGivesTheNeutralAnswerAndOneDebugLine) {
    for (const WrapperCase& c : allWrappers()) {
        SCOPED_TRACE(c.javaMethod);
        StandInActivity::setMethodFailing(c.javaMethod, true);
        EXPECT_EQ(c.call(), c.neutral);
        // The repeated call must give the same answer but no second log line, so the count below
        // is 1 and not 2.
        EXPECT_EQ(c.call(), c.neutral);
        const std::string expectedLine = std::string("D JniHelper: AppActivity.") + c.javaMethod +
                                         " threw java.lang.IllegalStateException";
        EXPECT_EQ(countLines(log_, expectedLine), 1);
        // Switched off again so that the next case runs with only its own method failing.
        StandInActivity::setMethodFailing(c.javaMethod, false);
    }
}

TEST_F(ActivityFailureTest, ActivityAnswersAgainOnceItStopsThrowing) {
    StandInActivity::setFact("app.version", "4.0.0");
    StandInActivity::setMethodFailing("getAppVersion", true);
    EXPECT_EQ(getAppVersion(), "");
    StandInActivity::setMethodFailing("getAppVersion", false);
    EXPECT_EQ(getAppVersion(), "4.0.0");

    StandInActivity::setMethodFailing("decode", true);
    // Encrypting works although "decode" is failing, so the cipher text is good and the empty
    // result below comes from the decryption alone.
    std::string cipher = encryptstr("KWORMZEB", "hello");
    EXPECT_EQ(decryptstr("KWORMZEB", cipher), "");
    StandInActivity::setMethodFailing("decode", false);
    EXPECT_EQ(decryptstr("KWORMZEB", cipher), "hello");
}

TEST_F(ActivityFailureTest, TextsHandedOverNeverReachTheLog) {
    // The stand-in puts the texts it was given into its exception message; only the class is logged.
    for (const WrapperCase& c : allWrappers()) StandInActivity::setMethodFailing(c.javaMethod, true);
    for (const WrapperCase& c : allWrappers()) c.call();
    EXPECT_EQ(log_.find("secret-4711"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("failed with"), std::string::npos) << log_;
}

TEST_F(ActivityFailureTest, DeviceIdTokensAndReceiptsAreNeverLogged) {
    // Lowered to Debug so that debug lines also land in the captured log and get searched.
    loom::setLogThreshold(loom::LogLevel::Debug);
    const std::string token = "token-never-logged";
    const std::string receipt = "{\"orderid\":\"ORDER.never-logged\",\"token\":\"receipt-never-logged\"}";
    StandInActivity::scriptSocialSignIn(1, "10001", token, "");
    StandInActivity::scriptPurchase(StandInActivity::Done, receipt);
    std::string seenJson, seenReceipt;
    initLogin([&](bool, const std::string& json) { seenJson = json; });
    initInapp([&](int, const std::string& json) { seenReceipt = json; });
    std::string deviceId = getUniqueIdentifier();
    loginCall(1);
    buyInapp("gold_1");
    pumpFrames();
    std::string accessToken = getfbAccessToken();
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would then run at Debug.
    loom::setLogThreshold(loom::LogLevel::Info);

    // Proves that the values really passed through the library. Without this, a log free of them
    // would show nothing.
    ASSERT_EQ(accessToken, token);
    ASSERT_EQ(seenReceipt, receipt);
    for (const std::string& secret : {deviceId, token, std::string("never-logged")}) {
        EXPECT_EQ(log_.find(secret), std::string::npos) << secret;
    }
}

}  // namespace

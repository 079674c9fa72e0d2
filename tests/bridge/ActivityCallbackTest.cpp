#include <thread>
#include <vector>

#include "bridge/JniHelper.h"
#include "tests/bridge/BridgeTestFixture.h"
#include "tests/support/JavaVmEnvironment.h"

namespace {

using gk::StandInActivity;

struct PurchaseSeen {
    int code;
    std::string json;
    // Taken inside the handler, so it identifies the thread that delivered the outcome, not the
    // one that started the purchase.
    std::thread::id thread;
};

struct AdSeen {
    std::string placement;
    int code;
    bool rewarded;
    bool extra;
};

class ActivityCallbackTest : public BridgeTest {
protected:
    // The handler captures this fixture, and BridgeTest::TearDown empties the holder before the
    // fixture and its vectors are destroyed. Registering has an effect of its own: if prices were
    // set beforehand, the next pump also delivers a price list.
    void registerPurchases() {
        initInapp([this](int code, const std::string& json) {
            purchases_.push_back({code, json, std::this_thread::get_id()});
        });
    }
    void registerAds() {
        initAds([this](const std::string& placement, int code, bool rewarded, bool extra) {
            ads_.push_back({placement, code, rewarded, extra});
        });
    }

    std::vector<PurchaseSeen> purchases_;
    std::vector<AdSeen> ads_;
};

// The four are the purchase, ads, sign-in and Facebook functions that the tests further down call
// by their exported names.
TEST_F(ActivityCallbackTest, AllFourCallbacksAreBoundToTheLibrary) {
    EXPECT_EQ(JavaVmEnvironment::boundCallbacks(), 4);
}

TEST_F(ActivityCallbackTest, PurchaseBeforeInitInappIsDropped) {
    StandInActivity::scriptPurchase(StandInActivity::Done, "{\"orderid\":\"early\"}");
    buyInapp("gold_pack_1");
    EXPECT_EQ(pumpFrames(), 1);  // the activity delivered it; nobody was listening

    registerPurchases();
    // Three more frames give the early outcome time to turn up after registration. The empty
    // vector shows that it was lost and not saved for a later listener.
    pumpFrames(3);
    EXPECT_TRUE(purchases_.empty());
}

TEST_F(ActivityCallbackTest, PurchaseOutcomeReachesTheHolderOnceOnTheMainThread) {
    struct Case {
        const char* name;
        int code;
        std::string json;
    };
    // The price literal is split after \xA9 because a hex escape takes in every hex digit that
    // follows it. Joined up, it would read \xA91, which does not fit in one byte.
    const Case cases[] = {
        {"done", StandInActivity::Done,
         "{\"orderid\":\"ORDER.1\",\"payload\":\"p\",\"signature\":\"s\",\"token\":\"t\",\"productid\":\"gold_"
         "1\"}"},
        {"failed", StandInActivity::Failed, ""},
        {"prices", StandInActivity::Prices,
         "[{\"productid\":\"gold_1\",\"price\":\"\xE2\x82\xA9"
         "1,200\"}]"},
        {"error", StandInActivity::Error, "{\"reason\":\"billing unavailable\"}"},
        {"restored", StandInActivity::Restored, "{\"orderid\":\"ORDER.0\",\"productid\":\"wand_max\"}"},
        {"cancelled", StandInActivity::Cancelled, ""},
    };
    registerPurchases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same handler serves all six cases, so the vector must be emptied for the size check
        // below to count this case alone.
        purchases_.clear();
        StandInActivity::scriptPurchase(c.code, c.json);
        buyInapp("gold_1");
        EXPECT_TRUE(purchases_.empty()) << "delivered before the frame loop pumped";
        pumpFrames();
        // An ASSERT, because the lines after it index element 0 and must not run on an empty
        // vector.
        ASSERT_EQ(purchases_.size(), 1u);
        EXPECT_EQ(purchases_[0].code, c.code);
        EXPECT_EQ(purchases_[0].json, c.json);
        EXPECT_EQ(purchases_[0].thread, std::this_thread::get_id());
        // Two idle frames would reveal an outcome that stayed in the queue and was delivered
        // again.
        pumpFrames(2);
        EXPECT_EQ(purchases_.size(), 1u);
    }
}

TEST_F(ActivityCallbackTest, UnscriptedPurchaseSucceedsWithAReceiptForTheProduct) {
    registerPurchases();
    // With nothing scripted, the activity answers Done and makes up a receipt. Only the product id
    // is compared by value; for the other four keys it is enough that they are present.
    buyInapp("jigsaw_pieces_30");
    pumpFrames();
    ASSERT_EQ(purchases_.size(), 1u);
    EXPECT_EQ(purchases_[0].code, StandInActivity::Done);
    for (const char* key : {"\"orderid\":", "\"payload\":", "\"signature\":", "\"token\":"}) {
        EXPECT_NE(purchases_[0].json.find(key), std::string::npos) << key;
    }
    EXPECT_NE(purchases_[0].json.find("\"productid\":\"jigsaw_pieces_30\""), std::string::npos);
}

TEST_F(ActivityCallbackTest, OutcomesStartedOnAnotherThreadStillArriveOnTheFrameThread) {
    registerPurchases();
    StandInActivity::scriptPurchase(StandInActivity::Cancelled, "");
    std::thread worker([] { buyInapp("gold_2"); });
    // Joining first means the outcome is already queued when the vector is checked, and that no
    // other thread is running while this one reads it.
    worker.join();
    EXPECT_TRUE(purchases_.empty());
    pumpFrames();
    ASSERT_EQ(purchases_.size(), 1u);
    // The worker made the call, yet the handler must run on the thread that pumps, which is this
    // one.
    EXPECT_EQ(purchases_[0].thread, std::this_thread::get_id());
}

TEST_F(ActivityCallbackTest, DeliveryDelayHoldsOutcomesForThatManyFrames) {
    registerPurchases();
    // With a delay of 3, frames one and two deliver nothing and leave one outcome pending. The
    // third frame delivers it, so pumpFrames() returns 1.
    StandInActivity::setDeliveryDelay(3);
    buyInapp("gold_3");
    EXPECT_EQ(pumpFrames(2), 0);
    EXPECT_TRUE(purchases_.empty());
    EXPECT_EQ(StandInActivity::pendingCount(), 1);
    EXPECT_EQ(pumpFrames(), 1);
    EXPECT_EQ(purchases_.size(), 1u);
}

TEST_F(ActivityCallbackTest, HandlerThatStartsAnotherPurchaseGetsItsAnswerNextFrame) {
    int calls = 0;
    initInapp([&](int code, const std::string&) {
        ++calls;
        if (code == StandInActivity::Cancelled) buyInapp("retry");
    });
    // Scripts are used up in order. "first" gets Cancelled, so the handler buys "retry", which
    // gets Failed and ends the chain. The retry is queued while the first frame is still
    // delivering but must wait for the next one, so calls goes to 1 and then to 2.
    StandInActivity::scriptPurchase(StandInActivity::Cancelled, "");
    StandInActivity::scriptPurchase(StandInActivity::Failed, "");
    buyInapp("first");
    EXPECT_EQ(pumpFrames(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pumpFrames(), 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActivityCallbackTest, HandlerMayReplaceItsOwnHolder) {
    int firstCalls = 0, secondCalls = 0;
    initInapp([&](int, const std::string& json) {
        ++firstCalls;
        // This replaces the callable that is running at this very moment. The check on json comes
        // after it, because only then would a text that died together with the old callable be
        // noticed.
        m_InappCallback = [&](int, const std::string&) { ++secondCalls; };
        EXPECT_EQ(json, "still readable");  // the running callable and its arguments survive
    });
    StandInActivity::scriptPurchase(StandInActivity::Failed, "still readable");
    StandInActivity::scriptPurchase(StandInActivity::Failed, "");
    buyInapp("a");
    buyInapp("b");
    // Both outcomes go out in this one frame. The answer to "a" reaches the old handler and the
    // answer to "b" the new one, so the holder has to be read afresh for each delivery.
    pumpFrames();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(ActivityCallbackTest, RestoreReportsEachEarlierPurchaseOrACancellation) {
    registerPurchases();
    // Nothing is scripted here, so the restore ends with a single Cancelled outcome and the game
    // is not left without an answer.
    restoreInapp();
    pumpFrames();
    ASSERT_EQ(purchases_.size(), 1u);
    EXPECT_EQ(purchases_[0].code, StandInActivity::Cancelled);

    purchases_.clear();
    // One restoreInapp() call delivers both scripted entries, in script order and within one
    // frame. Purchases differ: there each buyInapp() call takes one script.
    StandInActivity::scriptRestore(StandInActivity::Restored, "{\"orderid\":\"A\"}");
    StandInActivity::scriptRestore(StandInActivity::Restored, "{\"orderid\":\"B\"}");
    restoreInapp();
    pumpFrames();
    ASSERT_EQ(purchases_.size(), 2u);
    EXPECT_EQ(purchases_[0].json, "{\"orderid\":\"A\"}");
    EXPECT_EQ(purchases_[1].json, "{\"orderid\":\"B\"}");
}

TEST_F(ActivityCallbackTest, BillingStartListsThePrices) {
    StandInActivity::setPrice("gold_1", "$0.99");
    StandInActivity::setPrice("gold_2", "$4.99");
    // No purchase is started in this test. Registering the handler is enough to make the activity
    // report its prices, as one outcome with both products in a single array.
    registerPurchases();
    pumpFrames();
    ASSERT_EQ(purchases_.size(), 1u);
    EXPECT_EQ(purchases_[0].code, StandInActivity::Prices);
    EXPECT_EQ(
        purchases_[0].json,
        "[{\"productid\":\"gold_1\",\"price\":\"$0.99\"},{\"productid\":\"gold_2\",\"price\":\"$4.99\"}]");
}

TEST_F(ActivityCallbackTest, PlayedAdReportsHowItEnded) {
    struct Case {
        const char* ending;
        std::vector<int> codes;
        bool rewarded;
    };
    // Each ending has its own run of codes. "rewarded" and "unrewarded" both give 2 and then 4, so
    // only the flag tells them apart, while "closed" ends in 3 and "failed" reports 1 and nothing
    // else.
    const Case cases[] = {
        {"rewarded", {2, 4}, true},
        {"unrewarded", {2, 4}, false},
        {"closed", {2, 3}, false},
        {"failed", {1}, false},
    };
    registerAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        ads_.clear();
        ASSERT_TRUE(StandInActivity::scriptAd(c.ending));
        playVideoAds("rewarded_video");
        pumpFrames();
        // Stops the test on a wrong count, since the loop indexes ads_ by the expected codes and
        // back() needs at least one element.
        ASSERT_EQ(ads_.size(), c.codes.size());
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(ads_[i].placement, "rewarded_video");
            EXPECT_EQ(ads_[i].code, c.codes[i]);
        }
        // Only the last report is checked for the reward, as that is the one that ends the ad.
        EXPECT_EQ(ads_.back().rewarded, c.rewarded);
    }
    // An ending the activity does not know is refused with false, which is why the loop asserts
    // the result of scriptAd().
    EXPECT_FALSE(StandInActivity::scriptAd("exploded"));
}

TEST_F(ActivityCallbackTest, AdThatIsNotLoadedStopsAtOnce) {
    registerAds();
    StandInActivity::setAdReady("stage_interstitial", false);
    playVideoAds("stage_interstitial");
    pumpFrames();
    ASSERT_EQ(ads_.size(), 1u);
    // The outcome is the same lone code 1 that the "failed" ending gives, so a handler sees no
    // difference in code between the two.
    EXPECT_EQ(ads_[0].code, 1);
    EXPECT_EQ(ads_[0].placement, "stage_interstitial");
}

TEST_F(ActivityCallbackTest, GameSignInReportsTheScriptedResult) {
    std::vector<bool> seen;
    initGameCenter([&](bool signedIn) { seen.push_back(signedIn); });
    // One script serves two sign-ins: the first takes the false, the second falls back to success.
    // Both answers arrive in one frame and in order, and gpsIsSignedIn() then follows the later
    // one.
    StandInActivity::scriptGameSignIn(false);
    gpsSignin();
    gpsSignin();  // unscripted: succeeds
    pumpFrames();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(gpsIsSignedIn());
}

TEST_F(ActivityCallbackTest, SocialSignInHandsOverTheProviderReply) {
    struct Seen {
        bool ok;
        std::string json;
    };
    std::vector<Seen> seen;
    initLogin([&](bool ok, const std::string& json) { seen.push_back({ok, json}); });
    // The three replies are used up in order by the three loginCall() calls below. The second has
    // no texts at all and hands over an empty string. The third also fails but has an id and an
    // email, so it still yields an object, with an empty accesstoken.
    StandInActivity::scriptSocialSignIn(1, "10001", "token-abc", "mina@example.com");
    StandInActivity::scriptSocialSignIn(0, "", "", "");
    StandInActivity::scriptSocialSignIn(0, "10002", "", "kim@example.com");
    loginCall(1);
    loginCall(1);
    loginCall(1);
    pumpFrames();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].ok);
    EXPECT_EQ(seen[0].json,
              "{\"userid\":\"10001\",\"accesstoken\":\"token-abc\",\"email\":\"mina@example.com\"}");
    EXPECT_FALSE(seen[1].ok);
    EXPECT_EQ(seen[1].json, "");
    EXPECT_FALSE(seen[2].ok);
    EXPECT_EQ(seen[2].json, "{\"userid\":\"10002\",\"accesstoken\":\"\",\"email\":\"kim@example.com\"}")
        << "a failure may name the account it tried";
    EXPECT_EQ(getLoginTypeCall(), 0);  // the later failures signed the player out
}

// The exported callbacks called as the Java side calls them, with values Java itself never sends.
TEST_F(ActivityCallbackTest, SignCallbackIsTrueOnlyForOne) {
    std::vector<bool> seen;
    initGameCenter([&](bool signedIn) { seen.push_back(signedIn); });
    // A jboolean is an unsigned byte, so it can carry 2 and 255. A plain conversion to bool would
    // turn both into true; the callback must compare with 1. The env and class arguments are null
    // here, so this callback must not make JNI calls through them.
    const jboolean values[] = {0, 1, 2, 255};
    for (jboolean value : values)
        Java_com_kavendrel_glimmerknot_AppActivity_onSignCallback(nullptr, nullptr, value);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
}

TEST_F(ActivityCallbackTest, NativeCallbacksPassTheirArgumentsThrough) {
    JNIEnv* env = gk::JniHelper::getEnv();
    registerAds();
    registerPurchases();
    std::vector<std::pair<bool, std::string>> logins;
    initLogin([&](bool ok, const std::string& json) { logins.push_back({ok, json}); });

    jstring placement = gk::JniHelper::newStringUTF(env, "bottom_banner");
    jstring json = gk::JniHelper::newStringUTF(env, "{\"userid\":\"\xEB\xAF\xB8\xEB\x82\x98\"}");
    Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback(env, nullptr, placement, 4, 1, 2);
    // A null placement must arrive as an empty string, and the ad is still reported.
    Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback(env, nullptr, nullptr, 3, 0, 1);
    Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(env, nullptr, 7, json);
    Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(env, nullptr, 0, nullptr);
    // Only status 1 counts as success; 0, 2 and -1 all give false. The text is handed over
    // whatever the status is, so all four logins carry the same json.
    const jint statuses[] = {1, 0, 2, -1};
    for (jint status : statuses)
        Java_com_kavendrel_glimmerknot_AppActivity_onFacebookCallback(env, nullptr, status, json);
    // Local references made on a native thread are not released when a C++ function returns, as
    // they would be on return to Java, so they are deleted by hand.
    gk::JniHelper::deleteLocalRef(env, placement);
    gk::JniHelper::deleteLocalRef(env, json);

    ASSERT_EQ(ads_.size(), 2u);
    EXPECT_EQ(ads_[0].placement, "bottom_banner");
    EXPECT_EQ(ads_[0].code, 4);
    EXPECT_TRUE(ads_[0].rewarded);
    EXPECT_FALSE(ads_[0].extra);  // 2 is not 1
    EXPECT_EQ(ads_[1].placement, "");
    EXPECT_TRUE(ads_[1].extra);
    ASSERT_EQ(purchases_.size(), 2u);
    EXPECT_EQ(purchases_[0].code, 7);
    EXPECT_EQ(purchases_[0].json, "{\"userid\":\"\xEB\xAF\xB8\xEB\x82\x98\"}");
    EXPECT_EQ(purchases_[1].json, "");
    ASSERT_EQ(logins.size(), 4u);
    const bool expectedOk[] = {true, false, false, false};
    for (size_t i = 0; i < logins.size(); ++i) {
        EXPECT_EQ(logins[i].first, expectedOk[i]) << i;
        EXPECT_EQ(logins[i].second, "{\"userid\":\"\xEB\xAF\xB8\xEB\x82\x98\"}");
    }
}

TEST_F(ActivityCallbackTest, CallbacksWithoutHoldersAreDropped) {
    // One outcome of each kind comes back from the activity while no holder is registered.
    StandInActivity::scriptPurchase(StandInActivity::Done, "{\"orderid\":\"early\"}");
    ASSERT_TRUE(StandInActivity::scriptAd("rewarded"));
    StandInActivity::scriptSocialSignIn(1, "10001", "token-abc", "mina@example.com");
    StandInActivity::scriptGameSignIn(true);
    buyInapp("gold_1");
    playVideoAds("rewarded_video");
    loginCall(1);
    gpsSignin();
    // At least 4 and not exactly 4, because one action may report more than once: the rewarded ad
    // alone gives codes 2 and 4.
    EXPECT_GE(pumpFrames(), 4);
    EXPECT_EQ(StandInActivity::pendingCount(), 0) << "every outcome went out";
    EXPECT_EQ(StandInActivity::droppedCount(), 0) << "the library took each one and let it go";

    // Holders registered afterwards never hear of them.
    registerPurchases();
    registerAds();
    std::vector<bool> signIns;
    initGameCenter([&](bool signedIn) { signIns.push_back(signedIn); });
    std::vector<std::string> logins;
    initLogin([&](bool, const std::string& json) { logins.push_back(json); });
    pumpFrames(3);
    EXPECT_TRUE(purchases_.empty());
    EXPECT_TRUE(ads_.empty());
    EXPECT_TRUE(signIns.empty());
    EXPECT_TRUE(logins.empty());

    // Called straight from the Java side with nobody to hear them, they go nowhere.
    clearHolders();
    JNIEnv* env = gk::JniHelper::getEnv();
    jstring text = gk::JniHelper::newStringUTF(env, "x");
    // These calls bypass the queue, so no pump is needed before the checks. Had a holder still
    // been set, its handler would already have run.
    Java_com_kavendrel_glimmerknot_AppActivity_onAdsCallback(env, nullptr, text, 2, 0, 0);
    Java_com_kavendrel_glimmerknot_AppActivity_onSignCallback(env, nullptr, 1);
    Java_com_kavendrel_glimmerknot_AppActivity_onPurchaseCallback(env, nullptr, 1, text);
    Java_com_kavendrel_glimmerknot_AppActivity_onFacebookCallback(env, nullptr, 1, text);
    gk::JniHelper::deleteLocalRef(env, text);
    EXPECT_TRUE(purchases_.empty());
    EXPECT_TRUE(ads_.empty());
    EXPECT_TRUE(signIns.empty());
    EXPECT_TRUE(logins.empty());
}

}  // namespace

#include <fstream>
#include <functional>
#include <sstream>

#include "tests/bridge/BridgeTestFixture.h"
#include "tests/support/JavaVmEnvironment.h"

namespace {

using gk::StandInActivity;

class AppActivityBridgeTest : public BridgeTest {};

// Pairs a fact's key in the activity with the wrapper that should return it.
struct FactCase {
    const char* key;
    const char* value;
    std::function<std::string()> wrapper;
};

const FactCase kFactCases[] = {
    {"app.version", "2.7.1", getAppVersion},
    {"app.package", "com.kavendrel.glimmerknot.beta", getPackageIdentifier},
    {"app.name", "\xEA\xB8\x80\xEB\xA6\xAC\xEB\xA8\xB8\xEB\x85\xB8\xED\x8A\xB8", getAppName},
    {"user.agent", "Mozilla/5.0 (Linux; Android 13) Glimmerknot/2.7.1", getUserAgent},
    {"country", "KR", getCountry},
    {"store", "amazon", getStore},
    {"language", "ko", getLocalLanguage},
    {"signature", "c2lnbmVkIGJ5IHRoZSB0ZWFt", getSignature},
};

TEST_F(AppActivityBridgeTest, EachFactWrapperAnswersWhatTheActivityHolds) {
    // All facts are set before the first one is read. As the values all differ, a wrapper that
    // asks for the wrong key returns another case's value and fails.
    for (const FactCase& c : kFactCases) StandInActivity::setFact(c.key, c.value);
    for (const FactCase& c : kFactCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.wrapper(), c.value);
    }
}

TEST_F(AppActivityBridgeTest, FactsHaveDefaultsWithoutAFactsFile) {
    struct Default {
        std::function<std::string()> wrapper;
        const char* expected;
    };
    const Default defaults[] = {
        {getAppVersion, "1.0.0"},
        {getPackageIdentifier, "com.kavendrel.glimmerknot"},
        {getAppName, "Glimmerknot"},
        {getStore, "desktop"},
    };
    for (const Default& d : defaults) EXPECT_EQ(d.wrapper(), d.expected);
    // For these four the test only asks that some value is there, and does not fix which.
    EXPECT_FALSE(getCountry().empty());
    EXPECT_FALSE(getLocalLanguage().empty());
    EXPECT_FALSE(getUserAgent().empty());
    EXPECT_FALSE(getSignature().empty());
}

TEST_F(AppActivityBridgeTest, FactsFileFillsFactsThatWereNotSet) {
    // Three sources are in play: a fact set by hand wins over the file, and the file wins over the
    // default. Country shows the first rule, with JP; version shows the second, with 3.1.4 in
    // place of 1.0.0.
    StandInActivity::useFactsFile(GK_FIXTURES_DIR "/bridge/device.properties");
    StandInActivity::setFact("country", "JP");
    EXPECT_EQ(getAppVersion(), "3.1.4");
    EXPECT_EQ(getStore(), "google");
    EXPECT_EQ(getLocalLanguage(), "de");
    // The literal is split after \x9C because the b of "bung" is a hex digit and would otherwise
    // be read as part of the escape.
    EXPECT_EQ(getAppName(),
              "Glimmerknot \xC3\x9C"
              "bung");
    EXPECT_EQ(getCountry(), "JP");                                   // what was set wins over the file
    EXPECT_EQ(getPackageIdentifier(), "com.kavendrel.glimmerknot");  // not in the file

    // A missing file is no error. The version falls from 3.1.4 back to 1.0.0, so values from the
    // earlier file must not linger.
    StandInActivity::useFactsFile(GK_FIXTURES_DIR "/bridge/no-such-file.properties");
    EXPECT_EQ(getAppVersion(), "1.0.0");
}

TEST_F(AppActivityBridgeTest, NetworkSwitchDecidesBothConnectionAnswers) {
    // The steps include false twice in a row, so setting the same state again is covered as well
    // as both changes of direction.
    const bool steps[] = {false, true, false, false, true};
    EXPECT_TRUE(checkInternetConnected());  // on by default
    for (bool connected : steps) {
        StandInActivity::setNetworkConnected(connected);
        EXPECT_EQ(checkInternetConnected(), connected);
        EXPECT_EQ(isWifiConnected(), connected);
    }
}

TEST_F(AppActivityBridgeTest, LocalPathIsTheActivityDirectorySlashName) {
    std::string directory = JavaVmEnvironment::writableDirectory();
    directory.pop_back();  // the activity reports its directory without the final slash
    // The empty name still gets its slash, so the expected result is the directory followed by
    // "/".
    const char* names[] = {"save.db3", "images/cache.png", ""};
    for (const char* name : names) EXPECT_EQ(getLocalPath(name), directory + "/" + name) << name;
}

TEST_F(AppActivityBridgeTest, DeviceIdIsStableAndKeptInTheWritableDirectory) {
    std::string first = getUniqueIdentifier();
    ASSERT_EQ(first.size(), 32u);
    // npos means that no character falls outside the set, so the id is 32 lower-case hex digits.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(getUniqueIdentifier(), first);

    // The name is appended without a slash because writableDirectory() already ends in one. The
    // file must hold the bare id, as even a trailing newline would fail the comparison.
    std::ifstream stored(JavaVmEnvironment::writableDirectory() + "device_id");
    std::stringstream contents;
    contents << stored.rdbuf();
    EXPECT_EQ(contents.str(), first);
}

struct RecordCase {
    const char* name;
    std::function<void()> call;
    gk::ActivityCallRecord expected;
};

TEST_F(AppActivityBridgeTest, TextsHandedToTheActivityAreRecordedUnchanged) {
    const std::string korean = "\xEB\x82\xB4 \xEA\xB7\xB8\xEB\xA6\xBC\xEC\x9D\x84 \xEB\xB4\x90!";
    // The recorded method is the activity's name for the call, which can differ from the
    // wrapper's: playVideoAds() is recorded as "playAds", loginCall(1) as "facebookLogin" and
    // gpsSignin() as "signin". Calls without a text expect an empty list.
    const RecordCase cases[] = {
        {"openURL",
         [] { openURL("https://example.com/fans?id=1&x=%20"); },
         {"openURL", {"https://example.com/fans?id=1&x=%20"}}},
        {"openReviewPage", [] { openReviewPage(); }, {"openReviewPage", {}}},
        {"facebookShareDialog",
         [] { facebookShareDialog("https://web.example/etc/opengraph/stage_clear.php?stage=12"); },
         {"facebookShareDialog", {"https://web.example/etc/opengraph/stage_clear.php?stage=12"}}},
        {"sharedInvite", [&] { sharedInvite(korean); }, {"sharedInvite", {korean}}},
        {"sharedImageAndURL",
         [&] { sharedImageAndURL(korean, "https://cdn.example/images/posting/stage/12.png"); },
         {"sharedImageAndURL", {korean, "https://cdn.example/images/posting/stage/12.png"}}},
        {"playAds", [] { playVideoAds("rewarded_video"); }, {"playAds", {"rewarded_video"}}},
        {"cacheAds", [] { cacheVideoAds("stage_interstitial"); }, {"cacheAds", {"stage_interstitial"}}},
        {"buyInapp", [] { buyInapp("gold_pack_1"); }, {"buyInapp", {"gold_pack_1"}}},
        {"restoreInapp", [] { restoreInapp(); }, {"restoreInapp", {}}},
        {"facebookLogin", [] { loginCall(1); }, {"facebookLogin", {}}},
        {"facebookLogout", [] { logoutCall(); }, {"facebookLogout", {}}},
        {"signin", [] { gpsSignin(); }, {"signin", {}}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the size check also catches a wrapper that makes a second
        // recorded call. No frame is pumped, so the outcomes these calls queue stay there until
        // TearDown resets the activity.
        StandInActivity::clearRecords();
        c.call();
        std::vector<gk::ActivityCallRecord> records = StandInActivity::records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].method, c.expected.method);
        EXPECT_EQ(records[0].texts, c.expected.texts);
    }
}

TEST_F(AppActivityBridgeTest, FixedAnswersNeverReachTheActivity) {
    EXPECT_FALSE(isIPhoneX());
    EXPECT_FALSE(isAppleLogin());
    EXPECT_FALSE(isDisplayRequestReview());
    EXPECT_FALSE(signInPlayer());
    requestReview();
    // The five calls above are answered by the library itself, so the activity must have recorded
    // nothing.
    EXPECT_TRUE(StandInActivity::records().empty());
}

TEST_F(AppActivityBridgeTest, AdReadinessFollowsThePlacement) {
    StandInActivity::setAdReady("stage_interstitial", false);
    // Readiness is kept per placement, and one that was never set counts as ready.
    EXPECT_TRUE(isAvailableAds("rewarded_video"));
    EXPECT_FALSE(isAvailableAds("stage_interstitial"));
    StandInActivity::setAdReady("stage_interstitial", true);
    EXPECT_TRUE(isAvailableAds("stage_interstitial"));
}

TEST_F(AppActivityBridgeTest, BannerShowsOnlyWhenLoaded) {
    EXPECT_TRUE(isLoadedBanner());
    EXPECT_TRUE(showBannerAds());
    EXPECT_TRUE(StandInActivity::isBannerShown());
    hideBannerAds();
    EXPECT_FALSE(StandInActivity::isBannerShown());

    StandInActivity::setBannerLoaded(false);
    EXPECT_FALSE(isLoadedBanner());
    // When no banner is loaded, the call must both return false and leave the shown state off.
    EXPECT_FALSE(showBannerAds());
    EXPECT_FALSE(StandInActivity::isBannerShown());
}

TEST_F(AppActivityBridgeTest, GameServicesAnswerOnlyOnceSignedIn) {
    StandInActivity::setFact("player.id", "g-4821");
    StandInActivity::setFact("player.name", "Mina");
    initGameCenter([](bool) {});
    // The player facts are already set, but the wrappers hold them back and answer with empty
    // strings until the sign-in has completed.
    EXPECT_FALSE(gpsIsSignedIn());
    EXPECT_EQ(getUserPlayerID(), "");
    EXPECT_EQ(getPlayerAccountField("playername"), "");

    gpsSignin();
    EXPECT_FALSE(gpsIsSignedIn());  // not before the answer arrives
    pumpFrames();
    EXPECT_TRUE(gpsIsSignedIn());
    EXPECT_EQ(getUserPlayerID(), "g-4821");
    EXPECT_EQ(getPlayerAccountField("playername"), "Mina");
    EXPECT_EQ(getPlayerAccountField("no such field"), "");
}

TEST_F(AppActivityBridgeTest, SocialSignInGivesLoginTypeAndTokenUntilSignOut) {
    StandInActivity::scriptSocialSignIn(1, "10001", "token-abc", "mina@example.com");
    initLogin([](bool, const std::string&) {});
    EXPECT_EQ(getLoginTypeCall(), 0);
    EXPECT_EQ(getfbAccessToken(), "");

    loginCall(1);
    pumpFrames();
    EXPECT_EQ(getLoginTypeCall(), 1);
    EXPECT_EQ(getfbAccessToken(), "token-abc");

    // Signing out takes effect at once, with no frame pumped in between, unlike the sign-in above.
    logoutCall();
    EXPECT_EQ(getLoginTypeCall(), 0);
    EXPECT_EQ(getfbAccessToken(), "");
}

}  // namespace

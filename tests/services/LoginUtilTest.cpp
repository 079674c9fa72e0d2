#include <string>
#include <vector>

#include "core/LoginType.h"
#include "services/ServicesTestFixture.h"

namespace {

using gk::StandInActivity;

class LoginUtilTest : public ServicesTest {
protected:
    // The fixture has dropped the services by now, so getInstance gives a LoginUtil with no
    // earlier sign-in. Tests that go through the activity need init first, because it installs the
    // callback.
    LoginUtil* startLogin() {
        LoginUtil* login = LoginUtil::getInstance();
        login->init();
        return login;
    }
    // Signs in through the activity as a player would, with a scripted outcome.
    void signIn(LoginUtil* login, int status, const std::string& userId, const std::string& token,
                const std::string& email) {
        // The outcome has to be in place before login asks for it, and nothing reaches the player
        // until the frames are pumped.
        StandInActivity::scriptSocialSignIn(status, userId, token, email);
        login->login(LOGIN_SOCIAL);
        pump(2);
    }
    // Puts one recognisable value in all three fields, so a test can tell a field left alone
    // ("kept") from one overwritten with an empty text.
    static void setSignInTexts(const std::string& text) {
        UserInfo* user = UserInfo::getInstance();
        user->email = text;
        user->loginUserId = text;
        user->accessToken = text;
    }
    // The order is email, user id, token, and every expected list in these tests follows it.
    static std::vector<std::string> signInTexts() {
        UserInfo* user = UserInfo::getInstance();
        return {user->email, user->loginUserId, user->accessToken};
    }
};

TEST_F(LoginUtilTest, InitHandsTheCallbackToTheActivity) {
    // SetUp empties the callback holders, so a callback found after startLogin can only come from
    // init.
    EXPECT_FALSE(m_FacebookCallback);
    startLogin();
    EXPECT_TRUE(m_FacebookCallback);
    EXPECT_EQ(callsOf("initFacebook").size(), 1u);
}

TEST_F(LoginUtilTest, ASignInFillsThePlayersTextsAndIsAnnounced) {
    LoginUtil* login = startLogin();
    signIn(login, 1, "10042", "token-abc", "player@example.org");
    EXPECT_EQ(signInTexts(), (std::vector<std::string>{"player@example.org", "10042", "token-abc"}));
    EXPECT_EQ(eventCount("facebook_loginupdate"), 1);
    EXPECT_EQ(login->getLoginType(), LOGIN_SOCIAL);
    EXPECT_EQ(login->getFBAccessToken(), "token-abc");
}

TEST_F(LoginUtilTest, ARefusedSignInLeavesThePlayerAsHeWasButIsAnnounced) {
    LoginUtil* login = startLogin();
    setSignInTexts("kept");
    // The provider reports the account it tried along with the failure.
    signIn(login, 0, "10042", "token-abc", "player@example.org");
    // Status 0 means the reported account must not be stored, yet the event still fires once, so
    // listeners hear about a failure too.
    EXPECT_EQ(signInTexts(), (std::vector<std::string>{"kept", "kept", "kept"}));
    EXPECT_EQ(eventCount("facebook_loginupdate"), 1);
    EXPECT_EQ(login->getLoginType(), LOGIN_NONE);
    EXPECT_EQ(login->getFBAccessToken(), "");
}

// Two outcomes are told apart here. A successful JSON object replaces all three texts, with a
// missing or non-text member read as empty, so {"userid":"7"} also wipes the kept email and token.
// A failure flag, another JSON type or broken JSON changes none of them. Each case raises the
// event once either way.
TEST_F(LoginUtilTest, OnlyAJsonObjectChangesTheSignInTexts) {
    const struct {
        const char* name;
        bool ok;
        std::string json;
        std::vector<std::string> expected;  // email, user id, token
    } cases[] = {
        {"all three", true, R"({"email":"e@x","userid":"7","accesstoken":"t"})", {"e@x", "7", "t"}},
        {"missing ones read empty", true, R"({"userid":"7"})", {"", "7", ""}},
        {"empty object", true, "{}", {"", "", ""}},
        {"not texts read empty", true, R"({"email":1,"userid":null,"accesstoken":[]})", {"", "", ""}},
        {"failed flag, object not taken", false, R"({"userid":"8","email":"e@x"})", {"kept", "kept", "kept"}},
        {"array", true, R"(["e@x","7","t"])", {"kept", "kept", "kept"}},
        {"text", true, R"("7")", {"kept", "kept", "kept"}},
        {"broken", true, R"({"userid":"7")", {"kept", "kept", "kept"}},
        {"nothing", false, "", {"kept", "kept", "kept"}},
    };
    // No init here: the callback is called directly, so the activity plays no part.
    LoginUtil* login = LoginUtil::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setSignInTexts("kept");
        // Counts add up over the loop, so without this the second case would read 2.
        clearEvents();
        login->onLoginCallback(c.ok, c.json);
        EXPECT_EQ(signInTexts(), c.expected);
        EXPECT_EQ(eventCount("facebook_loginupdate"), 1);
    }
}

TEST_F(LoginUtilTest, OnlyASignInThePlatformOffersIsStarted) {
    const struct {
        int type;
        size_t started;
    } cases[] = {{LOGIN_SOCIAL, 1}, {LOGIN_NONE, 0}, {LOGIN_APPLE, 0}, {7, 0}, {-1, 0}};
    LoginUtil* login = startLogin();
    for (const auto& c : cases) {
        // Drops the initFacebook call and the previous case's records, so the count belongs to
        // this type alone.
        StandInActivity::clearRecords();
        login->login(c.type);
        EXPECT_EQ(callsOf("facebookLogin").size(), c.started) << c.type;
        // Delivers whatever the started sign-in queued, so it cannot arrive during the next case.
        pump(2);
    }
}

TEST_F(LoginUtilTest, SigningOutMakesThePlayerAGuestAtOnce) {
    LoginUtil* login = startLogin();
    signIn(login, 1, "10042", "token-abc", "player@example.org");
    UserInfo::getInstance()->isGuest = false;
    // No frames are pumped after this call: guest state, empty token and login type must all be
    // right when logout returns.
    login->logout();
    EXPECT_TRUE(UserInfo::getInstance()->isGuest);
    EXPECT_EQ(UserInfo::getInstance()->accessToken, "");
    EXPECT_EQ(callsOf("facebookLogout").size(), 1u);
    EXPECT_EQ(login->getLoginType(), LOGIN_NONE);
}

// A signed-in player shares one link that carries the stage, the language and, for a jigsaw, the
// piece count: steps 1, 2 and 3 give 25, 64 and 100. A guest shares a translated message and the
// stage picture, and the jigsaw step shows in neither.
TEST_F(LoginUtilTest, SharingOpensTheDialogWhenSignedInElseThePictureSheet) {
    const std::string web = "https://web.test/";
    const std::string picture37 = "https://cdn.test/content/images/posting/stage/37.png";
    const struct {
        const char* name;
        bool signedIn;
        const char* language;
        bool jigsaw;
        int step;
        std::string method;
        std::vector<std::string> texts;
    } cases[] = {
        {"stage, signed in",
         true,
         "de",
         false,
         0,
         "facebookShareDialog",
         {web + "etc/opengraph/stage_clear.php?stage=37&locale=de&v=1"}},
        {"jigsaw step 1, signed in",
         true,
         "en",
         true,
         1,
         "facebookShareDialog",
         {web + "etc/opengraph/puzzle_clear.php?stage=37&piece=25&locale=en&v=1"}},
        {"jigsaw step 2, signed in",
         true,
         "fr",
         true,
         2,
         "facebookShareDialog",
         {web + "etc/opengraph/puzzle_clear.php?stage=37&piece=64&locale=fr&v=1"}},
        {"jigsaw step 3, signed in",
         true,
         "ko",
         true,
         3,
         "facebookShareDialog",
         {web + "etc/opengraph/puzzle_clear.php?stage=37&piece=100&locale=ko&v=1"}},
        {"stage, guest", false, "es", false, 0, "sharedImageAndURL", {"posting_msg_stageclear", picture37}},
        {"jigsaw, guest", false, "ja", true, 3, "sharedImageAndURL", {"posting_msg_puzzleclear", picture37}},
    };
    LoginUtil* login = startLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage(c.language);
        if (c.signedIn)
            signIn(login, 1, "10042", "token-abc", "");
        else
            login->logout();
        // Signing in or out is recorded as well, so clearing here leaves the share as the single
        // record expected below.
        StandInActivity::clearRecords();
        if (c.jigsaw)
            login->sharePuzzleClear(37, c.step);
        else
            login->shareStageClear(37);
        std::vector<std::string> expected = c.texts;
        // For a guest the table holds a text key. It is looked up only now, after useLanguage has
        // loaded this case's language.
        if (!c.signedIn) expected[0] = LanguageManager::getInstace()->getText(expected[0]);
        const auto records = gk::StandInActivity::records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].method, c.method);
        EXPECT_EQ(records[0].texts, expected);
    }
}

TEST_F(LoginUtilTest, NothingPrivateReachesTheLog) {
    LoginUtil* login = startLogin();
    signIn(login, 1, "10042", "token-secret", "player@example.org");
    login->shareStageClear(1);
    login->logout();
    // The text cannot be parsed and contains the token, so an error message that quoted its input
    // would fail the check below.
    login->onLoginCallback(true, "not json with token-secret");
    for (const char* secret : {"10042", "token-secret", "player@example.org"})
        EXPECT_EQ(log_.find(secret), std::string::npos) << secret;
}

}  // namespace

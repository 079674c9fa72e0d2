#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bridge/StandInActivity.h"
#include "core/BuildSettings.h"
#include "core/LoginType.h"
#include "core/LoginUtil.h"
#include "core/TimerUtil.h"
#include "engine/core/Log.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/LanguageManager.h"
#include "network/NetworkTestSupport.h"
#include "shop/LoginPopup.h"
#include "shop/SettingPopup.h"
#include "stage/OverlayTestSupport.h"

namespace {

// The settings and sign-in popups with the stand-in activity signing the player in and out, and
// the loopback game server holding every sign-in it is sent, so each reconnection can be counted.
class SettingSignInTest : public NetworkTest {
protected:
    // Frames of a sixtieth of a second: about half a second for opening and a sixth for closing.
    static constexpr int kOpenFrames = 31;
    static constexpr int kCloseFrames = 10;

    void SetUp() override {
        NetworkTest::SetUp();
        // The search path has to be set before the language manager loads its texts from the
        // assets.
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        LanguageManager::getInstace()->init("en");
        TimerUtil::getInstance()->initTimer();
        // The sign-in helper is shared by the whole program, so a fresh one is made and no sign-in
        // of an earlier test carries over.
        LoginUtil::destroyInstance();
        LoginUtil::getInstance()->init();
        BuildSettings::getInstance()->restoreDefaults();
        // A held sign-in is read and counted by the server but gets no answer until the tear-down
        // releases it.
        server.setDefault("mobile/connect", ServerReply::heldBack());
        // Clear of the click guard that counts from the start of the clock.
        loom::Director::getInstance()->mainLoop(0.5);
        gk::StandInActivity::clearRecords();
    }
    void TearDown() override {
        // The captured text lives in a test's own body, so capturing ends before anything else in
        // here can log.
        loom::setLogCapture(nullptr);
        manager->removeAllPopup();
        // Every held sign-in answered and nothing left in flight before the engine goes.
        server.setDefault("mobile/connect", ServerReply::json("{\"packet_status\":0}"));
        // The default was changed to an immediate answer first. A sign-in that arrives from now on
        // is therefore answered too, instead of being held after the release.
        server.release();
        EXPECT_TRUE(queueDrained());
        NetworkTest::TearDown();
        // Destroyed after the base fixture is done, so the sign-in helper is still there while the
        // rest shuts down.
        LoginUtil::destroyInstance();
        BuildSettings::getInstance()->restoreDefaults();
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The activity is pumped ahead of the main loop, so what it reports is in before that
            // frame runs.
            gk::StandInActivity::pump();
            loom::Director::getInstance()->mainLoop(1.0 / 60);
        }
    }
    static void click(const loom::Node* node) {
        // A node's position is given in its parent's space, so the parent converts it to the
        // screen point to tap.
        const loom::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        loom::Director::getInstance()->getTouchInput()->tap(at);
        frames(15);
    }
    // Shown as the map's option button shows it: not on top, so what it opens comes in front.
    template <class Card>
    Card* showOpened(Card* card) {
        manager->showPopup(card, false);
        frames(kOpenFrames);
        return card;
    }
    static SpriteButton* loginButton(SettingPopup* popup) {
        return dynamic_cast<SpriteButton*>(popup->getContent()->getChildByTag(SettingPopup::kLoginButtonTag));
    }
    // What the sign-in button shows: picture, size and caption.
    static std::string looks(SettingPopup* popup) {
        SpriteButton* button = loginButton(popup);
        if (!button) return "<none>";
        loom::Node* face = button->getSheet();
        // The caption is the child with tag 0 in the button's sheet holder.
        auto* caption = dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0));
        return picturePath(dynamic_cast<loom::Sprite*>(face)) + " " + overlaytest::sizeText(face) + " '" +
               (caption ? caption->getText() : "") + "'" + (button->isEnabled() ? "" : " disabled");
    }
    // The activity signs the player in, as the social network answers.
    static void signInAtTheActivity(int status = 1) {
        // The answer is scripted before the login call that will receive it. The tests use status
        // 1 for a success, 0 for a failure and 2 for a cancelled sign-in.
        gk::StandInActivity::scriptSocialSignIn(status, "sn-5", "token-5", "mira@example.test");
        LoginUtil::getInstance()->login(LOGIN_SOCIAL);
        frames(3);
    }
    int connects() const {
        // The count runs over the whole test and does not start again for a new case, so looped
        // tests have to add to the earlier total.
        const std::vector<std::string> seen = server.commands();
        return static_cast<int>(std::count(seen.begin(), seen.end(), "mobile/connect"));
    }
    // Waits for the server to have read that many sign-ins, then a little longer for any extra one.
    bool connectsReach(int count) {
        // Waiting for at least the count lets the wait end even if too many arrive. The callers
        // then compare the exact number, after the extra frames have given a surplus sign-in time
        // to show up.
        const bool reached = pumpUntil([&] { return connects() >= count; });
        frames(20);
        return reached;
    }
    // Without a text, a call of that method matches whatever it was given. With one, the first
    // text of the call must be equal, and a call without texts does not match.
    static bool recorded(const std::string& method, const std::string& text = "") {
        for (const gk::ActivityCallRecord& record : gk::StandInActivity::records())
            if (record.method == method &&
                (text.empty() || (!record.texts.empty() && record.texts[0] == text)))
                return true;
        return false;
    }
    std::vector<loom::Node*> popups() const {
        std::vector<loom::Node*> found;
        for (int tag : manager->getPopupTags())
            found.push_back(manager->getCurrentScene()->getChildByTag(tag));
        return found;
    }
};

TEST_F(SettingSignInTest, TheSignInButtonFollowsTheActivity) {
    SettingPopup* popup = showOpened(SettingPopup::create());
    EXPECT_EQ(looks(popup), "images/common/btn/blue_c.png 186x56 'Log in'");

    signInAtTheActivity();
    EXPECT_EQ(LoginUtil::getInstance()->getLoginType(), LOGIN_SOCIAL);
    EXPECT_EQ(looks(popup), "images/common/btn/gray_c.png 176x56 'Log out'");
    EXPECT_FALSE(UserInfo::getInstance()->isGuest);
    ASSERT_TRUE(connectsReach(1));
    EXPECT_EQ(connects(), 1);
    // The held sign-in gets no answer that would end the progress display, so it is taken down by
    // hand before the next tap.
    manager->hideProgress();

    // Signing out: the activity answers at once and says nothing, the button turns back.
    click(loginButton(popup));
    EXPECT_TRUE(recorded("facebookLogout"));
    EXPECT_EQ(LoginUtil::getInstance()->getLoginType(), LOGIN_NONE);
    // The button opens 186 wide, but both pictures set by a change are 176 wide, so signing out
    // does not bring back the first size.
    EXPECT_EQ(looks(popup), "images/common/btn/blue_c.png 176x56 'Log in'");
    EXPECT_TRUE(UserInfo::getInstance()->isGuest);
    frames(20);
    // Signing out must not connect again, so the count stays at the one sign-in from before.
    EXPECT_EQ(connects(), 1);

    signInAtTheActivity();
    EXPECT_EQ(looks(popup), "images/common/btn/gray_c.png 176x56 'Log out'");
    ASSERT_TRUE(connectsReach(2));
    // Signing out armed the button again, so the second sign-in makes its own connection and the
    // running total is 2.
    EXPECT_EQ(connects(), 2);
}

TEST_F(SettingSignInTest, OpenedWhileSignedInItOffersToSignOut) {
    // At this point no settings popup is there to hear the report, and the popup is what starts
    // the reconnection.
    signInAtTheActivity();
    SettingPopup* popup = showOpened(SettingPopup::create());
    EXPECT_EQ(looks(popup), "images/common/btn/gray_c.png 176x56 'Log out'");
    // Signed in before it opened: no reconnection of its own.
    frames(20);
    // The popup takes the state it finds on opening as its starting point, so being signed in
    // already is not a change.
    EXPECT_EQ(connects(), 0);
}

TEST_F(SettingSignInTest, OnlyASignInAfterBeingSignedOutReconnects) {
    struct ReportCase {
        const char* name;
        bool signedInBefore;
        bool signedInAfter;
        int reports;
        int connects;
    };
    // In the first case the popup hears four reports: the sign-in itself and three repeats. Only
    // the first changes the state, so one connection is expected. In the other two the state stays
    // the same and none is expected.
    const ReportCase cases[] = {
        {"signed out, then in, then three more reports", false, true, 3, 1},
        {"signed in all along: two reports", true, true, 2, 0},
        {"signed out all along: two reports", false, false, 2, 0},
    };
    // Holds the server's total from the cases before. After the first case it is 1, so the second
    // expects 1 + 0 = 1.
    int before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->removeAllPopup();
        // Done while no popup is open, so every case starts signed out without a popup reacting to
        // it.
        LoginUtil::getInstance()->logout();
        if (c.signedInBefore) signInAtTheActivity();
        SettingPopup* popup = showOpened(SettingPopup::create());
        // The activity's own report of the new sign-in, then more reports of the same state.
        if (c.signedInAfter && !c.signedInBefore) signInAtTheActivity();
        for (int i = 0; i < c.reports; ++i)
            loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("facebook_loginupdate");
        frames(3);
        // Where no new sign-in is expected, this is true at once. The frames after it are what
        // gives an unwanted one the time to arrive.
        EXPECT_TRUE(connectsReach(before + c.connects));
        frames(30);
        EXPECT_EQ(connects(), before + c.connects);
        EXPECT_EQ(UserInfo::getInstance()->isGuest, !c.signedInAfter);
        EXPECT_EQ(looks(popup), c.signedInAfter ? "images/common/btn/gray_c.png 176x56 'Log out'"
                                                : "images/common/btn/blue_c.png 176x56 'Log in'");
        before = connects();
        manager->hideProgress();
    }
}

TEST_F(SettingSignInTest, ASignInTheServerRefusesIsTriedOnce) {
    // Here the server answers at once with a refusal, unlike the held reply of the other tests.
    server.setDefault("mobile/connect",
                      ServerReply::json(R"({"packet_status":200,"packet_reason":"Not you"})"));
    // The activity has not signed out yet when the refusal is reported.
    gk::StandInActivity::setMethodFailing("facebookLogout", true);
    SettingPopup* popup = showOpened(SettingPopup::create());
    signInAtTheActivity();
    ASSERT_TRUE(connectsReach(1));
    // Two seconds: time enough for dozens of sign-ins if every report started another.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        // The server answers in real time while the frames run on a made-up clock, so a short
        // sleep in each round gives a reply the chance to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(connects(), 1);
    // The activity still has the player signed in, so the button goes on offering to sign out in
    // spite of the refusal.
    EXPECT_EQ(looks(popup), "images/common/btn/gray_c.png 176x56 'Log out'");
    gk::StandInActivity::setMethodFailing("facebookLogout", false);
    manager->hideProgress();
}

TEST_F(SettingSignInTest, AClosedPopupNoLongerFollowsSignIns) {
    SettingPopup* popup = showOpened(SettingPopup::create());
    popup->onClose();
    frames(kCloseFrames);
    // Signing in now sends out the same report the open popup listened to. A listener left behind
    // would start a connection, or reach a popup that is gone.
    signInAtTheActivity();
    frames(30);
    EXPECT_EQ(connects(), 0);
}

TEST_F(SettingSignInTest, FanPageAndRatingGoToTheActivity) {
    struct LinkCase {
        const char* name;
        int tag;
        const char* fanPage;
        const char* method;
        const char* text;
        bool called;
    };
    // A fan page that is not set must open nothing. That case gives no text, so an openURL call
    // with any address at all would make it fail.
    const LinkCase cases[] = {
        {"fan page", SettingPopup::kFanpageButtonTag, "https://fans.example.test/knots", "openURL",
         "https://fans.example.test/knots", true},
        {"no fan page set", SettingPopup::kFanpageButtonTag, "", "openURL", "", false},
        {"rating", SettingPopup::kRateButtonTag, "https://fans.example.test/knots", "openReviewPage", "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->removeAllPopup();
        // Forgets the calls of the case before, or its openURL would be found in the case that
        // expects none.
        gk::StandInActivity::clearRecords();
        // Set before the popup is created. The fixture puts the default settings back afterwards.
        BuildSettings::getInstance()->fanPage = c.fanPage;
        SettingPopup* popup = showOpened(SettingPopup::create());
        click(popup->getContent()->getChildByTag(c.tag));
        EXPECT_EQ(recorded(c.method, c.text), c.called);
        // The popup stays for the player's next choice.
        EXPECT_FALSE(popup->isClosing());
    }
}

TEST_F(SettingSignInTest, APlayerWithoutIdsSeesTheDeviceIdWhichIsNeverLogged) {
    std::string log;
    // Capturing starts before the id is fetched and the popup is built, so a log line from either
    // would be caught.
    loom::setLogCapture(&log);
    // With the server's id and the game services id both empty, the id line falls back to the
    // device's own.
    UserInfo::getInstance()->userIdx.clear();
    UserInfo::getInstance()->playerId.clear();
    const std::string deviceId = getUniqueIdentifier();
    ASSERT_FALSE(deviceId.empty());
    SettingPopup* popup = showOpened(SettingPopup::create());
    auto* line = dynamic_cast<TextBox*>(popup->getContent()->getChildByTag(SettingPopup::kPlayerIdTag));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getText(), "ID: " + deviceId);
    EXPECT_EQ(log.find(deviceId), std::string::npos);
}

TEST_F(SettingSignInTest, TheSignInChoiceClosesOnlyOnASuccess) {
    struct SignInCase {
        const char* name;
        int status;
        bool closes;
    };
    // Only status 1 closes the choice. After a failed or cancelled sign-in it stays open so the
    // player can try again.
    const SignInCase cases[] = {{"failed", 0, false}, {"cancelled", 2, false}, {"signed in", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->removeAllPopup();
        gk::StandInActivity::clearRecords();
        LoginUtil::getInstance()->logout();
        loom::RefPtr<SettingPopup> settings(showOpened(SettingPopup::create()));
        // Signed out, the button opens the choice of sign-ins as a second popup above the
        // settings.
        click(loginButton(settings.get()));
        std::vector<loom::Node*> shown = popups();
        ASSERT_EQ(shown.size(), 2u);
        // Held: a successful sign-in closes and drops it.
        loom::RefPtr<LoginPopup> choice(dynamic_cast<LoginPopup*>(shown[1]));
        ASSERT_TRUE(choice);
        // The choice has had just the 15 frames of click so far, so it gets the full opening time
        // before its button is tapped.
        frames(kOpenFrames);
        // No Apple sign-in on this platform: one social button in the middle.
        auto* social =
            dynamic_cast<SpriteButton*>(choice->getContent()->getChildByTag(LoginPopup::kSocialButtonTag));
        ASSERT_NE(social, nullptr);
        EXPECT_EQ(social->getPosition(), loom::Vec2(0, 0));
        EXPECT_EQ(choice->getContent()->getChildByTag(LoginPopup::kAppleButtonTag), nullptr);

        // Scripted before the tap, because the tap is what asks the activity to sign in.
        gk::StandInActivity::scriptSocialSignIn(c.status, "sn-5", "token-5", "mira@example.test");
        click(social);
        EXPECT_TRUE(recorded("facebookLogin"));
        frames(kCloseFrames);
        EXPECT_EQ(choice->isClosing(), c.closes);
        // The settings popup below hears the same report, so its button changes together with the
        // closing of the choice and stays as it was when the sign-in fails.
        EXPECT_EQ(looks(settings.get()), c.closes ? "images/common/btn/gray_c.png 176x56 'Log out'"
                                                  : "images/common/btn/blue_c.png 176x56 'Log in'");
        manager->hideProgress();
    }
}

}  // namespace

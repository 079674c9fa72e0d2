/*
 * Checks the notice popup kind by kind: its art and texts, the ways it can go away, and what its
 * button does. open creates a notice, shows it through the manager and waits half a second for the
 * drop, so each test starts with a notice that takes input. Closing leaves a trail in the shared
 * log, which tells the order of the close action, the close event and the callback. The tables
 * hold one row per kind, and removeAllPopup or a director reset keeps one row from reaching into
 * the next.
 */
#include <gtest/gtest.h>

#include "NoticeTestSupport.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "core/UserEpisode.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/SpriteButton.h"

namespace {

class NoticePopupTest : public NoticeTest {
protected:
    // An episode scene lies under the notices, so a test can tell whether closing one has changed
    // the scene.
    void SetUp() override {
        NoticeTest::SetUp();
        openScene(SCENE_EPISODE);
    }

    // Shows a notice of the kind and lets it finish dropping in.
    NoticePopup* open(POPUP_TYPE kind, const std::string& text = "") {
        // The callback only writes to the log, where its place among the other entries shows when
        // it ran.
        NoticePopup* notice = NoticePopup::create(kind, text, [this](Result) { log.push_back("callback"); });
        manager->showPopup(notice, true);
        frames(30);
        return notice;
    }
    // The art hangs on the notice's content node, not on the notice itself, so tags are looked up
    // there.
    static loom::Node* art(const NoticePopup* notice, int tag) {
        return notice->getContent()->getChildByTag(tag);
    }
    // A missing node gives a place that no row expects, so the comparison fails instead of
    // crashing on null.
    static loom::Vec2 placeOf(const loom::Node* node) {
        return node ? node->getPosition() : loom::Vec2(-1, -1);
    }
    static std::string captionOf(const SpriteButton* button) {
        if (!button) return "";
        return textOf(dynamic_cast<TextBox*>(button->getSheetHolder()->getChildByTag(0)));
    }
    // Adding 0.5 rounds to the nearest frame, so that a product just under a whole number does not
    // lose one: 1.9 s is 114 frames.
    static void waitSeconds(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(NoticePopupTest, EachKindShowsItsArtTextsAndButtons) {
    // Texts are kept as language keys and looked up when compared. An empty title means that
    // message and avatar are missing too.
    struct LookCase {
        POPUP_TYPE kind;
        const char* title;    // key, "" for none
        const char* message;  // key
        const char* avatar;
        float avatarWidth, avatarHeight;
        const char* button;  // caption key, "" for none
        bool closeButton;
        float messageY;
    };
    const char* const happy = "images/common/avatar/happy2.png";
    const char* const cry = "images/common/avatar/cry.png";
    // Kinds with an action button have their message at 50, to leave room for the button at -80;
    // those without one have it at 10. The last two rows are kinds with no look of their own,
    // which get only the frame, the title background and a close button.
    const LookCase cases[] = {
        {POPUP_PAYMENT_SUCCESS, "popup_title_payment_success", "popup_msg_payment_success", happy, 197, 410,
         "", false, 10},
        {POPUP_PAYMENT_CANCEL, "popup_title_payment_failure", "popup_msg_payment_failure", cry, 208, 411, "",
         false, 10},
        {POPUP_PAYMENT_PENDING, "popup_title_payment_pending", "popup_msg_payment_pending", happy, 197, 410,
         "", false, 10},
        {POPUP_EXIT, "popup_title_quitgame", "popup_msg_quitgame", cry, 208, 411, "common_button_quit_now",
         true, 50},
        {POPUP_PUZZLE_QUIT, "popup_title_quitpuzzle", "popup_msg_quitpuzzle", cry, 208, 411,
         "common_button_quit_now", true, 50},
        {POPUP_LOST_CONNECT, "popup_title_reconnect", "popup_msg_reconnect", cry, 208, 411,
         "common_button_retry", false, 50},
        {POPUP_LOST_INTERNET, "popup_title_restart", "popup_msg_restart", cry, 208, 411,
         "common_button_restart", false, 50},
        {POPUP_INTERNET_CHECK, "popup_title_check_connect", "popup_msg_check_connect", cry, 208, 411, "",
         false, 10},
        {POPUP_FACEBOOK_SESSION, "popup_title_reconnect", "popup_msg_reconnect", cry, 208, 411, "", false,
         10},
        {POPUP_BUY_WAND, "", "", "", 0, 0, "", true, 0},
        {static_cast<POPUP_TYPE>(7), "", "", "", 0, 0, "", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NoticePopup* notice = open(c.kind);
        EXPECT_EQ(notice->getPopupType(), c.kind);
        EXPECT_EQ(notice->getContentSize(), loom::Size2(619, 480));
        EXPECT_EQ(notice->getTweenType(), TWEEN_DROP);
        EXPECT_EQ(notice->getContentOffsetY(), 60);
        EXPECT_EQ(notice->getDimLayer()->getOpacity(), 102);

        loom::Node* frame = art(notice, NoticePopup::kFrameTag);
        EXPECT_EQ(pictureOf(frame), "images/common/frame/frame_notice.png");
        EXPECT_EQ(placeOf(frame), loom::Vec2(57, 0));
        loom::Node* titleBack = art(notice, NoticePopup::kTitleBackTag);
        EXPECT_EQ(pictureOf(titleBack), "images/common/cbg/cbg_title2.png");
        EXPECT_EQ(placeOf(titleBack), loom::Vec2(57, 220));

        TextBox* title = notice->getTitleBox();
        TextBox* message = notice->getMessageBox();
        loom::Node* avatar = art(notice, NoticePopup::kAvatarTag);
        if (c.title[0]) {
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getText(), english(c.title));
            EXPECT_EQ(placeOf(title), loom::Vec2(57, 218));
            EXPECT_EQ(title->getBoxWidth(), 360);
            EXPECT_EQ(title->getTextSize(), 36);
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->getText(), english(c.message));
            EXPECT_EQ(placeOf(message), loom::Vec2(53, c.messageY));
            EXPECT_EQ(message->getBoxWidth(), 320);
            EXPECT_EQ(message->getBoxHeight(), 250);
            EXPECT_EQ(message->getTextSize(), 30);
            EXPECT_EQ(pictureOf(avatar), c.avatar);
            ASSERT_NE(avatar, nullptr);
            // The size on screen is the content size times the scale, so the row holds what the
            // player sees, whatever the picture's own size.
            EXPECT_FLOAT_EQ(avatar->getContentSize().width * avatar->getScaleX(), c.avatarWidth);
            EXPECT_FLOAT_EQ(avatar->getContentSize().height * avatar->getScaleY(), c.avatarHeight);
            EXPECT_EQ(placeOf(avatar), loom::Vec2(-211, 20));
        } else {
            EXPECT_EQ(title, nullptr);
            EXPECT_EQ(message, nullptr);
            EXPECT_EQ(avatar, nullptr);
            // The exact count also catches children that have no tag or getter to find them by.
            EXPECT_EQ(notice->getContent()->getChildrenCount(), 3u)
                << "frame, title background, close button";
        }

        SpriteButton* button = notice->getActionButton();
        if (c.button[0]) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(captionOf(button), english(c.button));
            EXPECT_EQ(placeOf(button), loom::Vec2(57, -80));
            EXPECT_TRUE(button->isEnabled());
            auto* sheet = dynamic_cast<loom::NineSliceSprite*>(button->getSheet());
            ASSERT_NE(sheet, nullptr);
            // The button's picture is stretched as nine slices to 180 x 70, so both the final size
            // and the cap insets matter for its look.
            EXPECT_EQ(sheet->getContentSize(), loom::Size2(180, 70));
            EXPECT_EQ(sheet->getCapInsets().origin, loom::Vec2(20, 20));
            EXPECT_EQ(sheet->getCapInsets().size, loom::Size2(50, 109));
            EXPECT_EQ(pictureOf(sheet), "images/common/btn/red_big.png");
        } else {
            EXPECT_EQ(button, nullptr);
        }
        SpriteButton* close = notice->getCloseButton();
        EXPECT_EQ(close != nullptr, c.closeButton);
        if (close) {
            EXPECT_EQ(placeOf(close), loom::Vec2(266, 165));
            EXPECT_EQ(pictureOf(close->getSheet()), "images/common/btn/btn_x.png");
        }
        // Without this the notices would pile up from row to row.
        manager->removeAllPopup();
    }
}

TEST_F(NoticePopupTest, RefusedSignInShowsTheServersWordsOrTheReconnectText) {
    struct TextCase {
        std::string text;
        std::string shown;
    };
    // Words from the server are shown as they are; an empty text falls back to the same reconnect
    // message that a lost connection shows.
    const TextCase cases[] = {
        {"Your account is in use on another device.", "Your account is in use on another device."},
        {"", english("popup_msg_reconnect")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NoticePopup* notice = open(POPUP_FACEBOOK_SESSION, c.text);
        ASSERT_NE(notice->getMessageBox(), nullptr);
        EXPECT_EQ(notice->getMessageBox()->getText(), c.shown);
        // Wrapping is switched on for this kind even with the fallback text, whereas the
        // connection check below stays on one line.
        EXPECT_TRUE(notice->getMessageBox()->isMultiLine()) << "the message wraps";
        manager->removeAllPopup();
    }
    // Other kinds ignore the text.
    NoticePopup* notice = open(POPUP_INTERNET_CHECK, "ignored");
    EXPECT_EQ(notice->getMessageBox()->getText(), english("popup_msg_check_connect"));
    EXPECT_FALSE(notice->getMessageBox()->isMultiLine());
}

TEST_F(NoticePopupTest, HowEachKindGoesAway) {
    // The three flags are independent: a kind may have a timer and take the back key as well, or,
    // like the two lost-connection kinds, go by none of these ways.
    struct GoCase {
        POPUP_TYPE kind;
        bool closesByItself;
        bool closedByBackKey;
        bool closedByTheCloseButton;
    };
    const GoCase cases[] = {
        {POPUP_PAYMENT_SUCCESS, true, true, false},
        {POPUP_PAYMENT_CANCEL, true, true, false},
        {POPUP_EXIT, false, true, true},
        {POPUP_PUZZLE_QUIT, false, true, true},
        {POPUP_LOST_CONNECT, false, false, false},
        {POPUP_LOST_INTERNET, false, false, false},
        {POPUP_INTERNET_CHECK, true, true, false},
        {POPUP_FACEBOOK_SESSION, true, true, false},
        {POPUP_BUY_WAND, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Waiting: a tap on the dim never closes a notice; some close at 2.5 s after showing.
        loom::RefPtr<NoticePopup> waiting = open(c.kind);
        // The point lies near the screen's corner, outside the notice, so the tap lands on the dim
        // layer.
        tapAt({20, 20});
        // open has already used 0.5 s, so this reaches 2.4 s, just before the limit; the next 0.2
        // s lead to 2.6 s, just past it.
        waitSeconds(1.9);
        EXPECT_FALSE(waiting->isClosing()) << "not before 2.5 s";
        waitSeconds(0.2);
        EXPECT_EQ(waiting->isClosing(), c.closesByItself);
        waitSeconds(8);
        EXPECT_EQ(waiting->isClosing(), c.closesByItself) << "a notice without a timer stays";
        manager->removeAllPopup();

        // The references matter here: a closed notice leaves the scene, and without one isClosing
        // could be read from a deleted object. A new notice is opened for each way out, as closing
        // cannot be undone.
        loom::RefPtr<NoticePopup> backed = open(c.kind);
        pressBack();
        EXPECT_EQ(backed->isClosing(), c.closedByBackKey);
        EXPECT_EQ(backed->isBackClosable(), c.closedByBackKey);
        manager->removeAllPopup();

        loom::RefPtr<NoticePopup> closed = open(c.kind);
        // Kinds without a close button skip the tap, and the check below then expects them to be
        // still open.
        if (SpriteButton* close = closed->getCloseButton()) tapOn(close);
        EXPECT_EQ(closed->isClosing(), c.closedByTheCloseButton);
        manager->removeAllPopup();
    }
}

TEST_F(NoticePopupTest, ClosingCallsTheCallbackAfterTheSlide) {
    loom::RefPtr<NoticePopup> notice = open(POPUP_EXIT);
    tapOn(notice->getCloseButton());
    // The close event comes with the tap itself, while the callback waits for the slide to end, at
    // most nine frames later.
    EXPECT_EQ(log, std::vector<std::string>{"close_popup"});
    frames(9);
    EXPECT_EQ(log, (std::vector<std::string>{"close_popup", "callback"}));
    // By now the notice has left the scene; the reference held above keeps it readable.
    EXPECT_EQ(notice->getParent(), nullptr);
    EXPECT_FALSE(loom::Director::getInstance()->isEnded()) << "the close button only closes";
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

// The purchase flow's action runs first, once, whichever way the notice goes.
TEST_F(NoticePopupTest, CloseActionRunsJustBeforeClosing) {
    // Each row closes the notice in its own way, through a function, so that one sequence of
    // checks serves the timer, the key and the button.
    struct ActionCase {
        const char* name;
        POPUP_TYPE kind;
        std::function<void(NoticePopupTest*, NoticePopup*)> close;
    };
    // The timer row waits 2.1 s on top of the 0.5 s in open, which makes 2.6 s and passes the 2.5
    // s limit.
    const ActionCase cases[] = {
        {"thank-you timer", POPUP_PAYMENT_SUCCESS, [](NoticePopupTest*, NoticePopup*) { waitSeconds(2.1); }},
        {"back key", POPUP_PAYMENT_SUCCESS, [](NoticePopupTest*, NoticePopup*) { pressBack(); }},
        {"close button", POPUP_EXIT, [](NoticePopupTest*, NoticePopup* n) { tapOn(n->getCloseButton()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the rows, so entries of the last one would spoil the exact
        // comparison.
        log.clear();
        loom::RefPtr<NoticePopup> notice = open(c.kind);
        // The action is set after the notice is already on screen, so it has to be looked up at
        // closing time.
        notice->closeAction = [this] { log.push_back("action"); };
        c.close(this, notice.get());
        notice->onClose();  // a second close changes nothing
        // Long enough for the slide and for a timer still running on the closed notice; either
        // would show up as an extra entry.
        waitSeconds(3);
        EXPECT_EQ(log, (std::vector<std::string>{"action", "close_popup", "callback"}));
    }
}

TEST_F(NoticePopupTest, EachButtonDoesItsKindsWork) {
    struct ButtonCase {
        POPUP_TYPE kind;
        SceneType sceneAfter;
        bool gameEnded;
        bool overlayWithAutoHide;
    };
    // Quitting the jigsaw returns to the episode map and restarting leads to the sign-in scene.
    // The other two stay where they are, one ending the game and one putting up the overlay.
    const ButtonCase cases[] = {
        {POPUP_EXIT, SCENE_EPISODE, true, false},
        {POPUP_PUZZLE_QUIT, SCENE_EPISODE, false, false},
        {POPUP_LOST_CONNECT, SCENE_EPISODE, false, true},
        {POPUP_LOST_INTERNET, SCENE_LOGIN, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A game ended by one row must not count for the next, so the director is reset, and the
        // manager and clock are set up again after it.
        loom::Director::reset();
        manager = GameManager::getInstance();
        TimerUtil::getInstance()->initTimer();
        // The jigsaw's notice starts from the jigsaw scene; opened over the map, its row would
        // pass without any change of scene.
        openScene(c.kind == POPUP_PUZZLE_QUIT ? SCENE_PUZZLE : SCENE_EPISODE);
        loom::RefPtr<NoticePopup> notice = open(c.kind);
        tapOn(notice->getActionButton());
        EXPECT_TRUE(notice->isClosing());
        // Long enough for the queue's poll to have the episode answered.
        frames(60);
        EXPECT_EQ(manager->getCurrentSceneType(), c.sceneAfter);
        EXPECT_EQ(loom::Director::getInstance()->isEnded(), c.gameEnded);
        auto* overlay = manager->getCurrentScene()->getChildByTag<ProgressPopup>(GameManager::kProgressTag);
        // The overlay is expected for the retry alone, and there it must be the kind that hides by
        // itself.
        EXPECT_EQ(overlay != nullptr, c.overlayWithAutoHide);
        if (overlay) {
            EXPECT_TRUE(overlay->isAutoHide());
        }
    }
}

TEST_F(NoticePopupTest, QuittingTheJigsawLoadsTheCurrentEpisodesMap) {
    UserEpisode* episode = UserEpisode::create();
    // Episode 7 is set before the jigsaw opens, so the number found in loadingEpisode must come
    // from the player's current episode.
    episode->episode = 7;
    UserInfo::getInstance()->currentEpisode = episode;
    openScene(SCENE_PUZZLE);
    NoticePopup* notice = open(POPUP_PUZZLE_QUIT);
    tapOn(notice->getActionButton());
    // Long enough for the queue's poll to have the episode answered.
    frames(60);
    EXPECT_EQ(manager->loadingEpisode, 7);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    // The director must really be running the scene that the manager calls current, not just have
    // the type noted.
    EXPECT_EQ(runningScene(), manager->getCurrentScene());
}

}  // namespace

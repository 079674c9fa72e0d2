/*
 * Follows notices from the event that raises them to the state they leave behind. A back key or a
 * dispatched event makes the manager open a notice, newestNotice fetches it by its tag, and a key
 * press or a tap on its button closes it. The tests then look at the scene, the request queue, the
 * purchase flag and the retry overlay. Frames have to run between the steps, as a notice takes no
 * back key while it drops in and the effect of its button comes only after it has slid out.
 */
#include <gtest/gtest.h>

#include "NoticeTestSupport.h"
#include "core/IapUtil.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "foundation/SpriteButton.h"

namespace {

// The notices as the game manager shows them: the back key on the sign-in and jigsaw scenes and
// the lost-connection events of the request queue.
class NoticeFlowTest : public NoticeTest {
protected:
    // The IAP singleton keeps purchaseInProgress, which a test here sets, so it is dropped before
    // the base class cleans up.
    void TearDown() override {
        IapUtil::destroyInstance();
        NoticeTest::TearDown();
    }
    // Relies on the newest popup having the last tag; gives null when none is open.
    NoticePopup* newestNotice() const {
        const std::vector<int> tags = manager->getPopupTags();
        return tags.empty() ? nullptr : manager->getCurrentScene()->getChildByTag<NoticePopup>(tags.back());
    }
    ProgressPopup* overlay() const {
        return manager->getCurrentScene()->getChildByTag<ProgressPopup>(GameManager::kProgressTag);
    }
};

TEST_F(NoticeFlowTest, BackKeyOpensTheQuitNoticeAndClosesItAgain) {
    struct QuitCase {
        SceneType scene;
        POPUP_TYPE kind;
    };
    const QuitCase cases[] = {{SCENE_LOGIN, POPUP_EXIT}, {SCENE_PUZZLE, POPUP_PUZZLE_QUIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        openScene(c.scene);
        pressBack();
        NoticePopup* notice = newestNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getPopupType(), c.kind);
        EXPECT_EQ(notice->getLocalZOrder(), GameManager::kTopOrder);
        ASSERT_NE(notice->getActionButton(), nullptr);
        pressBack();  // still dropping in
        EXPECT_FALSE(notice->isClosing());
        frames(30);
        pressBack();
        EXPECT_TRUE(notice->isClosing());
        // The tag is gone from the manager as soon as closing starts, before the slide has
        // finished.
        EXPECT_TRUE(manager->getPopupTags().empty());
        frames(10);
        EXPECT_EQ(manager->getCurrentSceneType(), c.scene) << "closing by the key only closes";
        EXPECT_FALSE(loom::Director::getInstance()->isEnded());
    }
}

TEST_F(NoticeFlowTest, QuitNowFromTheSignInSceneEndsTheGame) {
    openScene(SCENE_LOGIN);
    pressBack();
    frames(30);
    tapOn(newestNotice()->getActionButton());
    frames(10);
    // The counterpart of closing by key: the action button ends the game.
    EXPECT_TRUE(loom::Director::getInstance()->isEnded());
}

TEST_F(NoticeFlowTest, LostConnectionNoticesWaitForTheirButton) {
    struct LostCase {
        const char* event;
        POPUP_TYPE kind;
        SceneType sceneAfter;
        bool overlayAfter;
        std::size_t queuedAfter;
        int reconnectCountAfter;
        bool purchaseInProgressAfter;
    };
    // Retry keeps the failed request queued, raises the reconnect count from 2 to 3 and leaves the
    // purchase running under an overlay. Restart empties the queue, sets the count to 0, drops the
    // purchase flag and goes back to the sign-in scene.
    const LostCase cases[] = {
        {"lost_connect", POPUP_LOST_CONNECT, SCENE_STAGE, true, 1, 3, true},
        {"lost_connect_retry", POPUP_LOST_INTERNET, SCENE_LOGIN, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Each case starts from a fresh director, so the manager pointer must be fetched again and
        // the clock started once more.
        loom::Director::reset();
        manager = GameManager::getInstance();
        TimerUtil::getInstance()->initTimer();
        NetworkHandler* network = NetworkHandler::getInstance();
        openScene(SCENE_STAGE);
        dispatcher()->dispatchCustomEvent(c.event);
        NoticePopup* notice = newestNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getPopupType(), c.kind);
        EXPECT_EQ(notice->getLocalZOrder(), GameManager::kPopupOrder);
        // Five seconds are well past the time at which notices with a timer close, so one still
        // open has none.
        frames(60 * 5);
        // Neither the key, with or without the failed request waiting, nor a tap beside it sends
        // the notice away.
        pressBack();
        tapAt({20, 20});
        queueRequest();
        // Values other than zero, so that the checks after the tap can tell a reset or an
        // increment from a field left alone.
        network->failCount = 3;
        network->reconnectCount = 2;
        IapUtil::getInstance()->purchaseInProgress = true;
        pressBack();
        frames(60 * 5);
        EXPECT_FALSE(notice->isClosing());
        EXPECT_EQ(manager->getPopupTags().size(), 1u) << "the stage's quit card did not open either";

        tapOn(notice->getActionButton());
        EXPECT_TRUE(notice->isClosing());
        EXPECT_TRUE(manager->getPopupTags().empty());
        EXPECT_EQ(NetworkHandler::m_ReconnectStatus, 0) << "the queue goes on";
        EXPECT_EQ(network->failCount, 0);
        EXPECT_EQ(network->reconnectCount, c.reconnectCountAfter);
        EXPECT_EQ(network->queue.size(), c.queuedAfter);
        EXPECT_EQ(IapUtil::getInstance()->purchaseInProgress, c.purchaseInProgressAfter);
        frames(10);
        EXPECT_EQ(manager->getCurrentSceneType(), c.sceneAfter);
        EXPECT_EQ(overlay() != nullptr, c.overlayAfter);
        if (overlay()) {
            EXPECT_TRUE(overlay()->isAutoHide());
        }
    }
}

// The retry overlay goes by itself once the queue is quiet again.
TEST_F(NoticeFlowTest, RetryOverlayHidesWhenTheQueueIsQuiet) {
    openScene(SCENE_EPISODE);
    dispatcher()->dispatchCustomEvent("lost_connect");
    frames(30);
    tapOn(newestNotice()->getActionButton());
    ASSERT_NE(overlay(), nullptr);
    // No request is queued here, so the overlay has nothing to wait for and must be gone within
    // six seconds.
    frames(60 * 6);
    EXPECT_EQ(overlay(), nullptr);
}

}  // namespace

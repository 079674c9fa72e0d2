/*
 * Drives GameManager through scene changes, popups, the loading overlay, the tutorial and the back
 * key, on the real scene tree. The manager keeps a list of popup tags beside the nodes themselves,
 * and most tests compare the two: a popup enters the list when shown and leaves it when it closes
 * or is taken away. Scene and type change in the manager at once, whereas the engine follows a
 * frame later, so tests call frames() before they look at the running scene.
 */
#include <gtest/gtest.h>

#include "PopupTestSupport.h"
#include "core/BaseLayer.h"
#include "core/NoticePopup.h"
#include "core/ProgressPopup.h"
#include "stage/StageQuit.h"

namespace {

class GameManagerTest : public PopupTest {
protected:
    // The builder table is static, and the builder of the first test captures that test's local
    // variables by reference. Left registered, it would write to variables that no longer exist
    // the next time a jigsaw scene is built.
    void TearDown() override {
        SceneFactory::registerBuilder(SCENE_PUZZLE, nullptr);
        PopupTest::TearDown();
    }

    // The recorded popups on the running scene, as (tag, drawing order, type) lines.
    std::vector<std::string> recorded() const {
        std::vector<std::string> lines;
        for (int tag : manager->getPopupTags()) {
            // A tag that is still listed while its node has left the scene gives a line such as
            // "1000 -1 gone", so a stale record shows up in the comparison.
            loom::Node* node = manager->getCurrentScene()->getChildByTag(tag);
            lines.push_back(std::to_string(tag) + " " + std::to_string(node ? node->getLocalZOrder() : -1) +
                            " " + (node ? node->typeName() : "gone"));
        }
        return lines;
    }
    // Accepts null, so a scene that was not built fails the expectation instead of crashing the
    // test.
    static BaseLayer* mainLayer(loom::Scene* scene) {
        return scene ? scene->getChildByTag<BaseLayer>(SceneFactory::kMainLayerTag) : nullptr;
    }
};

TEST_F(GameManagerTest, ChangeSceneBuildsTheTypeAndSwitchesAtTheNextFrame) {
    int builtStage = 0, builtStep = 0;
    // Stands in for the jigsaw scene and notes the stage and step passed on by changeScene(),
    // which the end of the test compares with 70 and 2.
    SceneFactory::registerBuilder(SCENE_PUZZLE, [&](int stage, int step) {
        builtStage = stage;
        builtStep = step;
        loom::Scene* scene = loom::Scene::create();
        scene->addChild(BaseLayer::create(), 0, SceneFactory::kMainLayerTag);
        scene->setName("jigsaw");
        return scene;
    });
    // A scene has to be running already, because the first one of all starts without waiting for a
    // frame.
    openScene(SCENE_SPLASH);
    const SceneType types[] = {SCENE_LOGIN, SCENE_EPISODE, SCENE_STAGE, SCENE_PUZZLE, SCENE_SPLASH};
    for (SceneType type : types) {
        SCOPED_TRACE(type);
        loom::Scene* before = runningScene();
        manager->changeScene(type, 70, 2);
        loom::Scene* built = manager->getCurrentScene();
        EXPECT_EQ(manager->getCurrentSceneType(), type);
        EXPECT_NE(built, before);
        EXPECT_NE(mainLayer(built), nullptr) << "every scene holds its main layer with tag 10";
        EXPECT_EQ(runningScene(), before) << "the engine switches at the next frame";
        frames(1);
        EXPECT_EQ(runningScene(), built);
    }
    // The splash scene is built after the jigsaw, but only the registered builder writes these
    // two, so they still hold the jigsaw's values.
    EXPECT_EQ(builtStage, 70);
    EXPECT_EQ(builtStep, 2);
}

// There is no running scene to replace, so no frames() call is needed between the change and the
// check.
TEST_F(GameManagerTest, FirstSceneStartsAtOnce) {
    ASSERT_EQ(runningScene(), nullptr);
    manager->changeScene(SCENE_SPLASH);
    EXPECT_EQ(runningScene(), manager->getCurrentScene());
    EXPECT_TRUE(runningScene()->isRunning());
}

TEST_F(GameManagerTest, NoSceneForAnUnknownType) {
    openScene(SCENE_EPISODE);
    loom::Scene* before = manager->getCurrentScene();
    // The casts reach type numbers for which no scene is built; getScene() answers them with null.
    const SceneType types[] = {SCENE_NONE, static_cast<SceneType>(6), static_cast<SceneType>(7)};
    for (SceneType type : types) {
        SCOPED_TRACE(type);
        EXPECT_EQ(manager->getScene(type, 0, 0), nullptr);
        manager->changeScene(type);
        EXPECT_EQ(manager->getCurrentScene(), before);
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
    }
    // The other overload takes a finished scene. With null it must leave the type alone as well,
    // or the manager would name a stage while the map is running.
    manager->changeScene(nullptr, SCENE_STAGE);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

// The flag passed to show() picks the drawing order: true gives 10000, false gives 1000. Tags
// count up from 1000 whatever the order is.
TEST_F(GameManagerTest, PopupsTakeTagsInTurnAndTheirDrawingOrder) {
    openScene(SCENE_EPISODE);
    show(TWEEN_NONE, true);
    show(TWEEN_NONE, false);
    show(TWEEN_DROP, true);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1000 10000 BasePopup", "1001 1000 BasePopup",
                                                    "1002 10000 BasePopup"}));
    // A null popup is neither recorded nor given a tag.
    manager->showPopup(nullptr, true);
    EXPECT_EQ(manager->getPopupTags().size(), 3u);
}

TEST_F(GameManagerTest, TagsWrapFrom2000To1000) {
    openScene(SCENE_EPISODE);
    std::vector<int> tags;
    for (int i = 0; i < 1003; ++i) {
        tags.push_back(show(TWEEN_NONE)->getTag());
        // Frees the tag but does not restart the count, which is why the tags keep rising. The
        // ring holds 1001 tags, 1000 to 2000 inclusive, so the popup at index 1001 is the first to
        // get 1000 again.
        manager->removeAllPopup();
    }
    EXPECT_EQ(tags[0], 1000);
    EXPECT_EQ(tags[999], 1999);
    EXPECT_EQ(tags[1000], 2000);
    EXPECT_EQ(tags[1001], 1000);
    EXPECT_EQ(tags[1002], 1001);
}

// After the ring wraps, a popup that is still open keeps its tag to itself.
TEST_F(GameManagerTest, WrappedTagStillInUseIsSkipped) {
    openScene(SCENE_EPISODE);
    ProbePopup* oldest = show(TWEEN_NONE);
    ASSERT_EQ(oldest->getTag(), 1000);
    // The thousand passing popups use up tags 1001 to 2000. The next in turn would be 1000, still
    // held by the oldest popup, so the newest gets 1001.
    for (int i = 0; i < 1000; ++i) {
        ProbePopup* passing = show(TWEEN_NONE);
        passing->removeFromParent();
    }
    ProbePopup* newest = show(TWEEN_NONE);
    EXPECT_EQ(newest->getTag(), 1001);
    EXPECT_EQ(manager->getPopupTags(), (std::vector<int>{1000, 1001}));
    // With a shared tag, a lookup by tag could find the oldest popup first and close the wrong
    // one.
    pressBack();
    EXPECT_TRUE(newest->isClosing());
    EXPECT_FALSE(oldest->isClosing()) << "the back key closes the newest popup, not the one sharing a tag";
}

// A popup that leaves without closing is forgotten, so the back key never goes dead.
TEST_F(GameManagerTest, PopupGoneWithoutClosingIsForgotten) {
    // Two ways for a popup to disappear without its own closing, both of which have to clear its
    // record.
    struct GoneCase {
        const char* name;
        std::function<void(GameManager*, ProbePopup*)> takeAway;
    };
    const GoneCase cases[] = {
        {"removed from its parent", [](GameManager*, ProbePopup* popup) { popup->removeFromParent(); }},
        {"all popups removed", [](GameManager* m, ProbePopup*) { m->removeAllPopup(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openScene(SCENE_EPISODE);
        ProbePopup* popup = show(TWEEN_NONE);
        c.takeAway(manager, popup);
        EXPECT_TRUE(manager->getPopupTags().empty());
        // If the tag were still listed, the key would be spent on a popup that no longer exists
        // and the map would not react.
        pressBack();
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN) << "the map's own back action runs";
    }
}

TEST_F(GameManagerTest, SceneChangeForgetsPopupsButNotTheTutorial) {
    openScene(SCENE_EPISODE);
    // The old scene lets go of its children when it is replaced; this reference keeps the popup
    // alive so that it can still be asked whether it is running.
    loom::RefPtr<ProbePopup> popup = show(TWEEN_NONE);
    manager->showTutorial(loom::Node::create());
    manager->changeScene(SCENE_STAGE);
    EXPECT_TRUE(manager->getPopupTags().empty());
    // The flag outlives the scene change although the tutorial node went with the old scene; the
    // new scene has no child under the tutorial tag.
    EXPECT_TRUE(manager->tutorialShown);
    frames(1);
    EXPECT_FALSE(popup->isRunning()) << "the popup left with the old scene";
    EXPECT_EQ(manager->getCurrentScene()->getChildByTag(GameManager::kTutorialTag), nullptr);
}

TEST_F(GameManagerTest, RemoveAllPopupSkipsClosingAndCallbacks) {
    openScene(SCENE_EPISODE);
    int callbacks = 0;
    // One of the three is still dropping in when everything is removed, so the unfinished opening
    // is covered too.
    for (int i = 0; i < 3; ++i)
        show(i == 1 ? TWEEN_DROP : TWEEN_NONE)->closeCallback = [&](Result) { ++callbacks; };
    manager->showProgress(false);
    manager->showTutorial(loom::Node::create());
    manager->removeAllPopup();
    // Gives a closing or an animation that should not have started enough time to run its
    // callback.
    frames(30);
    EXPECT_TRUE(manager->getPopupTags().empty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(closedTags.empty());
    loom::Scene* scene = manager->getCurrentScene();
    EXPECT_NE(scene->getChildByTag(GameManager::kProgressTag), nullptr);
    EXPECT_NE(scene->getChildByTag(GameManager::kTutorialTag), nullptr);
    // The main layer, the loading overlay and the tutorial remain; only the three popups have
    // left.
    EXPECT_EQ(scene->getChildrenCount(), 3u);
}

TEST_F(GameManagerTest, OneLoadingOverlayAtTagZero) {
    openScene(SCENE_EPISODE);
    loom::Scene* scene = manager->getCurrentScene();
    manager->hideProgress();  // none shown: nothing
    manager->showProgress(true);
    // A second request while an overlay is up changes nothing, so the automatic hiding asked for
    // first stays in force.
    manager->showProgress(false);
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    auto* overlay = scene->getChildByTag<ProgressPopup>(GameManager::kProgressTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), GameManager::kTopOrder);
    EXPECT_TRUE(overlay->isAutoHide()) << "the first request keeps its overlay";
    EXPECT_TRUE(overlay->isPopupReady());
    EXPECT_TRUE(manager->getPopupTags().empty()) << "the overlay is never recorded";
    manager->hideProgress();
    EXPECT_EQ(scene->getChildByTag(GameManager::kProgressTag), nullptr);
}

// The overlay has no entry in the popup list, so the back key finds nothing to close and the map
// does its own back action.
TEST_F(GameManagerTest, OverlaySwallowsTouchesButNotTheBackKey) {
    openScene(SCENE_EPISODE);
    manager->showProgress(false);
    pressBack();
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
}

// Showing and removing keep the node and tutorialShown in step, and removing without a tutorial
// does nothing.
TEST_F(GameManagerTest, TutorialOverlayAtTagAndOrder5000) {
    openScene(SCENE_STAGE);
    loom::Scene* scene = manager->getCurrentScene();
    manager->removeTutorial();  // none shown: nothing
    loom::Node* tutorial = loom::Node::create();
    manager->showTutorial(tutorial);
    EXPECT_TRUE(manager->tutorialShown);
    EXPECT_EQ(scene->getChildByTag(5000), tutorial);
    EXPECT_EQ(tutorial->getLocalZOrder(), 5000);
    manager->removeTutorial();
    EXPECT_FALSE(manager->tutorialShown);
    EXPECT_EQ(scene->getChildByTag(5000), nullptr);
}

// The back key on each scene with nothing open, through the scene's main layer.
TEST_F(GameManagerTest, BackKeyOnEachSceneWithoutPopups) {
    // With a request queued the key does nothing on any of these scenes. Without one, the stage
    // opens its quit card, the map returns to the login, login and jigsaw ask through a notice,
    // and the splash ignores the key.
    struct SceneCase {
        SceneType scene;
        bool queued;
        SceneType sceneAfter;
        std::vector<std::string> recordedAfter;
        int noticeKind;  // of the recorded notice, 0 when none
    };
    const SceneCase cases[] = {
        {SCENE_LOGIN, false, SCENE_LOGIN, {"1000 10000 NoticePopup"}, POPUP_EXIT},
        {SCENE_EPISODE, false, SCENE_LOGIN, {}, 0},
        {SCENE_STAGE, false, SCENE_STAGE, {"1000 10000 StageQuit"}, 0},
        {SCENE_PUZZLE, false, SCENE_PUZZLE, {"1000 10000 NoticePopup"}, POPUP_PUZZLE_QUIT},
        {SCENE_SPLASH, false, SCENE_SPLASH, {}, 0},
        {SCENE_LOGIN, true, SCENE_LOGIN, {}, 0},
        {SCENE_EPISODE, true, SCENE_EPISODE, {}, 0},
        {SCENE_STAGE, true, SCENE_STAGE, {}, 0},
        {SCENE_PUZZLE, true, SCENE_PUZZLE, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + (c.queued ? " with a request queued" : ""));
        // Resetting starts each case with a new manager whose tags begin at 1000 again, as the
        // expected lines require. The member has to be fetched anew because the old manager is
        // gone.
        loom::Director::reset();
        manager = GameManager::getInstance();
        openScene(c.scene);
        if (c.queued) queueRequest();
        pressBack();
        // Going from the map to the login swaps the running scene only in the next frame; the
        // comparison below would fail without it.
        frames(1);
        EXPECT_EQ(manager->getCurrentSceneType(), c.sceneAfter);
        EXPECT_EQ(runningScene(), manager->getCurrentScene());
        EXPECT_EQ(recorded(), c.recordedAfter);
        if (c.noticeKind) {
            auto* notice = manager->getCurrentScene()->getChildByTag<NoticePopup>(1000);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getPopupType(), c.noticeKind);
        }
        // Keeps the queued request of one case from blocking the key in the next.
        NetworkHandler::getInstance()->queue.clear();
    }
}

// A dropping popup needs 30 frames to open, and at 29 the key is still refused. A refused press is
// swallowed rather than handed on to the map.
TEST_F(GameManagerTest, BackKeyWithAPopupOpen) {
    struct PopupCase {
        const char* name;
        int framesOpen;
        bool backClosable;
        bool queued;
        bool closes;
    };
    const PopupCase cases[] = {
        {"opened", 30, true, false, true},
        {"still opening", 29, true, false, false},
        {"not closable by the key", 30, false, false, false},
        {"request queued", 30, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loom::Director::reset();
        manager = GameManager::getInstance();
        openScene(SCENE_EPISODE);
        ProbePopup* popup = show(TWEEN_DROP);
        if (!c.backClosable) popup->forbidBackKey();
        frames(c.framesOpen);
        if (c.queued) queueRequest();
        pressBack();
        EXPECT_EQ(popup->isClosing(), c.closes);
        EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE) << "the map stays while a popup is open";
        NetworkHandler::getInstance()->queue.clear();
    }
}

TEST_F(GameManagerTest, BackKeyInTheStageGoesToTheQuitCardThenClosesIt) {
    openScene(SCENE_STAGE);
    pressBack();
    auto* quit = manager->getCurrentScene()->getChildByTag<StageQuit>(1000);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), 10000);
    pressBack();  // still dropping in
    EXPECT_FALSE(quit->isClosing());
    // A second press must neither close the falling card nor put another one on top of it.
    EXPECT_EQ(manager->getPopupTags(), std::vector<int>{1000});
    frames(30);
    pressBack();
    EXPECT_TRUE(quit->isClosing());
    // The record goes as soon as closing begins, while the node stays for the closing animation
    // and is gone 9 frames later.
    EXPECT_TRUE(manager->getPopupTags().empty());
    frames(9);
    EXPECT_EQ(manager->getCurrentScene()->getChildByTag(1000), nullptr);
    pressBack();
    EXPECT_EQ(manager->getPopupTags(), std::vector<int>{1001}) << "a new quit card";
}

// Sends another key along the same input path, to show that the handler looks at the key code.
TEST_F(GameManagerTest, OtherKeysDoNothing) {
    openScene(SCENE_EPISODE);
    loom::Director::getInstance()->getTouchInput()->keyReleased(loom::KeyCode::Menu);
    frames(1);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_EPISODE);
}

TEST_F(GameManagerTest, LostConnectionShowsItsNotice) {
    struct LostCase {
        const char* event;
        int kind;
    };
    const LostCase cases[] = {{"lost_connect", POPUP_LOST_CONNECT},
                              {"lost_connect_retry", POPUP_LOST_INTERNET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        openScene(SCENE_EPISODE);
        dispatcher()->dispatchCustomEvent(c.event);
        // The tag is read from the list because only the first notice gets 1000; the scene opened
        // for the second case drops the earlier record but the count goes on.
        const std::vector<int> tags = manager->getPopupTags();
        ASSERT_EQ(tags.size(), 1u);
        auto* notice = manager->getCurrentScene()->getChildByTag<NoticePopup>(tags[0]);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getPopupType(), c.kind);
        EXPECT_EQ(notice->getLocalZOrder(), GameManager::kPopupOrder);
        // The notice is shown without anyone waiting for its result.
        EXPECT_FALSE(notice->closeCallback);
    }
}

TEST_F(GameManagerTest, CloseEventForgetsOnlyAClosingPopup) {
    openScene(SCENE_EPISODE);
    ProbePopup* open = show(TWEEN_NONE);
    // The event carries the address of the tag, so it needs a variable that lives through the
    // dispatch.
    int tag = open->getTag();
    dispatcher()->dispatchCustomEvent("close_popup", &tag);
    int none = 0;
    dispatcher()->dispatchCustomEvent("close_popup", &none);
    // An event without data must be ignored, not read through a null pointer.
    dispatcher()->dispatchCustomEvent("close_popup", nullptr);
    EXPECT_EQ(manager->getPopupTags(), std::vector<int>{tag}) << "the popup is still open";
    // Closing the popup properly ends its record; the same event sent by hand for an open popup
    // did not.
    open->onClose();
    EXPECT_TRUE(manager->getPopupTags().empty());
}

// The end of the game shows in the director after one more frame of the main loop.
TEST_F(GameManagerTest, EndGameStopsTheMainLoop) {
    openScene(SCENE_LOGIN);
    manager->endGame();
    frames(1);
    EXPECT_TRUE(loom::Director::getInstance()->isEnded());
}

}  // namespace

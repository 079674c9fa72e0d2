/*
 * Follows popups from opening to removal by stepping frames and comparing position, opacity, flags
 * and logged events with fixed values. ProbePopup exposes what the tests need to see, while the
 * manager shows the popups and keeps the list of their tags. Two durations run through the tests:
 * a sliding popup needs 30 frames to become ready, and a closing one leaves the scene on the ninth
 * frame. Later tests cover fitting, resizing, touch handling and popups that vanish in the middle
 * of closing.
 */
#include <gtest/gtest.h>

#include "PopupTestSupport.h"
#include "engine/nodes/ColorLayer.h"

namespace {

class BasePopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The splash scene's back key does nothing, so only popups take it here.
        openScene(SCENE_SPLASH);
    }
};

// The window is 640 x 1100, so the content rests at (320, 550 - offset).
TEST_F(BasePopupTest, OpeningSlidesInAndIsReadyWhenItEnds) {
    struct Checkpoint {
        // Counted from the moment the popup is shown and listed in rising order, because the loop
        // below steps only the difference between two checkpoints.
        int frame;
        float y;
        bool ready;
    };
    struct OpenCase {
        const char* name;
        TweenType tween;
        int offset;
        std::vector<Checkpoint> checkpoints;
    };
    // The drop starts one window height above its rest, at 550 + 1100 = 1650, passes it by 10,
    // comes back 5 too far and settles. Frame 29 is five sixths of the last 6-frame stretch: 555 -
    // 5 * 5 / 6 = 550.8333. The rise mirrors this around 530, but its start at -550 does not
    // include the offset of 20.
    const OpenCase cases[] = {
        {"drop falls past, bounces, settles",
         TWEEN_DROP,
         0,
         {{0, 1650, false},
          {15, 540, false},
          {24, 555, false},
          {29, 550.8333f, false},
          {30, 550, true},
          {40, 550, true}}},
        {"rise comes up past, bounces, settles",
         TWEEN_RISE,
         20,
         {{0, -550, false}, {15, 540, false}, {24, 525, false}, {29, 529.1667f, false}, {30, 530, true}}},
        {"in place is ready at once", TWEEN_NONE, 60, {{0, 490, true}, {1, 490, true}}},
        {"any other kind stays in place", static_cast<TweenType>(3), 0, {{0, 550, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePopup::Setup setup;
        setup.tween = c.tween;
        setup.offset = c.offset;
        loom::RefPtr<ProbePopup> popup = ProbePopup::create(setup);
        manager->showPopup(popup.get(), true);
        int frame = 0;
        for (const auto& point : c.checkpoints) {
            frames(point.frame - frame);
            frame = point.frame;
            SCOPED_TRACE(point.frame);
            EXPECT_FLOAT_EQ(popup->getContent()->getPositionX(), 320);
            EXPECT_NEAR(popup->getContent()->getPositionY(), point.y, 0.01);
            EXPECT_EQ(popup->isPopupReady(), point.ready);
            // The opening hook runs once, together with the ready flag; the checkpoint at frame 40
            // shows that it does not run again.
            EXPECT_EQ(popup->inits, point.ready ? 1 : 0);
        }
        manager->removeAllPopup();
    }
}

TEST_F(BasePopupTest, ClosingAnnouncesSlidesOutCallsBackAndLeaves) {
    struct CloseCase {
        const char* name;
        TweenType tween;
        float endY;
        uint8_t endOpacity;
    };
    // Each slide carries on in the direction it came from, one window height past the centre: 550
    // - 1100 = -550 for the drop and 550 + 1100 = 1650 for the rise. With TWEEN_NONE nothing moves
    // or fades, yet the callback still waits just as long.
    const CloseCase cases[] = {
        {"drop falls away and fades", TWEEN_DROP, -550, 0},
        {"rise leaves upwards and fades", TWEEN_RISE, 1650, 0},
        {"in place waits", TWEEN_NONE, 550, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The RefPtr keeps the popup alive after it has left the scene, so the checks after the
        // slide can still read it.
        loom::RefPtr<ProbePopup> popup = ProbePopup::create(c.tween, &log);
        loom::Node* art = loom::Node::create();
        popup->addContent(art, 10, 10, 0);
        popup->result.stage = 12;
        popup->result.text = "done";
        Result received;
        bool attachedAtCallback = false;
        popup->closeCallback = [&](Result result) {
            received = result;
            attachedAtCallback = popup->getParent() != nullptr;
            log.push_back("callback");
        };
        manager->showPopup(popup.get(), true);
        const int tag = popup->getTag();
        frames(30);
        // Drops whatever the opening logged, so the comparisons below can demand the exact list of
        // events.
        log.clear();

        // The announcement and the removal from the manager's tag list happen within this call,
        // while the node itself stays on the scene for the slide.
        popup->onClose();
        EXPECT_EQ(log, (std::vector<std::string>{"close_popup"}));
        EXPECT_EQ(closedTags.back(), tag);
        EXPECT_TRUE(manager->getPopupTags().empty());
        frames(8);
        EXPECT_EQ(log.size(), 1u) << "the callback waits for the slide";
        EXPECT_EQ(popup->getParent(), runningScene());
        // The ninth frame ends the slide. The callback runs first, with the popup still attached,
        // and only then is the popup removed.
        frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"close_popup", "callback"}));
        EXPECT_TRUE(attachedAtCallback);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_NEAR(popup->getContent()->getPositionY(), c.endY, 0.01);
        EXPECT_EQ(popup->getContent()->getDisplayedOpacity(), c.endOpacity);
        EXPECT_EQ(art->getDisplayedOpacity(), c.endOpacity) << "the art fades with the content";
        EXPECT_EQ(received.stage, 12);
        EXPECT_EQ(received.text, "done");
        EXPECT_EQ(dispatcher()->countListenersForTarget(popup.get()), 0u);
    }
}

TEST_F(BasePopupTest, InitClearsTheResultAndTheCallbackMayBeEmpty) {
    loom::RefPtr<ProbePopup> popup = ProbePopup::create(TWEEN_NONE, &log);
    EXPECT_EQ(popup->result.stage, 0);
    EXPECT_EQ(popup->result.step, 0);
    EXPECT_EQ(popup->result.wandCount, 0);
    EXPECT_FALSE(popup->result.confirmed);
    EXPECT_EQ(popup->result.text, "");
    EXPECT_TRUE(popup->isBackClosable());
    EXPECT_FALSE(popup->isPopupReady());
    manager->showPopup(popup.get(), true);
    // No closeCallback was set, and the popup must still finish closing and leave the scene.
    popup->onClose();
    frames(9);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(BasePopupTest, DimCoversTheScreenAtTheGivenOpacity) {
    struct DimCase {
        float opacity;
        uint8_t alpha;
    };
    // The alpha is the opacity times 255 without its fraction, so 0.75 gives 191.25 and then 191.
    // Values outside 0 to 1 are clamped: -1 gives 0 and 3 gives 255.
    const DimCase cases[] = {{0.4f, 102}, {0.0f, 0}, {1.0f, 255}, {0.75f, 191}, {-1.0f, 0}, {3.0f, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        loom::RefPtr<ProbePopup> popup = new ProbePopup();
        ASSERT_TRUE(popup->init(0, false, TWEEN_NONE, c.opacity, false));
        // Gives back the reference that came with new; the RefPtr holds its own and keeps the
        // popup alive.
        popup->release();
        loom::ColorLayer* dim = popup->getDimLayer();
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getTag(), BasePopup::kDimTag);
        EXPECT_EQ(popup->getChildByTag(BasePopup::kDimTag), dim);
        EXPECT_EQ(dim->getRgba(), loom::Rgba8(0, 0, 0, c.alpha));
        EXPECT_EQ(dim->getContentSize(), loom::Size2(640, 1100));
    }
}

// A second close from a timer, the back key or a button is ignored, whatever comes first.
TEST_F(BasePopupTest, OnlyTheFirstCloseCounts) {
    struct SecondClose {
        const char* name;
        // 30 lets the opening finish, which a back key as first close needs, since the key does
        // not close a popup that is not ready. 10 lands in the middle of the opening, where only a
        // direct call closes.
        int framesBeforeFirst;
        std::function<void(ProbePopup*)> first;
        std::function<void(ProbePopup*)> second;
    };
    const auto direct = [](ProbePopup* popup) { popup->onClose(); };
    // The key goes through the normal dispatch and not to the given popup. With the popup already
    // closing, a second press falls to the splash scene, which ignores it.
    const auto backKey = [](ProbePopup*) { PopupTest::pressBack(); };
    const auto timer = [](ProbePopup* popup) {
        // In the case that starts with the back key this is scheduled after closing has begun, so
        // onClose has not cancelled it and the timer really makes a second close.
        popup->scheduleOnce([popup](float) { popup->onClose(); }, 0.05f, "auto_close");
        PopupTest::frames(4);
    };
    const SecondClose cases[] = {
        {"twice in a row", 30, direct, direct},
        {"back key then timer", 30, backKey, timer},
        {"timer then back key", 30, timer, backKey},
        {"button during the opening then back key", 10, direct, backKey},
        {"back key twice", 30, backKey, backKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        int callbacks = 0;
        ProbePopup* popup = show(TWEEN_DROP);
        popup->closeCallback = [&callbacks](Result) { ++callbacks; };
        frames(c.framesBeforeFirst);
        c.first(popup);
        c.second(popup);
        // Well past the nine frames of a close, so a second callback would have shown up by now.
        frames(20);
        EXPECT_EQ(std::count(log.begin(), log.end(), "close_popup"), 1);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(runningScene()->getChildrenCount(), 1u) << "only the scene's main layer is left";
    }
}

TEST_F(BasePopupTest, ClosingStopsThePopupsOwnActionsAndSchedules) {
    ProbePopup* popup = show(TWEEN_DROP);
    int ticks = 0;
    // An interval of 0 ticks on every frame, so even one frame that slipped through after the
    // close would raise the count.
    popup->schedule([&ticks](float) { ++ticks; }, 0, "countdown");
    popup->runAction(loom::RepeatForever::create(loom::RotateBy::create(1, 90)));
    frames(10);
    ASSERT_GT(ticks, 0);
    const int ticksAtClose = ticks;
    popup->onClose();
    EXPECT_FALSE(popup->isScheduled("countdown"));
    // The two waits add up to 6 frames, fewer than the nine after which the popup is removed, so
    // the plain pointer may still be read.
    frames(3);
    EXPECT_EQ(ticks, ticksAtClose);
    const float angle = popup->getRotation();
    frames(3);
    EXPECT_EQ(popup->getRotation(), angle);
    EXPECT_EQ(popup->inits, 0) << "a popup closed while opening never finishes opening";
}

// The subclass's onInit does not call the base, yet the popup is ready and the back key closes it.
TEST_F(BasePopupTest, ReadyIsSetBeforeTheSubclassOpeningHook) {
    const TweenType tweens[] = {TWEEN_NONE, TWEEN_DROP, TWEEN_RISE};
    for (TweenType tween : tweens) {
        SCOPED_TRACE(tween);
        log.clear();
        loom::RefPtr<ProbePopup> popup = show(tween);
        frames(30);
        EXPECT_EQ(popup->inits, 1);
        // The probe notes the ready state from inside its own hook, which shows that the flag is
        // set before the hook and does not depend on it.
        EXPECT_TRUE(popup->readyAtInit);
        pressBack();
        EXPECT_TRUE(popup->isClosing());
        frames(9);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(BasePopupTest, TapsAreSwallowedAndCloseOnlyWhenAsked) {
    struct TapCase {
        const char* name;
        bool closeOnTouch;
        loom::Vec2 where;
        bool closes;
    };
    // Position does not matter: the whole screen belongs to the popup. closeOnTouch only decides
    // whether a swallowed tap also closes it.
    const TapCase cases[] = {
        {"tap on the art closes", true, {320, 550}, true},
        {"tap outside the art closes too", true, {20, 30}, true},
        {"tap without close on touch is only swallowed", false, {320, 550}, false},
        {"tap at the far corner without close on touch", false, {630, 1090}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int behind = 0;
        loom::RefPtr<loom::TouchOneListener> below = loom::TouchOneListener::create();
        below->onTouchBegan = [&behind](loom::Touch*, loom::Event*) {
            ++behind;
            return true;
        };
        // Attached to the scene's main layer, which lies below the popup, so a count above 0 means
        // that the touch got through.
        dispatcher()->addListenerWithSceneGraphPriority(below.get(), runningScene()->getChildByTag(10));
        ProbePopup::Setup setup;
        setup.closeOnTouch = c.closeOnTouch;
        loom::RefPtr<ProbePopup> popup = ProbePopup::create(setup, &log);
        popup->addContent(loom::Sprite::create(), 0, 0, 0);
        manager->showPopup(popup.get(), true);
        loom::Director::getInstance()->getTouchInput()->tap(c.where);
        EXPECT_EQ(behind, 0) << "nothing below the popup hears the touch";
        EXPECT_EQ(popup->isClosing(), c.closes);
        manager->removeAllPopup();
        // The main layer stays for the next case, so a listener left on it would still be there
        // then.
        dispatcher()->removeListener(below.get());
    }
}

TEST_F(BasePopupTest, FitShrinksTheArtOnSmallScreens) {
    struct FitCase {
        const char* name;
        int screenWidth, screenHeight;
        loom::Size2 popupSize;
        int offset;
        bool fit;
        float scale;
        int offsetAfter;
    };
    // The art must fit the screen less 50 in width, and less 50 and the offset in height; the
    // smaller ratio wins and is capped at 1. In the third row width gives 590 / 640 = 0.92 and
    // height (1100 - 50 - 50) / 1100 = 0.91, so the scale is 0.91 and the offset 50 becomes 45.45,
    // cut to 45.
    const FitCase cases[] = {
        {"portrait full-screen art", 640, 1137, {640, 1137}, 0, true, 590.0f / 640, 0},
        {"landscape full-screen art", 1137, 640, {1137, 640}, 0, true, 590.0f / 640, 0},
        {"offset shrinks with the art", 640, 1100, {640, 1100}, 50, true, 1000.0f / 1100, 45},
        {"fitting not asked", 640, 1137, {640, 1137}, 50, false, 1, 50},
        {"art that fits is not enlarged", 640, 1100, {400, 300}, 60, true, 1, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->setContentSize(c.screenWidth, c.screenHeight);
        ProbePopup::Setup setup;
        setup.fit = c.fit;
        setup.offset = c.offset;
        setup.size = c.popupSize;
        loom::RefPtr<ProbePopup> popup = ProbePopup::create(setup);
        manager->showPopup(popup.get(), true);
        EXPECT_FLOAT_EQ(popup->getContent()->getScale(), c.scale);
        EXPECT_EQ(popup->getContentOffsetY(), c.offsetAfter);
        // The centre stays at 550 even for the 1137 x 640 row: setting the config size before
        // opening changes the fit, not the resting place.
        EXPECT_FLOAT_EQ(popup->getContent()->getPositionY(), 550.0f - c.offsetAfter);
        manager->removeAllPopup();
    }
}

// The art moves to the new centre with the offset it had, then shrinks to the new screen; the
// shrunk offset places it at the next resize.
TEST_F(BasePopupTest, ResizeFollowsTheNewScreen) {
    struct Resize {
        int width, height;
        float y;
        float scale;
        int offsetAfter;
    };
    struct ResizeCase {
        const char* name;
        bool fit;
        std::vector<Resize> resizes;
    };
    // The first resize places the art with offset 40, then scales it to (640 - 50 - 40) / 900 =
    // 550 / 900 and cuts the offset to 24. Repeating the same size starts from 24, giving 566 /
    // 900 and 15. Back at 640 x 1100 the full-size art would fit, so scale and offset stay as they
    // were.
    const ResizeCase cases[] = {
        {"fitted art",
         true,
         {{1137, 640, 320.0f - 40, 550.0f / 900, 24},
          {1137, 640, 320.0f - 24, 566.0f / 900, 15},
          {640, 1100, 550.0f - 15, 566.0f / 900, 15}}},
        {"art left as it is", false, {{1137, 640, 320.0f - 40, 1, 40}, {640, 1100, 550.0f - 40, 1, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->setContentSize(640, 1100);
        ProbePopup::Setup setup;
        setup.fit = c.fit;
        setup.offset = 40;
        setup.size = {500, 900};
        ProbePopup* popup = ProbePopup::create(setup);
        manager->showPopup(popup, true);
        ASSERT_FLOAT_EQ(popup->getContent()->getScale(), 1);
        for (const auto& r : c.resizes) {
            SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
            config->setContentSize(r.width, r.height);
            // The new size has to be in the config before this event goes out, because the popup
            // takes its measurements while handling it.
            dispatcher()->dispatchCustomEvent("update_resize");
            EXPECT_EQ(popup->getDimLayer()->getContentSize(), loom::Size2(r.width, r.height));
            EXPECT_FLOAT_EQ(popup->getContent()->getPositionX(), r.width / 2.0f);
            EXPECT_FLOAT_EQ(popup->getContent()->getPositionY(), r.y);
            EXPECT_FLOAT_EQ(popup->getContent()->getScale(), r.scale);
            EXPECT_EQ(popup->getContentOffsetY(), r.offsetAfter);
        }
        manager->removeAllPopup();
    }
}

TEST_F(BasePopupTest, ContentHelpersActOnlyOnWhatExists) {
    ProbePopup* popup = show(TWEEN_NONE);
    loom::Sprite* picture = loom::Sprite::create();
    picture->setContentSize(50, 20);
    picture->setTag(7);
    popup->addContent(picture, 12, -30, 3);
    EXPECT_EQ(picture->getParent(), popup->getContent());
    EXPECT_EQ(picture->getPosition(), loom::Vec2(12, -30));
    EXPECT_EQ(picture->getLocalZOrder(), 3);

    loom::Node* holder = loom::Node::create();
    popup->addContent(holder, 0, 0, 0);
    loom::Node* inner = loom::Node::create();
    // This overload names the parent, so the position is relative to the holder and not to the
    // popup's content.
    popup->addContent(inner, 5, 6, holder, 2);
    EXPECT_EQ(inner->getParent(), holder);
    EXPECT_EQ(inner->getPosition(), loom::Vec2(5, 6));
    popup->addContent(loom::Node::create(), 1, 1, nullptr, 0);  // no parent: nothing

    popup->repositionTag(7, -4, 8);
    EXPECT_EQ(picture->getPosition(), loom::Vec2(-4, 8));
    // Resizing sets the scale and not the content size: 100 / 50 = 2 across and 60 / 20 = 3 down,
    // so the two axes may differ.
    popup->resizeTag(7, 100, 60);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 3);
    popup->visibleTag(7, false);
    EXPECT_FALSE(picture->isVisible());
    popup->visibleTag(7, true);
    EXPECT_TRUE(picture->isVisible());

    // No child has tag 99, so the three helpers must neither create a node nor touch the one with
    // tag 7.
    const auto childrenBefore = popup->getContent()->getChildrenCount();
    popup->repositionTag(99, 1, 1);
    popup->resizeTag(99, 1, 1);
    popup->visibleTag(99, false);
    EXPECT_EQ(popup->getContent()->getChildrenCount(), childrenBefore);
    EXPECT_EQ(picture->getPosition(), loom::Vec2(-4, 8));
}

TEST_F(BasePopupTest, RemovalAndDestructionDropTheListenersOfThePopupAndItsArt) {
    struct EndCase {
        const char* name;
        bool shown;
    };
    const EndCase cases[] = {{"removed from the scene", true}, {"destroyed without being shown", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loom::RefPtr<ProbePopup> popup = ProbePopup::create(TWEEN_NONE);
        // Held separately so that the button outlives the popup. Its listener must then go because
        // the popup ended, not because the button was destroyed.
        loom::RefPtr<loom::Node> button = loom::Node::create();
        popup->addContent(button.get(), 0, 0, 0);
        loom::RefPtr<loom::TouchOneListener> buttonListener = loom::TouchOneListener::create();
        dispatcher()->addListenerWithSceneGraphPriority(buttonListener.get(), button.get());
        if (c.shown) {
            manager->showPopup(popup.get(), true);
            EXPECT_EQ(dispatcher()->countListenersForTarget(popup.get()), 2u) << "touch and resize";
            manager->removeAllPopup();
            EXPECT_EQ(dispatcher()->countListenersForTarget(popup.get()), 0u);
        }
        // Drops the test's own reference; for the popup that was never shown, this is what
        // destroys it.
        popup = nullptr;
        frames(1);
        EXPECT_FALSE(buttonListener->isRegistered());
    }
}

// A close callback must never reach a popup that is gone.
TEST_F(BasePopupTest, ClosingCancelledWithThePopup) {
    struct GoneCase {
        const char* name;
        std::function<void(GameManager*)> takeAway;
    };
    const GoneCase cases[] = {
        {"scene change", [](GameManager* m) { m->changeScene(SCENE_LOGIN); }},
        {"taken off the scene",
         [](GameManager* m) {
             // The loop runs over a copy of the child list, because removeFromParent changes the
             // original. Tags from 1000 upwards pick out the popups and leave the scene's main
             // layer in place.
             loom::Scene* scene = m->getCurrentScene();
             for (loom::Node* child : std::vector<loom::Node*>(scene->getChildren()))
                 if (child->getTag() >= 1000) child->removeFromParent();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened afresh for each case, since the first one leaves the sign-in scene behind, and so
        // that changing to SCENE_LOGIN is a real change.
        openScene(SCENE_EPISODE);
        int callbacks = 0;
        {
            ProbePopup* popup = show(TWEEN_DROP);
            popup->closeCallback = [&callbacks](Result) { ++callbacks; };
            frames(30);
            popup->onClose();
            // Two of the nine closing frames pass, so the popup is taken away while its callback
            // is still pending. The plain pointer ends with this block because the popup may be
            // gone afterwards.
            frames(2);
            c.takeAway(manager);
        }
        frames(30);
        EXPECT_EQ(callbacks, 0);
    }
}

TEST_F(BasePopupTest, CallbackMayOpenTheNextPopupOrChangeTheScene) {
    ProbePopup* first = show(TWEEN_NONE);
    loom::RefPtr<ProbePopup> second;
    // The callback runs while the first popup is still attached, so showing another popup must
    // work from inside the closing of the first.
    first->closeCallback = [this, &second](Result) {
        second = ProbePopup::create(TWEEN_NONE, &log);
        manager->showPopup(second.get(), true);
    };
    first->onClose();
    frames(9);
    // The first popup gave up its tag when closing began, so only the second one is listed.
    EXPECT_EQ(manager->getPopupTags(), std::vector<int>{second->getTag()});

    // Here the callback replaces the scene that holds the closing popup, so the rest of the close
    // must cope with that scene going away.
    second->closeCallback = [this](Result) { manager->changeScene(SCENE_LOGIN); };
    second->onClose();
    frames(10);
    EXPECT_EQ(manager->getCurrentSceneType(), SCENE_LOGIN);
    EXPECT_EQ(runningScene(), manager->getCurrentScene());
}

}  // namespace

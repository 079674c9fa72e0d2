/*
 * Checks the loading overlay that GameManager puts over the current scene: its look, its cycling
 * dots, its automatic hiding, its blocking of touches and its end with the scene. Time passes only
 * as the tests run frames, so the timings are counted in steps of 1/60 s. The overlay is found by
 * its tag on the current scene, which is why the fixture opens one first.
 */
#include <gtest/gtest.h>

#include "NoticeTestSupport.h"
#include "core/ProgressPopup.h"
#include "foundation/SpriteButton.h"

namespace {

class ProgressPopupTest : public NoticeTest {
protected:
    void SetUp() override {
        // Runs first because openScene needs the manager it sets up.
        NoticeTest::SetUp();
        openScene(SCENE_EPISODE);
    }

    // Gives null when no overlay is on the scene, which the tests use to tell that it has gone.
    ProgressPopup* overlay() const {
        return manager->getCurrentScene()->getChildByTag<ProgressPopup>(GameManager::kProgressTag);
    }
    // The texts the overlay showed frame by frame, each change once.
    std::vector<std::string> textsOver(int frameCount) const {
        // Needs an overlay at the start; if it goes away later, that is recorded as "<gone>".
        std::vector<std::string> texts{textOf(overlay()->getLoadingText())};
        for (int i = 0; i < frameCount; ++i) {
            frames(1);
            const std::string now = overlay() ? textOf(overlay()->getLoadingText()) : "<gone>";
            if (now != texts.back()) texts.push_back(now);
        }
        return texts;
    }
    // Advances the caller's clock along with the frames, so calls with growing times add up. The
    // half frame of tolerance keeps rounding in the summed 1/60 steps from causing an extra frame.
    static void waitUntil(double& clock, double seconds) {
        while (clock + kFrame / 2 < seconds) {
            frames(1);
            clock += kFrame;
        }
    }
};

TEST_F(ProgressPopupTest, MarbleAndTextAboveTheScene) {
    manager->showProgress(false);
    ProgressPopup* shown = overlay();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 10000);
    EXPECT_TRUE(shown->isPopupReady()) << "it does not slide in";
    EXPECT_EQ(shown->getDimLayer()->getOpacity(), 102);
    EXPECT_EQ(shown->getContent()->getPosition(), loom::Vec2(320, 550));
    const auto& art = shown->getContent()->getChildren();
    // Stops the test on a wrong count, since the children are indexed below in drawing order.
    ASSERT_EQ(art.size(), 3u);
    EXPECT_EQ(pictureOf(art[0]), "images/loading/img_marble.png");
    EXPECT_EQ(art[0]->getPosition(), loom::Vec2(0, 68));
    EXPECT_EQ(pictureOf(art[1]), "images/loading/img_marble_deco.png");
    EXPECT_EQ(art[1]->getPosition(), loom::Vec2(0, 68));
    TextBox* text = shown->getLoadingText();
    ASSERT_EQ(art[2], text);
    EXPECT_EQ(text->getPosition(), loom::Vec2(0, -84));
    EXPECT_EQ(text->getBoxWidth(), 400);
    EXPECT_EQ(text->getBoxHeight(), 70);
    EXPECT_EQ(text->getTextSize(), 50);
}

// "Loading..." is 10 bytes: 8, 9, 10, 8, ... of them every 0.2 s.
TEST_F(ProgressPopupTest, TextLetsItsDotsComeAndGo) {
    manager->showProgress(false);
    EXPECT_EQ(overlay()->getShownLength(), 8);
    // A step of 0.2 s is 12 frames, so this covers seven changes, eight texts in all; the 6 extra
    // frames keep the end halfway between two steps.
    EXPECT_EQ(textsOver(12 * 7 + 6),
              (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading.", "Loading..",
                                        "Loading...", "Loading.", "Loading.."}));
}

TEST_F(ProgressPopupTest, EveryLanguagesTextCycles) {
    struct LanguageCase {
        const char* code;
        std::vector<std::string> texts;
    };
    // Lengths count bytes, but only the ASCII dots at the end are cut, so multi-byte letters stay
    // whole. The German literals are split after \xA4 because the following d would otherwise be
    // read as part of the hex escape.
    const LanguageCase cases[] = {
        {"de",
         {"L\xC3\xA4"
          "dt.",
          "L\xC3\xA4"
          "dt..",
          "L\xC3\xA4"
          "dt...",
          "L\xC3\xA4"
          "dt."}},
        {"ko",
         {"\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91.", "\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91..",
          "\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91...", "\xEB\xA1\x9C\xEB\x94\xA9 \xEC\xA4\x91."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        loom::Settings::getInstance()->deleteKey("language_code");
        LanguageManager::getInstace()->init(c.code);
        // Removes the overlay of the previous round, so that the next one is created with the new
        // language.
        manager->hideProgress();
        manager->showProgress(false);
        EXPECT_EQ(textsOver(12 * 3 + 6), c.texts);
    }
}

// The queue is checked about every five seconds. If it turns quiet at 7 s, the check at 5 s still
// finds it busy and the one at 10 s hides the overlay, so it is there at 9.9 and gone by 10.5. The
// allowance grows a little with each further check.
TEST_F(ProgressPopupTest, AutoHideWaitsForAQuietQueue) {
    struct HideCase {
        const char* name;
        bool autoHide;
        bool requestQueued;  // else a sign-in on its way with nothing queued
        double quietFrom;    // seconds; 0 for a quiet queue throughout
        double stillThereAt;
        double goneBy;  // 0 when it stays
    };
    const HideCase cases[] = {
        {"quiet queue: gone at the first check", true, true, 0, 4.9, 5.3},
        {"busy at the first check: gone at the second", true, true, 7, 9.9, 10.5},
        {"busy through two checks", true, true, 10.7, 14.9, 15.7},
        {"signing in at the first check", true, false, 7, 9.9, 10.5},
        {"without auto-hide it stays", false, true, 0, 30, 0},
    };
    NetworkHandler* network = NetworkHandler::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->hideProgress();
        if (c.quietFrom > 0 && c.requestQueued) queueRequest();
        // A sign-in under way counts as busy even though the queue is empty.
        if (c.quietFrom > 0 && !c.requestQueued) network->state = NET_WAITING;
        manager->showProgress(c.autoHide);
        double clock = 0;
        if (c.quietFrom > 0) {
            waitUntil(clock, c.quietFrom);
            network->queue.clear();
            network->state = NET_READY;
        }
        waitUntil(clock, c.stillThereAt);
        EXPECT_NE(overlay(), nullptr);
        if (c.goneBy > 0) {
            waitUntil(clock, c.goneBy);
            EXPECT_EQ(overlay(), nullptr);
        }
        // The overlay is not entered among the popup tags, whether it is still showing or already
        // gone.
        EXPECT_TRUE(manager->getPopupTags().empty());
    }
}

TEST_F(ProgressPopupTest, SwallowsTouchesMeantForTheSceneBelow) {
    int clicks = 0;
    auto* picture = loom::Node::create();
    picture->setContentSize({100, 100});
    picture->setAnchorPoint({0.5f, 0.5f});
    SpriteButton* button = SpriteButton::create(picture, true);
    button->onClick = [&](loom::Ref*) { ++clicks; };
    button->setPosition(320, 300);
    manager->getCurrentScene()->getChildByTag(SceneFactory::kMainLayerTag)->addChild(button);
    frames(30);
    // Shows that the button works at all; otherwise the unchanged count under the overlay would
    // prove nothing.
    tapAt({320, 300});
    EXPECT_EQ(clicks, 1);
    frames(30);
    manager->showProgress(true);
    // No frames are run between showing the overlay and this tap, so it has to block touches from
    // the start.
    tapAt({320, 300});
    EXPECT_EQ(clicks, 1);
    manager->hideProgress();
    frames(30);
    tapAt({320, 300});
    EXPECT_EQ(clicks, 2);
}

// The overlay leaves with its scene; the steps of the old one stop with it.
TEST_F(ProgressPopupTest, LeavesWithItsScene) {
    manager->showProgress(true);
    // Holds a reference so the overlay can still be inspected after its scene has let go of it.
    loom::RefPtr<ProgressPopup> old = overlay();
    manager->changeScene(SCENE_STAGE);
    frames(1);
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(overlay(), nullptr);
    const int shown = old->getShownLength();
    // Six seconds also runs past the first auto-hide check, which must not act on the new scene.
    frames(60 * 6);
    EXPECT_EQ(old->getShownLength(), shown);
}

}  // namespace

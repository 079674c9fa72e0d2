/*
 * Runs the pause, quit and keep-going cards through tables of cases and checks what still gets out
 * once the scene, the card or a button's card has gone. The cases in the first four tests begin by
 * changing to the stage scene and running one frame, so a switch or removal left by the previous
 * case does not carry over. The fixture's listeners write the card events into `heard`, which is
 * cleared just before an answer whose events are checked, and the closing frames then run so that
 * late events and callbacks count too. The last test shows nothing: it builds the cards in each
 * language and compares their text boxes with the language tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "OverlayTestSupport.h"
#include "foundation/CommonUtil.h"
#include "stage/OverlayAnswer.h"
#include "stage/StageKeep.h"
#include "stage/StagePause.h"
#include "stage/StageQuit.h"

namespace {

using overlaytest::OverlayTest;

class OverlayAnswerTest : public OverlayTest {};

// An answer given after the game manager moved to another scene (the old one still runs until
// the next frame) reaches nobody.
TEST_F(OverlayAnswerTest, CardsOnASceneThatWasLeftRaiseNothing) {
    // `make` and `answer` belong together: `answer` casts the card down to the concrete type that
    // `make` created, and the static_cast does not check it.
    struct AnswerCase {
        const char* name;
        std::function<BasePopup*()> make;
        std::function<void(BasePopup*)> answer;
    };
    const AnswerCase cases[] = {
        {"pause resume", [] { return StagePause::create(); },
         [](BasePopup* card) { static_cast<StagePause*>(card)->onResumeHandler(); }},
        {"pause quit", [] { return StagePause::create(); },
         [](BasePopup* card) { static_cast<StagePause*>(card)->onQuitHandler(); }},
        {"pause retry", [] { return StagePause::create(); },
         [](BasePopup* card) { static_cast<StagePause*>(card)->onRetryHandler(); }},
        {"pause closed", [] { return StagePause::create(); }, [](BasePopup* card) { card->onClose(); }},
        {"quit resume", [] { return StageQuit::create(); },
         [](BasePopup* card) { static_cast<StageQuit*>(card)->onResumeHandler(); }},
        {"quit quit", [] { return StageQuit::create(); },
         [](BasePopup* card) { static_cast<StageQuit*>(card)->onQuitHandler(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // The fixture's `watched` reference keeps the card alive after the scene is left, so the
        // raw pointer stays good for the answer below.
        BasePopup* card = showOpened(c.make());
        manager->changeScene(SCENE_EPISODE);
        heard.clear();
        c.answer(card);
        // Checked at once and again after 10 frames, about 0.167 s, which outlasts the 0.15 s
        // closing, so an event held back until the card is gone is caught as well. `close_popup`
        // is not counted.
        EXPECT_EQ(count("resume") + count("quit") + count("retry"), 0);
        frames(kCloseFrames);
        EXPECT_EQ(count("resume") + count("quit") + count("retry"), 0);
    }
}

// Another popup's answer switches scenes in the very frame the keep-going card finishes leaving:
// the stage that opened the card is gone, so its callback must not run.
TEST_F(OverlayAnswerTest, KeepGoingResultDoesNotReachASceneThatWasLeft) {
    struct SwitchCase {
        const char* name;
        bool otherSwitchesScene;
        int keepCallbacks;
    };
    // The first row is the control: with no scene switch the callback must run once, so the 0 in
    // the second row is down to the switch.
    const SwitchCase cases[] = {{"the stage stays", false, 1}, {"the map replaces the stage", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        StageKeep* other = showOpened(StageKeep::create(1));
        // `watched` already holds the other card, so this one needs a reference of its own to be
        // used after the scene changes.
        loom::RefPtr<StageKeep> keep = StageKeep::create(2);
        manager->showPopup(keep.get(), true);
        frames(kOpenFrames);
        const bool switches = c.otherSwitchesScene;
        other->closeCallback = [this, switches](Result) {
            if (switches) manager->changeScene(SCENE_EPISODE);
        };
        int keepCallbacks = 0;
        keep->closeCallback = [&keepCallbacks](Result) { ++keepCallbacks; };
        // Both closings start with no frame between them, so they run out together. The other card
        // goes first, so that its callback can switch scenes before this one's is due.
        other->onClose();
        keep->onKeepGoing();
        frames(kCloseFrames);
        EXPECT_EQ(keepCallbacks, c.keepCallbacks);
        EXPECT_EQ(manager->getCurrentSceneType(), c.otherSwitchesScene ? SCENE_EPISODE : SCENE_STAGE);
    }
}

// A scene that takes every popup away while it hears the answer ends the card there: it is
// neither closed a second time nor called back, and nothing touches it after it is freed.
TEST_F(OverlayAnswerTest, ListenerThatTakesTheCardAwayEndsIt) {
    struct TakeCase {
        const char* name;
        std::function<BasePopup*()> make;
        const char* caption;
        const char* event;
    };
    const TakeCase cases[] = {
        {"pause quit", [] { return StagePause::create(); }, "Quit", "quit"},
        {"pause retry", [] { return StagePause::create(); }, "Retry", "retry"},
        {"quit quit", [] { return StageQuit::create(); }, "Quit", "quit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // Shown without `showOpened`, whose `watched` reference would keep the card alive and hide
        // any use of it after it should have been freed.
        BasePopup* card = c.make();
        int callbacks = 0;
        card->closeCallback = [&callbacks](Result) { ++callbacks; };
        manager->showPopup(card, true);
        frames(kOpenFrames);
        SpriteButton* target = button(card, c.caption);
        ASSERT_NE(target, nullptr);
        // Worked out before the listener exists. From the tap on, neither the card nor the button
        // may be touched, because the listener takes them away.
        const loom::Vec2 at = worldCentre(target);
        auto taker = dispatcher()->addCustomListener(
            c.event, [this](loom::CustomEvent*) { manager->removeAllPopup(); });
        heard.clear();
        input()->tap(at);
        // Left in place, the listener from the "pause quit" row would also answer "quit" in the
        // last row.
        dispatcher()->removeListener(taker);
        frames(kCloseFrames);
        // The whole list is compared, so a `close_popup` or a repeated event fails too.
        EXPECT_EQ(heardEvents(), std::vector<std::string>{c.event});
        EXPECT_EQ(callbacks, 0);
        EXPECT_EQ(manager->getCurrentScene()->getChildByTag(1000), nullptr);
    }
}

// A button kept alive after its card was freed answers nothing.
TEST_F(OverlayAnswerTest, ButtonThatOutlivesItsCardDoesNothing) {
    struct KeptCase {
        const char* name;
        std::function<BasePopup*()> make;
        const char* caption;
    };
    const KeptCase cases[] = {
        {"pause resume", [] { return StagePause::create(); }, "Resume"},
        {"quit quit", [] { return StageQuit::create(); }, "Quit"},
        {"keep playing", [] { return StageKeep::create(2); }, "Keep playing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->changeScene(SCENE_STAGE);
        frames(1);
        // Declared outside the block so that the button's reference outlasts the card.
        loom::RefPtr<SpriteButton> kept;
        {
            BasePopup* card = c.make();
            manager->showPopup(card, true);
            frames(kOpenFrames);
            kept = button(card, c.caption);
            manager->removeAllPopup();
            frames(1);  // the card is freed here
        }
        ASSERT_TRUE(kept);
        kept->removeFromParent();
        // On the running scene again, the button cannot be silent merely because it is off the
        // scene.
        manager->getCurrentScene()->addChild(kept.get(), 20000);
        heard.clear();
        kept->touchEvent();  // a click as the button takes it
        frames(kCloseFrames);
        EXPECT_EQ(heardEvents(), std::vector<std::string>{});
        CommonUtil::safeRemoveChild(kept.get(), true);
    }
}

// Every text the three cards show comes from the language's own file.
TEST_F(OverlayAnswerTest, CardsSpeakEveryLanguage) {
    const char* const codes[] = {"en", "de", "fr", "es", "pt", "ko", "ja", "zh"};
    const std::vector<std::string> keys = {
        "popup_title_pause",
        "popup_msg_pause",
        "common_button_resume",
        "common_button_quit",
        "common_button_retry",
        "popup_title_quit",
        "popup_msg_quit",
        "popup_title_keep_going",
        "popup_msg_giveup",
        "popup_msg_keep_going",
        "common_button_keep_playing",
    };
    LanguageManager* language = LanguageManager::getInstace();
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        language->changeLanguage(code);
        // Looking in the language's own table means that a key found only in `englishTexts` fails
        // for the other languages.
        const rapidjson::Document& own =
            language->languageCode == "en" ? language->englishTexts : language->localTexts;
        std::set<std::string> shown;
        const std::vector<loom::RefPtr<BasePopup>> cards = {StagePause::create(), StageQuit::create(),
                                                            StageKeep::create(2)};
        for (const auto& card : cards) {
            ASSERT_TRUE(card);
            // Walks the whole tree with a stack, since button captions sit deeper than the
            // content's direct children.
            std::vector<loom::Node*> pending{card->getContent()};
            while (!pending.empty()) {
                loom::Node* node = pending.back();
                pending.pop_back();
                if (auto* box = dynamic_cast<TextBox*>(node)) shown.insert(box->getText());
                for (loom::Node* child : node->getChildren()) pending.push_back(child);
            }
        }
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            // Must come before the lookup below: rapidjson's `operator[]` needs an object that has
            // the member.
            ASSERT_TRUE(own.IsObject() && own.HasMember(key.c_str()));
            const std::string text = own[key.c_str()].GetString();
            EXPECT_NE(text, key);
            // A set holds a text once however many cards show it, as with a shared quit caption,
            // so the count is 1 if shown and 0 if not.
            EXPECT_EQ(shown.count(text), 1u);
        }
    }
    // The manager is a shared instance and would otherwise stay on "zh", the last code of the
    // loop.
    language->changeLanguage("en");
}

}  // namespace

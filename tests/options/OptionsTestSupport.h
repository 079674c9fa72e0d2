/*
 * Gives the popup tests a common start and end: the episode scene, both sound switches on, a reset
 * audio engine, and no popup left behind. Its helpers tap a button, read a switch's picture and
 * count what was queued or played. The sound and language managers are shared by all tests in the
 * program, so the fixture puts them back on both sides of a test.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteAnimation.h"
#include "foundation/SpriteToggleButton.h"
#include "stage/OverlayTestSupport.h"

namespace optionstest {

// The overlay cards' fixture on the episode map's scene, with the switches on and the audio
// engine silent, and helpers for the settings and language popups.
class OptionsTest : public overlaytest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        manager->changeScene(SCENE_EPISODE);
        frames(1);
        // The audio engine is reset after the scene change, so nothing the scene did to it counts
        // in the test.
        loom::AudioEngine::getInstance()->reset();
        resetSound();
    }
    void TearDown() override {
        // Popups go first, while the scene and the managers they use are still there.
        manager->removeAllPopup();
        resetSound();
        LanguageManager::getInstace()->init("en");
        OverlayTest::TearDown();
    }
    // Writes the fields directly instead of using the setters, so the stored settings stay as they
    // are.
    static void resetSound() {
        SoundManager* sound = SoundManager::getInstance();
        sound->bgmEnabled = true;
        sound->soundEnabled = true;
        sound->bgmType = BGM_NONE;
        sound->bgmPlaying = false;
    }
    // A tap, then past the double-click guard.
    static void click(const loom::Node* node) {
        tap(node);
        frames(15);
    }
    // Frame 0 is the picture for on and 1 the one for off. The result is -1 when the node is null,
    // is no toggle, or has a sheet that is not an animation, so a missing switch fails the
    // comparison instead of crashing.
    static int frameOf(const loom::Node* node) {
        auto* toggle = dynamic_cast<const SpriteToggleButton*>(node);
        auto* sheet = toggle ? dynamic_cast<SpriteAnimation*>(toggle->getSheet()) : nullptr;
        return sheet ? sheet->getCurrentFrame() : -1;
    }
    std::vector<loom::Node*> popups() const {
        std::vector<loom::Node*> found;
        for (int tag : manager->getPopupTags())
            found.push_back(manager->getCurrentScene()->getChildByTag(tag));
        return found;
    }
    int queued(const std::string& command) const {
        int count = 0;
        // The comparison adds 1 for a request with this command and 0 for another.
        for (const auto& request : NetworkHandler::getInstance()->queue) count += request->cmd == command;
        return count;
    }
    // Looks for a start of a track among the recorded calls. Resuming a paused track is not a
    // start, which lets a test tell the two apart.
    static bool playedMusicAgain() {
        for (const loom::AudioCall& call : loom::AudioEngine::getInstance()->getCalls())
            if (call.op == loom::AudioOp::PlayMusic) return true;
        return false;
    }
};

}  // namespace optionstest

#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "desktop/HeadlessStagePlay.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

// The player of a headless run: after every frame it looks at the screen and prints what a
// player would see at each milestone (every scene the game shows, every popup that opens over
// it), presses Play a second after the sign-in scene appeared, then plays one stage from the map
// (HeadlessStagePlay). Used by the host's game launch.
class HeadlessPlayer {
public:
    // A player looks at the sign-in scene this long before pressing Play; the game also ignores a
    // button's click in the first fifth of a second after launch.
    static constexpr double kSecondsBeforePlay = 1.0;
    // How deep a scene's tree is printed: enough for every picture, button and caption.
    static constexpr int kDumpDepth = 5;

    // A popup drops in and settles in about half a second.
    static constexpr int kPopupSettleFrames = 40;

    explicit HeadlessPlayer(std::ostream& out) : out_(out), stagePlay_(out) {}
    // Told of every milestone printed (the host's screenshots).
    void setMilestoneHook(HeadlessStagePlay::MilestoneHook hook);

    // Off: it only looks and prints (a person plays in the window); on by default.
    void setPlays(bool plays) { plays_ = plays; }

    // Call once the game has launched, then after every frame.
    void look();
    bool pressedPlay() const { return pressedPlay_; }
    int scenesShown() const { return scenesShown_; }
    const HeadlessStagePlay& stagePlay() const { return stagePlay_; }

private:
    void showScene(loom::Scene* scene);
    void showNewPopups(loom::Scene* scene);
    void pressPlayWhenReady(loom::Scene* scene);
    void tap(loom::Node* button);

    void milestone(const std::string& name, int settleFrames = 0) {
        if (milestone_) milestone_(name, settleFrames);
    }

    std::ostream& out_;
    HeadlessStagePlay::MilestoneHook milestone_;
    loom::RefPtr<loom::Scene> shownScene_;
    double shownAt_ = 0;
    std::vector<int> shownPopupTags_;
    bool plays_ = true;
    bool pressedPlay_ = false;
    int scenesShown_ = 0;
    HeadlessStagePlay stagePlay_;
};

#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/HeadlessJigsawPlay.h"
#include "desktop/HeadlessMapPlay.h"
#include "desktop/HeadlessPopupPlay.h"
#include "desktop/HeadlessStagePlay.h"
#include "desktop/PlayerCourse.h"
#include "desktop/PlayerFinger.h"
#include "desktop/PlayerMilestones.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

// The player of a headless run: after every frame it looks at the screen and prints what a
// player would see at each milestone (every scene the game shows, every popup that opens over
// it), presses Play a second after the sign-in scene appeared, then plays its course: the stages
// of the first episodes one after the other with every tutorial, card and notice on the way, the
// portals between the episodes and the jigsaws as they become due. Its hands (map, stage, popups,
// jigsaw) only touch the screen and press the back key. It stops when the course is done, or
// when nothing on the screen has changed for a long time (stuck). Used by the host's game launch.
class HeadlessPlayer {
public:
    struct Options {
        // Episodes whose stages the player clears, from the first on.
        int episodes = 2;
        // Print the tree of every scene and popup, not only the milestone lines.
        bool showTrees = true;
    };

    // A player looks at the sign-in scene this long before pressing Play; the game also ignores a
    // button's click in the first fifth of a second after launch.
    static constexpr double kSecondsBeforePlay = 1.0;
    // A pause after every press on a popup, for it to close and the next one to come.
    static constexpr double kSecondsAfterPress = 0.5;
    // Seconds between two taps on a game tutorial page, as on the stage's pages.
    static constexpr double kSecondsBetweenTutorialTaps = HeadlessStagePlay::kSecondsBetweenTutorialTaps;
    // A player reads a game tutorial page this long, once the screen has stopped changing, before
    // following it.
    static constexpr double kSecondsReadingAPage = 2.0;
    // With nothing changed on the screen for this many seconds of game time, the player is stuck.
    static constexpr double kSecondsBeforeStuck = 120.0;
    // How deep a scene's tree is printed: enough for every picture, button and caption.
    static constexpr int kDumpDepth = 5;
    // A popup drops in and settles in about half a second.
    static constexpr int kPopupSettleFrames = 40;

    explicit HeadlessPlayer(std::ostream& out) : HeadlessPlayer(out, Options()) {}
    HeadlessPlayer(std::ostream& out, const Options& options);

    // Told of every milestone printed, by its short name (the host's screenshots).
    void setMilestoneHook(PlayerMilestones::Hook hook) { tell_.setHook(std::move(hook)); }

    // Off: it only looks and prints (a person plays in the window); on by default.
    void setPlays(bool plays) { plays_ = plays; }

    // Call once the game has launched, then after every frame.
    void look();
    bool pressedPlay() const { return pressedPlay_; }
    int scenesShown() const { return scenesShown_; }
    // The course is done: every stage cleared, every due jigsaw played.
    bool finished() const { return finished_; }
    bool stuck() const { return stuck_; }
    const HeadlessStagePlay& stagePlay() const { return stagePlay_; }
    const HeadlessPopupPlay& popupPlay() const { return popupPlay_; }
    const HeadlessJigsawPlay& jigsawPlay() const { return jigsawPlay_; }

private:
    void showScene(loom::Scene* scene);
    void showNewPopups(loom::Scene* scene);
    // True while the sign-in scene waits for the player's Play.
    bool pressPlayWhenReady(loom::Scene* scene);
    void play(double now);
    bool followGameTutorial(double now, BasePopup* beneath);
    void playScene(double now);
    // What can be seen changed: the calm and the stuck clocks start again.
    void watchTheScreen(double now);
    std::string screenSignature() const;
    void finish();
    void giveUp(double now);

    PlayerMilestones tell_;
    PlayerCourse course_;
    PlayerFinger finger_;
    HeadlessStagePlay stagePlay_;
    HeadlessJigsawPlay jigsawPlay_;
    HeadlessPopupPlay popupPlay_;
    HeadlessMapPlay mapPlay_;
    loom::RefPtr<loom::Scene> shownScene_;
    double shownAt_ = 0;
    std::vector<int> shownPopupTags_;
    bool plays_ = true;
    bool pressedPlay_ = false;
    loom::RefPtr<loom::Scene> playPressedOn_;
    int scenesShown_ = 0;
    bool finished_ = false;
    bool stuck_ = false;
    std::string signature_;
    double calmSince_ = 0;
    double restUntil_ = 0;
    double lastTutorialTap_ = -1;
};

#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "stage/BoardMain.h"

// The headless player's hands past the sign-in scene: on the map it keeps the language when the
// language choice comes up, takes the rewards the map's arrival offers (the daily stamp, gifts, an
// item unlock) and closes any other popup of it with the back key, then taps the playable stage pot,
// on the stage card it taps Play, and on every step's board it paints the picture row by row, one
// stroke along each run of filled cells, a stroke every few frames as a finger would. It plays one
// stage; once the stage's result card is up it stops. Used by HeadlessPlayer.
class HeadlessStagePlay {
public:
    // A player looks at a new screen this long before tapping.
    static constexpr double kSecondsBeforeTap = 2.0;
    static constexpr int kFramesPerStroke = 4;
    // The result card drops in and its stars and counters run for about a second.
    static constexpr int kResultSettleFrames = 90;

    // Told of every milestone printed, with a short name and how many frames the screen needs
    // to settle before a picture of it shows what the player sees (the host's screenshots).
    using MilestoneHook = std::function<void(const std::string& name, int settleFrames)>;

    explicit HeadlessStagePlay(std::ostream& out) : out_(out) {}
    void setMilestoneHook(MilestoneHook hook) { milestone_ = std::move(hook); }

    // After every frame, with the running scene and the time it was shown.
    void look(loom::Scene* scene, double sceneShownAt);
    bool finished() const { return finished_; }
    int stepsPainted() const { return stepsPainted_; }

private:
    struct Stroke {
        std::vector<loom::Vec2> points;
    };
    void keepTheLanguage(loom::Scene* scene);
    void answerMapPopup(loom::Scene* scene);
    void tapPotWhenReady(loom::Scene* scene, double sceneShownAt);
    bool followMapTutorial(loom::Scene* scene);
    void tapStageCardPlayWhenReady(loom::Scene* scene);
    void paintBoard();
    void planStrokes(BoardMain* board);
    bool followTutorial(BoardMain* board);
    void lookForResult(loom::Scene* scene);

    void milestone(const std::string& name, int settleFrames = 0) {
        if (milestone_) milestone_(name, settleFrames);
    }

    std::ostream& out_;
    MilestoneHook milestone_;
    bool keptLanguage_ = false;
    bool tappedPot_ = false;
    bool tappedPlay_ = false;
    bool finished_ = false;
    double cardSeenAt_ = -1;
    loom::RefPtr<BoardMain> plannedBoard_;
    std::vector<Stroke> strokes_;
    int framesToNextStroke_ = 0;
    std::size_t strokesPlanned_ = 0;
    bool shownMidPlay_ = false;
    int stepsPainted_ = 0;
    bool backToFill_ = false;
    double lastTutorialTap_ = -1;
    loom::RefPtr<loom::Node> answeredPopup_;
    loom::RefPtr<loom::Node> seenPopup_;
    double popupSeenAt_ = -1;
    double lastPopupAt_ = -1;
};

#pragma once

#include <ostream>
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

    explicit HeadlessStagePlay(std::ostream& out) : out_(out) {}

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

    std::ostream& out_;
    bool keptLanguage_ = false;
    bool tappedPot_ = false;
    bool tappedPlay_ = false;
    bool finished_ = false;
    double cardSeenAt_ = -1;
    loom::RefPtr<BoardMain> plannedBoard_;
    std::vector<Stroke> strokes_;
    int framesToNextStroke_ = 0;
    int stepsPainted_ = 0;
    bool backToFill_ = false;
    double lastTutorialTap_ = -1;
    loom::RefPtr<loom::Node> answeredPopup_;
    loom::RefPtr<loom::Node> seenPopup_;
    double popupSeenAt_ = -1;
    double lastPopupAt_ = -1;
};

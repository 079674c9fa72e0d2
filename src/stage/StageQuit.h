#pragma once

#include "core/BasePopup.h"

// Asks whether to leave the running stage, showing that leaving costs the wand ("-1") beside the
// player's wand counter. While it is up play stands: it raises "pause" when it opens, so the
// clock does not count the time spent deciding. Resume and Quit answer through the named events
// "resume" and "quit" for the stage scene and the play clock; the card changes no player or stage
// state itself. Opened by the back key in the stage, the stage option bar's exit and the stage
// scene after a declined keep-going question; the back key closes it as Resume does.
class StageQuit : public BasePopup {
public:
    static constexpr int kWidth = 581;
    static constexpr int kHeight = 444;

    static StageQuit* create();
    ~StageQuit() override;
    const char* typeName() const override { return "StageQuit"; }

    using BasePopup::init;
    bool init() override;
    void onEnter() override;
    // The back key closes the card as Resume does: the pause it raised must not outlive it.
    void onClose() override;

    void onResumeHandler();
    void onQuitHandler();

private:
    void addArt();
    bool addButtons();

    bool answered = false;
    bool paused = false;
};

#pragma once

#include "core/BasePopup.h"

// Asks whether to leave the running stage, showing that leaving costs the wand ("-1") beside the
// player's wand counter. Resume and Quit answer through the named events "resume" and "quit" for
// the stage scene and the play clock; the card changes no player or stage state itself. Opened
// by the back key in the stage, the stage option bar's exit and the stage scene after a declined
// keep-going question; the back key closes it without an answer.
class StageQuit : public BasePopup {
public:
    static constexpr int kWidth = 581;
    static constexpr int kHeight = 444;

    static StageQuit* create();
    ~StageQuit() override;
    const char* typeName() const override { return "StageQuit"; }

    using BasePopup::init;
    bool init() override;

    void onResumeHandler();
    void onQuitHandler();

    bool hasAnswered() const { return answered; }

private:
    void addArt();
    bool addButtons();

    bool answered = false;
};

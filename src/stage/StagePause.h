#pragma once

#include "core/BasePopup.h"

// The pause card of a running stage or jigsaw: Resume, Quit and Retry, each answered through its
// named event ("resume", "quit", "retry") for the scene and the play clock to act on. It changes
// no player or stage state itself. Opened by the stage HUD's pause button and the jigsaw option
// bar, after they raised "pause".
class StagePause : public BasePopup {
public:
    static constexpr int kWidth = 568;
    static constexpr int kHeight = 443;

    static StagePause* create();
    ~StagePause() override;
    const char* typeName() const override { return "StagePause"; }

    using BasePopup::init;
    bool init() override;
    // The back key closes the card as Resume does: the pause it stands for must not outlive it.
    void onClose() override;

    void onResumeHandler();
    void onQuitHandler();
    void onRetryHandler();

    bool hasAnswered() const { return answered; }

private:
    void addArt();
    bool addButtons();

    bool answered = false;
};

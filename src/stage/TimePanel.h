#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace loom {
class CustomEvent;
}
class StageInfo;
class TextBox;

// The play clock of the stage HUD. It runs from "game_start" of each step to that step's
// "stage_completed", stands still while play is paused, and stops for good after the last step.
// Every second it writes the time into the stage data, so the next step and a replay of a step go
// on from it. GamePanel creates it once per stage scene.
class TimePanel : public loom::Node {
public:
    static constexpr const char* kBackground = "images/stage/cbg_time.png";
    static constexpr int kLastStep = 4;

    // Null on failure. Reads the stage data of the game manager; without any it keeps time alone.
    static TimePanel* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // Whether the clock counts at the moment.
    bool isRunning() const;
    TextBox* getLabel() const { return label.get(); }
    const char* typeName() const override { return "TimePanel"; }

    loom::RefPtr<TextBox> label;
    bool finished = false;
    int seconds = 0;
    int elapsedMs = 0;
    int tickMs = 1000;

protected:
    TimePanel() = default;

private:
    void listen(const std::string& eventName, std::function<void()> handler);
    void onGameStart();
    void onPause();
    void onResume();
    void onStageCompleted();
    // Starts or stops the per-frame update to match isRunning.
    void applyRunning();
    void showTime();

    loom::RefPtr<StageInfo> stageInfo;
    double carryMs = 0;
    // The current step's play has started and not yet completed.
    bool stepRunning = false;
    bool paused = false;
    bool listening = false;
};

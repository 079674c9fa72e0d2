#pragma once

#include <vector>

#include "engine/core/Node.h"

class SpriteAnimation;

// The five paint marbles of the stage HUD. From stage 2 on a wrong cell breaks one and bought
// marbles make three whole again; it announces "extra_paint" at one marble left and "out_of_paint"
// when the last one breaks, which the stage scene answers with the refill offer. GamePanel creates
// it once per stage scene, so the marbles carry over from step to step.
class MarblePanel : public loom::Node {
public:
    static constexpr const char* kTray = "images/stage/cbg_marble.png";
    static constexpr const char* kMarbleSheet = "images/stage/icon_marble.png";
    static constexpr int kFrameWidth = 45;
    static constexpr int kFrameHeight = 56;
    static constexpr int kFrameDelayMs = 70;
    // Stage 1 is for learning: it never costs a marble.
    static constexpr int kFirstPayingStage = 2;

    // Null on failure.
    static MarblePanel* create(int stage);
    virtual bool initWithParams(int stage);
    void onEnter() override;

    // A change of the stock: -1 a wrong cell, +1 or +3 marbles given back; others are ignored.
    void onUpdateMarble(int change);

    // Where marble i of 0..4 sits on the tray.
    static float marbleX(int index) { return static_cast<float>(49 * index - 96); }
    const char* typeName() const override { return "MarblePanel"; }

    std::vector<loom::RefPtr<SpriteAnimation>> marbles;
    int count = 5;
    int stage = 0;

protected:
    MarblePanel() = default;

private:
    SpriteAnimation* createMarble(int index);
    void breakMarble(int index);
    void showWhole(int index);
    bool listening = false;
};

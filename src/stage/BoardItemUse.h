#pragma once

#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "stage/GridCell.h"

class SpriteAnimation;

// The running effect of one item on the board: the potion's and the stone's animations, a broom
// sweeping its line, or the random view's pictures flying from the item bar to their cells. It
// tells the board cell by cell what to open through "update_item_use" and calls onComplete when it
// is over, then removes itself. BoardMain creates one per applied item in its item layer.
class BoardItemUse : public loom::Node {
public:
    static constexpr float kSweepTick = 0.05f;
    static constexpr float kFlightTime = 1;

    // The effect, already running once it is on the scene; null for an unknown kind, no target, or
    // a board without cells.
    static BoardItemUse* create(int kind, const std::vector<loom::Vec2>& targets);
    virtual bool initWithParams(int kind, const std::vector<loom::Vec2>& targets);

    // A broom's progress, every 0.05 s: the cells behind it open.
    void onTweenUpdate();
    // A broom reached the far edge.
    void onTweenComplete();
    // A random-view picture arrived: the next target opens.
    void onUpdateRandomView();
    // The effect is over: the whole target opens, the board hears of it, the effect goes.
    void onAnimationCompleted();

    bool isFinished() const { return finished; }
    SpriteAnimation* getAnimation() const { return animation.get(); }
    const char* typeName() const override { return "BoardItemUse"; }
    std::string describeExtra() const override;

    // Set by the board; cleared by the board when it goes first.
    std::function<void()> onComplete;
    int lastIndex = -1;
    int kind = 0;
    GridCell targetCell;
    std::vector<loom::Vec2> targets;

protected:
    BoardItemUse() = default;

private:
    bool startAnimation(const char* sheet, int frameWidth, int frameHeight, int delayMs, bool loops);
    bool startBroom();
    bool startRandomView();
    void report(int column, int row);

    loom::RefPtr<SpriteAnimation> animation;
    int cell = 0;
    int side = 0;
    bool finished = false;
};

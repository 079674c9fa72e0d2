#pragma once

#include <functional>

#include "engine/core/Node.h"

// The "+1" that pops up where a hidden jigsaw piece was painted, rises, fades and removes itself.
// Created by BoardMain on "update_piece".
class BoardPiece : public loom::Node {
public:
    // Already animating; null on failure.
    static BoardPiece* create(int count);
    virtual bool initWithParams(int count);

    // Called once the pop-up is over, just before it removes itself.
    std::function<void()> onComplete;

    const char* typeName() const override { return "BoardPiece"; }

protected:
    BoardPiece() = default;

private:
    void finish();
};

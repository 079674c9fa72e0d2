#pragma once

#include "engine/core/Node.h"

class TextBox;

// The badge under the finger cursor: a check while filling with nothing to count, the blank mark
// while marking, or the length of the painted block the stroke will make. Held by BoardCursor.
class BoardCursorInfo : public loom::Node {
public:
    static BoardCursorInfo* create();
    bool init() override;

    // Below 0: the blank mark; 0: the check; above 0: that number.
    void onUpdate(int count);
    int getCount() const { return count; }

    const char* typeName() const override { return "BoardCursorInfo"; }
    std::string describeExtra() const override { return " count=" + std::to_string(count); }

protected:
    BoardCursorInfo() = default;

private:
    // Built once and shown again: a stroke changes the count on every cell it reaches.
    loom::Node* picture(loom::RefPtr<loom::Node>& kept, const char* path);
    loom::Node* numberBox();

    loom::RefPtr<loom::Node> pictures;
    loom::RefPtr<loom::Node> blankPicture;
    loom::RefPtr<loom::Node> colouredPicture;
    loom::RefPtr<loom::Node> checkPicture;
    loom::RefPtr<TextBox> number;
    int count = 0;
};

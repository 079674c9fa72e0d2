#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

class TextBox;

// The clue numbers of one row (left of the board) or one column (above it): one label per run,
// nearest the board first. It learns which run cells were reached, turns grey once all were, takes
// the theme colour while the finger is on its line, and shows the hint markers of the first
// stages. Created and driven by BoardMain; the stage tutorial switches the hints off.
class BoardInfo : public loom::Node {
public:
    static BoardInfo* create(int clueType, int index, const std::vector<std::string>& runs, int colorType);
    virtual bool initWithParams(int clueType, int index, const std::vector<std::string>& runs, int colorType);

    // A cell was reached ("%d,%d", column first); the empty key completes a line without runs.
    void onUpdate(const std::string& cellKey);
    // The theme colour while on, the plain clue colour while off; a complete line stays grey.
    void select(bool on);
    // Hint markers over the labels and their runs, on stages 1 to 3 only.
    void onHint(bool unusedA, bool unusedB);
    void offHint();

    bool isComplete() const { return complete; }
    bool hasHint() const { return hintNode != nullptr; }
    loom::Node* getHintNode() const { return hintNode.get(); }
    const char* typeName() const override { return "BoardInfo"; }
    std::string describeExtra() const override;

    std::vector<std::string> openCells;
    std::vector<loom::RefPtr<TextBox>> labels;
    std::vector<std::string> runs;
    loom::Rgba8 selectColor;
    int clueType = 0;
    int index = 0;
    bool complete = false;

    static constexpr int kHintTag = 0;
    static const loom::Rgba8 kPlainColor;
    static const loom::Rgba8 kCompleteColor;

protected:
    BoardInfo() = default;
    TextBox* createText(int number, float x, float y);

private:
    void addRunHint(loom::Node* hints, const TextBox* label, int start, int end);

    loom::RefPtr<loom::Node> hintNode;
};

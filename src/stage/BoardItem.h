#pragma once

#include <string>

#include "core/PuzzleInfo.h"
#include "engine/core/Node.h"

namespace loom {
class Sprite;
}

// One cell of the step on the board: its answer, what the player has made of it (nothing, a mark,
// paint, a wrong fill) and its picture. BoardMain creates one per cell and drives it with strokes
// and items; the cell raises "update_board_item", "update_paint" and "update_piece" itself.
class BoardItem : public loom::Node {
public:
    // Null on failure. Starts empty (CELL_EMPTY) with an empty holder.
    static BoardItem* create(const std::string& answer, const std::string& piece, const PuzzleInfo& edges,
                             int cellIndex, int colorType);
    virtual bool initWithParams(const std::string& answer, const std::string& piece, const PuzzleInfo& edges,
                                int cellIndex, int colorType);

    // A fill (PAINT_FILL), mark or unmark from a stroke, or PAINT_FILL forced by an item.
    void onUpdate(int mode, bool forced);
    // Shows the true content at once and finishes the cell: no sound, no event, no cost.
    void openItem();

    int getStatus() const { return status; }
    // Nothing left to do here: an empty answer, or a finished cell.
    bool checkFinish() const;
    bool isWrong() const { return wrong; }
    // Still to be painted: a target for the random view.
    bool usableRandomView() const;
    // "1" painted, else "B".
    std::string getSquareType() const;
    // A new 50 x 50 node of the theme's coloured square for a painted cell; null otherwise.
    loom::Node* getSquareTexture() const;
    // The painted picture: the cell's jigsaw shape filled with the theme colour, outlined.
    loom::Sprite* getColored() const;
    loom::Sprite* getWrongColored() const;

    const char* typeName() const override { return "BoardItem"; }
    std::string describeExtra() const override;

    int status = -1;
    std::string answer;
    int cellSize = 0;
    loom::RefPtr<loom::Node> picture;
    int cellIndex = 0;
    bool wrong = false;
    int colorType = 0;
    PuzzleInfo edges;
    loom::RefPtr<loom::Node> holder;
    std::string piece = "0";
    bool finished = false;

    // Cell pictures are drawn for a cell of this many points.
    static constexpr float kPictureCell = 51;

protected:
    BoardItem() = default;
    void itemUpdate(int mode, bool forced);
    void updateDisplay(int display);

private:
    void showPicture(loom::Node* node);
    void popHolder();
};

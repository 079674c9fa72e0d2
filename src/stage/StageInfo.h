#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"

// The loaded logic stage: the picture definition, the step being played with its random cells
// decided and its hidden jigsaw pieces, and the running figures of the play. Created by the game
// manager when a stage start is answered; read by the board, the stage scene, the HUD, the stage
// tutorial and the result popups. Draws nothing and raises no events.
//
// A definition comes from the server or the catalogue, so it is checked before it is used: a
// picture side outside 2..40, or a "colorinfo" / "randominfo" shorter than the picture or holding
// anything but '0' and '1', is refused like a definition without "baseinfo": nothing changes and
// isPlayable() answers false.
class StageInfo : public loom::Ref {
public:
    static constexpr int kSmallestSide = 2;
    static constexpr int kLargestSide = 40;

    static StageInfo* create(int stage, const std::string& definition, int step, int playCount);
    ~StageInfo() override = default;

    virtual bool init();
    virtual void onUpdateInfo(int stageNumber, const std::string& definition, int stepNumber,
                              int playCountSoFar);

    // Rebuilds the step's answer and hidden pieces; random cells and piece places are drawn anew.
    void onUpdateStep(int stepNumber);
    // The last definition handed to onUpdateInfo was accepted, so the picture can be played.
    bool isPlayable() const { return definitionAccepted_; }

    // Whether local cell k of the step starts open; cells past the end of "openinfo" do not.
    bool checkOpened(int stepNumber, int k) const;
    // Index in the whole picture of local cell k of a step.
    int changeIndex(int stepNumber, int k) const;
    // "1" or "0" for local cell k of the current step; "0" past its end.
    std::string getInfo(int k) const;
    // "1" where a jigsaw piece hides, when pieces are still to be found on this stage by the player.
    std::string getPieceInfo(int k) const;
    // The same, given the player's highest cleared stage.
    std::string getPieceInfo(int k, int bestStage) const;
    // Run lists of one row or column of the current step.
    std::string getRowData(int row) const;
    std::string getColumnData(int column) const;
    // Run list of a line of cells: "start;end," for every run of filled cells (end exclusive).
    static std::string changeInfoData(const std::string& line);

    int size = 0;
    int playCount = 0;
    std::string randomInfo;
    std::string openInfo;
    std::string colorInfo;
    std::string stepCells;
    std::string stepPieces;
    int stepClearTime = 0;
    int episode = 0;
    int stage = 0;
    int clearState = 0;
    int playTime = 0;
    int step = 0;
    int half = 0;
    int pieceCount = 0;
    std::string answer;
    std::string playIdx;
    std::array<std::string, 4> stepResults;

protected:
    StageInfo() = default;

private:
    // Reads and checks a definition; false leaves every picture field untouched.
    bool applyDefinition(const std::string& definition);
    char decideCell(int pictureAt);
    void hidePieces();
    void hidePiecesAtRandom();

    bool definitionAccepted_ = false;
};

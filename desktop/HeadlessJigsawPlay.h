#pragma once

#include "desktop/PlayerCourse.h"
#include "desktop/PlayerFinger.h"
#include "desktop/PlayerMilestones.h"

class JigsawPuzzle;
class PuzzleMain;
class PuzzlePiece;
class UnlockJigsaw;

// The headless player's hands on the jigsaws: in the jigsaw book it turns to the page of the
// jigsaw that is due, unlocks its size with pieces or plays it, and closes the book when nothing
// is due; in the jigsaw scene it drags the piece on top of the tray to its cell on the board, one
// piece after another, as a finger would. Used by HeadlessPlayer.
class HeadlessJigsawPlay {
public:
    // Moves of a finger dragging one piece home.
    static constexpr int kDragSteps = 10;

    HeadlessJigsawPlay(PlayerMilestones& tell, PlayerFinger& finger, const PlayerCourse& course)
        : tell_(tell), finger_(finger), course_(course) {}

    // Each true when it planned a gesture.
    bool answerBook(JigsawPuzzle* book);
    bool answerUnlock(UnlockJigsaw* popup);
    bool act(PuzzleMain* puzzle);
    int piecesPlaced() const { return piecesPlaced_; }

private:
    // The piece a finger picks up first: one on the screen that no other loose piece covers, else
    // the top one.
    static PuzzlePiece* pieceOnTop(PuzzleMain* puzzle);

    PlayerMilestones& tell_;
    PlayerFinger& finger_;
    const PlayerCourse& course_;
    int piecesPlaced_ = 0;
    bool shownMidPlay_ = false;
};

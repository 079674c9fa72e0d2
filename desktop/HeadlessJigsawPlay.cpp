/*
 * Plans at most one gesture per call for the jigsaw book, its unlock popup or the jigsaw scene,
 * working out the next move afresh from what the game shows. The gesture is only handed to the
 * shared finger here, so its effect is seen by a later call. All that is remembered between calls
 * is a count of drags and whether the halfway milestone was told.
 */
#include "desktop/HeadlessJigsawPlay.h"

#include <string>

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "desktop/PlayerEyes.h"
#include "engine/Engine.h"
#include "foundation/SpriteButton.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"
#include "jigsawbook/JigsawPuzzle.h"
#include "jigsawbook/JigsawRules.h"
#include "jigsawbook/UnlockJigsaw.h"

bool HeadlessJigsawPlay::answerBook(JigsawPuzzle* book) {
    const UserInfo* user = UserInfo::getInstance();
    const int due = course_.dueJigsaw(user->bestStage, user->piece, PlayerEyes::jigsawRecord);
    if (due == 0) {
        tell_.say("The player closes the jigsaw book.");
        finger_.tap(book->getContent()->getChildByTag(JigsawPuzzle::kCloseTag));
        return true;
    }
    const int page = GameConfig::getInstance()->getPuzzleEpisode(due);
    // One arrow tap per call: the page is compared again next time, and the size button is looked
    // for only once the pages match.
    if (book->getPage() != page) {
        SpriteButton* arrow = book->getPage() < page ? book->getRightButton() : book->getLeftButton();
        if (!PlayerEyes::canPress(arrow)) return false;
        finger_.tap(arrow);
        return true;
    }
    const std::string target = JigsawRules::targetText(due, PlayerCourse::kJigsawStep);
    SpriteButton* size = PlayerEyes::buttonFor(book->getPageNode(), target);
    if (!PlayerEyes::canPress(size)) return false;
    const bool play = size->getName() == "play";
    tell_.say(std::string("The player ") + (play ? "plays" : "unlocks") + " the 5 x 5 jigsaw of stage " +
                  std::to_string(due) + ".",
              (play ? "jigsaw-book-plays-" : "jigsaw-book-unlocks-") + std::to_string(due));
    finger_.tap(size);
    return true;
}

bool HeadlessJigsawPlay::answerUnlock(UnlockJigsaw* popup) {
    SpriteButton* unlock = popup->getUnlockButton();
    if (popup->isUnlockPending() || !PlayerEyes::canPress(unlock)) return false;
    // With 3 pieces against a cost of 5 this gives false, and HeadlessPopupPlay then closes the
    // popup or goes back.
    if (UserInfo::getInstance()->piece < popup->getCost()) return false;
    tell_.say("The player spends " + std::to_string(popup->getCost()) + " pieces on the jigsaw of stage " +
              std::to_string(popup->getStage()) + ".");
    finger_.tap(unlock);
    return true;
}

bool HeadlessJigsawPlay::act(PuzzleMain* puzzle) {
    if (puzzle->playState == PuzzleMain::kPlayStatePaused || !puzzle->getBoardLayer()) return false;
    PuzzlePiece* piece = pieceOnTop(puzzle);
    if (!piece) return false;
    loom::Node* board = puzzle->getBoardLayer();
    const loom::Vec2 home = puzzle->getGrid().homeOnBoard(piece->homeIndex, puzzle->boardSize);
    int placed = 0;
    for (const auto& each : puzzle->getPieces()) placed += each->isPlaced ? 1 : 0;
    // Goes up when the drag is planned, before the piece has landed.
    ++piecesPlaced_;
    const int count = static_cast<int>(puzzle->getPieces().size());
    tell_.say("The player places piece " + std::to_string(placed + 1) + " of " + std::to_string(count) + ".");
    // Integer division: of 25 pieces the milestone comes with 12 placed. The flag is never reset,
    // so a second jigsaw tells none.
    if (!shownMidPlay_ && placed >= count / 2) {
        shownMidPlay_ = true;
        tell_.say("The jigsaw halfway done.", "jigsaw-mid-play");
    }
    finger_.drag(board->convertToWorldSpace(piece->getPosition()), board->convertToWorldSpace(home),
                 kDragSteps);
    return true;
}

PuzzlePiece* HeadlessJigsawPlay::pieceOnTop(PuzzleMain* puzzle) {
    PuzzlePiece* top = nullptr;
    for (const auto& piece : puzzle->getPieces()) {
        // A finger reaches only what is on the screen.
        if (piece->isPlaced || !PlayerEyes::canSee(piece.get())) continue;
        bool covered = false;
        // Covered means that another loose piece lies within touch reach, whatever its z order.
        // Placed pieces don't count.
        for (const auto& other : puzzle->getPieces())
            if (other != piece && !other->isPlaced &&
                puzzle->getGrid().isWithinTouch(other->getPosition(), piece->getPosition()))
                covered = true;
        if (!covered) return piece.get();
        // The fallback for when no visible piece is free; with equal z orders the later one in the
        // list wins.
        if (!top || piece->getLocalZOrder() >= top->getLocalZOrder()) top = piece.get();
    }
    return top;
}

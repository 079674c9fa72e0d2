#pragma once

namespace gkserver {

class CommandRouter;

// "getRanking": the world's or the player's friends' board (type 1 or 2) of the highest cleared
// stage or of the completed jigsaw sizes (category 1 or 2), from the stored records, best first, at
// most 50 rows; the player's own row follows when it is not among them.
class RankingCommands {
public:
    static constexpr int kRows = 50;

    static void addTo(CommandRouter& router);
};

}  // namespace gkserver

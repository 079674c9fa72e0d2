#pragma once

namespace gkserver {

class CommandRouter;

// The jigsaws: a size is unlocked once for its pieces (25, 64 or 100; asking again charges nothing),
// its plays are counted, and a completion keeps the best time and counts the completed sizes.
class PuzzleCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver

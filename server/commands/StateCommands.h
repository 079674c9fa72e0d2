#pragma once

namespace gkserver {

class CommandRouter;

// The player's state for the game to merge: the whole of it ("getUserInfoAll"), its counters
// ("getUserInfo") and one episode of the map with the friends' places on it ("getUserEpisode",
// which also opens the episode once the one before it is cleared).
class StateCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver

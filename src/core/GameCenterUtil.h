#pragma once

#include <string>

// The game's side of the platform's game-services sign-in: starting it, its outcome (remembered
// as "use_gamecenter" and announced as "update_game_center" for the splash scene) and the
// player id that goes with store receipts. One instance, created on first use; the application
// object calls init at launch.
class GameCenterUtil {
public:
    static GameCenterUtil* getInstance();
    // Drops the one instance; a sign-in callback that arrives afterwards is dropped (tests).
    static void destroyInstance();
    virtual ~GameCenterUtil() = default;

    // Hands the sign-in callback to the activity and starts its game services.
    virtual void init();

    void signin();
    void onConnectionChanged(bool signedIn);
    // The player id while the activity reports a signed-in player, else "".
    std::string getPlayerId();
    bool isSignedIn();
    std::string getPlayerName();

private:
    GameCenterUtil() = default;

    static GameCenterUtil* s_Instance;
};

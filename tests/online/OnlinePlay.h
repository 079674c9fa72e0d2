#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "scenario/LaunchScenario.h"
#include "server/GameServer.h"

// The whole game against the real local game server: the game starts as the phone starts it, with
// the stand-in activity, and plays as the desktop host's headless player plays (taps, strokes,
// rewards taken), while the server runs on a loopback port of the test process with a database of
// its own. Both can be restarted on the same files, and a second phone (another device and
// writable folder) can sign in on the same server. Both clocks are pinned to a quiet day.
class OnlinePlay : public LaunchScenario {
protected:
    void SetUp() override;
    void TearDown() override;

    void startServer();
    void stopServer();
    // The app closed and opened again on the same phone.
    void restartGame();
    // The app opened on phone "a" (the first) or another one.
    void switchPhone(const std::string& name);

    // From the launch through the sign-in to the map and one stage cleared, as the headless player
    // does it, up to its tap on the result card's Next; false when that never came or the player
    // got stuck.
    bool playOneStage();
    // From the launch to the map, with the player state loaded and the queue idle.
    bool signInToTheMap();
    // Frames until the request queue is empty and nothing is in flight.
    bool settle();

    // The server carries out the command's next request, and its reply is lost to `kind`.
    void loseTheNextReply(const std::string& cmd, gkserver::Fault::Kind kind, int value);
    int64_t serverValue(const std::string& sql);
    // A column of the signed-in player's row on the server.
    int64_t playerValue(const std::string& column);
    std::string playerIdx() const;
    // A column of the signed-in player's record of a stage on the server, as text.
    std::string stageValue(int stage, const std::string& column);

    std::string serverDir;
    gkserver::ServerSettings settings;
    std::unique_ptr<gkserver::GameServer> server;
    std::ostringstream seen;  // what the headless player printed

private:
    void pointTheGameAtTheServer();
    std::string phoneDir(const std::string& name);

    std::string phone_ = "a";
};

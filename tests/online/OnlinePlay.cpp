/*
 * Runs a game server inside the test process and moves a game against it frame by frame until a
 * condition holds. The server's file and port stay in the settings between starts, so a stopped
 * server comes back with its data at the same place. After each server start and each game restart
 * the endpoint is written into the game again. The helpers that play return once the network is
 * idle, which lets the value helpers read the server's database without racing a request.
 */
#include "OnlinePlay.h"

#include <filesystem>

#include "core/BuildSettings.h"
#include "core/NetworkHandler.h"
#include "desktop/HeadlessPlayer.h"
#include "engine/services/HttpClient.h"
#include "foundation/SpriteButton.h"
#include "server/Database.h"
#include "support/TempDir.h"

namespace {

// 2030-03-05 12:00 UTC: no seasonal offer runs.
constexpr int64_t kQuietDay = 1898942400;

}  // namespace

void OnlinePlay::SetUp() {
    LaunchScenario::SetUp();
    loom::WallClock::setFixedTime({kQuietDay, 0});
    serverDir = gktest::makeTempDir("gk-online");
    ASSERT_FALSE(serverDir.empty());
    settings.databasePath = serverDir + "/server/gameserver.db3";
    startServer();
    gk::StandInActivity::setFact("device.id", "phone-a");
}

// The game goes down before the server it talks to, and the folder is removed last because the
// server's database lies in it.
void OnlinePlay::TearDown() {
    LaunchScenario::TearDown();
    stopServer();
    BuildSettings::getInstance()->restoreDefaults();
    gktest::removeTempDir(serverDir);
}

void OnlinePlay::startServer() {
    server = std::make_unique<gkserver::GameServer>();
    server->clock().pin(kQuietDay);
    std::string error;
    // A second try makes sense only when a particular port was asked for. With port 0 there is no
    // other port to fall back on, and the isRunning check below reports the error.
    if (!server->start(settings, &error) && settings.port != 0) {
        // Another program took the port meanwhile: any free one will do, the game follows.
        server = std::make_unique<gkserver::GameServer>();
        // The new server has a clock of its own, which must be pinned again before it starts.
        server->clock().pin(kQuietDay);
        settings.port = 0;
        ASSERT_TRUE(server->start(settings, &error)) << error;
    }
    ASSERT_TRUE(server->isRunning()) << error;
    // A restart listens where the game already looks.
    settings.port = server->port();
    pointTheGameAtTheServer();
}

// Does nothing when no server is running, so a test may stop it early and TearDown can still call
// this.
void OnlinePlay::stopServer() {
    if (server) server->stop();
    server.reset();
}

void OnlinePlay::pointTheGameAtTheServer() {
    BuildSettings::getInstance()->serverEndpoint = server->endpoint();
    // The handler holds its own copy of the address, so setting the build settings alone would not
    // move one that already exists.
    NetworkHandler::getInstance()->endpointUrl = server->endpoint();
}

void OnlinePlay::restartGame() {
    // The app goes to the background first and stores what it keeps, as when it is closed.
    if (application) application->didEnterBackground();
    // The order counts: the app stores its state while it still exists, then memory is cleared,
    // and only then are the settings read back from the file. The endpoint and device id are set
    // last, on the fresh state.
    forgetGame();
    loom::Director::reset();
    loom::Settings::getInstance()->reload();
    pointTheGameAtTheServer();
    gk::StandInActivity::setFact("device.id", "phone-" + phone_);
}

std::string OnlinePlay::phoneDir(const std::string& name) {
    // The first phone uses the folder the environment made; any other gets one inside serverDir
    // and is removed with it.
    return name == "a" ? env_.writableDir : serverDir + "/phone-" + name;
}

void OnlinePlay::switchPhone(const std::string& name) {
    // Set before restartGame, which builds the device id from it: "b" becomes phone-b.
    phone_ = name;
    const std::string dir = phoneDir(name);
    std::filesystem::create_directories(dir);
    loom::FileUtils::getInstance()->setWritablePath(dir + "/");
    loom::Settings::getInstance()->setFilePath(dir + "/settings.json");
    restartGame();
}

bool OnlinePlay::playOneStage() {
    if (!startGame()) return false;
    HeadlessPlayer player(seen);
    player.look();
    // The player taps Next on the result card once the clear has been answered.
    const bool cleared = runUntil(
        [&player] {
            player.look();
            return player.popupPlay().stagesCleared() > 0 || player.stuck();
        },
        20000);
    // A stuck player ends the wait early and counts as a failure. Settling afterwards gives the
    // server time to answer what the clear sent.
    return cleared && !player.stuck() && settle();
}

bool OnlinePlay::signInToTheMap() {
    if (!startGame() || !runUntil([] { return loginScene() != nullptr; }, 10)) return false;
    tap(loginScene()->getPlayButton());
    // The scene type alone does not show that the map is up; the login scene must be gone as well.
    return runUntil([] { return sceneType() == SCENE_EPISODE && !loginScene(); }, 2000) && settle();
}

bool OnlinePlay::settle() {
    // All three are needed: an empty queue can still have a request in flight, and with nothing in
    // flight the handler may not be ready for the next one.
    return runUntil([] {
        return !NetworkHandler::getInstance()->hasQueue() && loom::HttpClient::getInstance()->getPendingCount() == 0 &&
               NetworkHandler::getInstance()->state == NET_READY;
    });
}

void OnlinePlay::loseTheNextReply(const std::string& cmd, gkserver::Fault::Kind kind, int value) {
    gkserver::Fault lost;
    lost.command = cmd;
    lost.kind = kind;
    lost.value = value;
    lost.times = 1;
    // The server does the work before the fault strikes, so the game sees a failure for something
    // that has happened. With times at 1, the repeated request gets through.
    lost.afterApplying = true;
    server->faults().add(lost);
}

int64_t OnlinePlay::serverValue(const std::string& sql) {
    // Stays -1 when the query is never run, which a count cannot be.
    int64_t value = -1;
    server->withDatabase([&](gkserver::Database& db) { value = db.value(sql.c_str()); });
    return value;
}

std::string OnlinePlay::playerIdx() const {
    return UserInfo::getInstance()->userIdx;
}

std::string OnlinePlay::stageValue(int stage, const std::string& column) {
    // The column name goes into the query as it is, so it must be one of stage_records. std::stoll
    // throws on an empty index, so a player has to be signed in first.
    return std::to_string(serverValue("SELECT " + column + " FROM stage_records WHERE stage = " + std::to_string(stage) +
                                      " AND player = " + std::to_string(std::stoll(playerIdx()))));
}

int64_t OnlinePlay::playerValue(const std::string& column) {
    // The index is the server's own, a number the game stored.
    return serverValue("SELECT " + column + " FROM players WHERE idx = " + std::to_string(std::stoll(playerIdx())));
}

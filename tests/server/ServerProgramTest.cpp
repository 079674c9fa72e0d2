/*
 * Runs the built server and the built desktop host as real processes and judges them by exit
 * codes, printed text and the stored database. The main test forks the server, waits for its port
 * file, points the host at that port, stops the server with SIGTERM and then reads the database
 * file. Server data, game data and the log share one temporary folder, so a second start in the
 * same test finds what the first one left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/Database.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using gktest::CommandResult;
using gktest::runCommand;

// The built server program and the built desktop host together, as scripts/run starts them: the
// server on a free loopback port, the host pointed at it, both in folders of their own.
class ServerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = gktest::makeTempDir("gk-server-program");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        stopServer();
        gktest::removeTempDir(dir_.string());
    }

    // Starts the program and waits for the port it writes; false when it never listened.
    bool startServer(const std::vector<std::string>& extra = {}) {
        const std::string portFile = (dir_ / "port").string();
        // A file left by an earlier start would end the wait below at once with the old port.
        fs::remove(portFile);
        std::vector<std::string> arguments = {GK_SERVER_PROGRAM, "--data", (dir_ / "server").string(),
                                              "--port-file", portFile};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        server_ = fork();
        if (server_ == 0) {
            // execv wants a null-terminated array of writable pointers; these point into the
            // strings of arguments, which must not change from here on.
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            const std::string log = (dir_ / "server.log").string();
            // Appending keeps the text of earlier starts, so log() covers each start of the test.
            freopen(log.c_str(), "a", stdout);
            freopen(log.c_str(), "a", stderr);
            execv(argv[0], argv.data());
            // Reached when execv fails. _exit skips the exit handlers and buffered output that the
            // child inherited from the test process.
            _exit(127);
        }
        // 500 tries 10 ms apart: about five seconds before giving up. A missing or still empty
        // file fails the read and counts as one try.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(portFile);
            if (in >> port_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // SIGTERM, as scripts/run stops it; the exit code.
    int stopServer() {
        // Covers a failed fork as well: kill with pid -1 would signal every process this user may
        // signal.
        if (server_ <= 0) return -1;
        kill(server_, SIGTERM);
        int status = 0;
        waitpid(server_, &status, 0);
        // Cleared so that a second call, as TearDown makes after a test's own stop, cannot signal
        // a process number that is in use again.
        server_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Needs a started server for port_. The game folder is the same for each call in a test, so a
    // second run finds the first one's files.
    std::string runHost(const std::string& arguments) {
        return runCommand("GK_WRITABLE_DIR='" + (dir_ / "game").string() +
                          "' GK_SERVER_ENDPOINT=http://127.0.0.1:" + std::to_string(port_) +
                          "/api/interface.php '" GK_DESKTOP_HOST "' " + arguments)
            .output;
    }
    int64_t stored(const char* sql) {
        gkserver::Database db;
        std::string error;
        if (!db.open((dir_ / "server" / "gameserver.db3").string(), &error)) return -1;
        return db.value(sql);
    }
    std::string log() {
        std::ifstream in(dir_ / "server.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    pid_t server_ = 0;
    int port_ = 0;
};

// The player plays its course for as long as the run lasts; the second run goes on from the stage
// after the best one the server kept.
TEST_F(ServerProgramTest, TheHostPlaysOnlineAndAfterARestartOfBothGoesOnWhereItLeft) {
    ASSERT_TRUE(startServer()) << log();
    const std::string first = runHost("--quiet --frames 4000");
    EXPECT_NE(first.find("card of stage 1."), std::string::npos) << first;
    EXPECT_NE(first.find("Stage 1 is cleared"), std::string::npos) << first;
    EXPECT_EQ(stopServer(), 0);
    EXPECT_NE(log().find("glimmerknot-server: stopped"), std::string::npos) << log();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 1);
    const int64_t best = stored("SELECT MAX(best_stage) FROM players WHERE is_bot = 0");
    ASSERT_GE(best, 1);

    ASSERT_TRUE(startServer()) << log();
    const std::string second = runHost("--quiet --frames 6000");
    const std::string next = std::to_string(best + 1);
    EXPECT_NE(second.find(": best stage " + std::to_string(best) + ","), std::string::npos) << second;
    const std::string tapsPlay = "The player taps Play on the card of stage ";
    const size_t card = second.find(tapsPlay);
    ASSERT_NE(card, std::string::npos) << second;
    // With a best stage of 1, this compares the two characters "2."; the full stop keeps stage 20
    // from passing for stage 2.
    EXPECT_EQ(second.compare(card + tapsPlay.size(), next.size() + 1, next + "."), 0)
        << "the first card is the stage after the stored best\n"
        << second;
    EXPECT_NE(second.find("Stage " + next + " is cleared"), std::string::npos) << second;
    EXPECT_EQ(stopServer(), 0);
    // Still one: the second run came back as the same player instead of making a new one.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 1);
    EXPECT_GE(stored("SELECT MAX(best_stage) FROM players WHERE is_bot = 0"), best + 1);
    const std::string written = log();
    EXPECT_NE(written.find("listening on http://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(written.find("KWORMZEB"), std::string::npos) << "the key is never printed";
}

TEST_F(ServerProgramTest, ABadCommandLineIsRefusedAndAPortInUseStopsTheStart) {
    ASSERT_TRUE(startServer()) << log();
    // A data folder of its own leaves the port as the one thing the two servers compete for.
    const CommandResult inUse = runCommand(std::string("'") + GK_SERVER_PROGRAM + "' --data '" +
                                           (dir_ / "other").string() + "' --port " + std::to_string(port_));
    EXPECT_EQ(inUse.exitCode, 1);
    EXPECT_NE(inUse.output.find("cannot listen"), std::string::npos) << inUse.output;
    const CommandResult bogus = runCommand(std::string("'") + GK_SERVER_PROGRAM + "' --bogus");
    // 2 marks a refused command line, while 1 above marks a start that failed.
    EXPECT_EQ(bogus.exitCode, 2);
    EXPECT_NE(bogus.output.find("unknown option \"--bogus\""), std::string::npos) << bogus.output;
}

}  // namespace

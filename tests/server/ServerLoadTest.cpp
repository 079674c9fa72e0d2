/*
 * Runs a generated load against the fixture's server, then compares the totals counted on the
 * client side with what the database holds. The load gets the fixture's port and payload key and
 * returns a result, and the SQL counts that follow are checked against it figure by figure. They
 * are taken after the run has returned, so the rows hold its final state.
 */
#include <iostream>

#include "ServerTestSupport.h"
#include "server/load/LoadRun.h"

namespace {

class ServerLoadTest : public gktest::ServerTest {};

// Fifty players at once over loopback, two hundred requests each: no request fails, and the
// records hold exactly what the players did. The figures are printed for the README; the larger
// run is `glimmerknot-server-load`.
TEST_F(ServerLoadTest, FiftyPlayersAtOnceLoseNothingAndMeetNoError) {
    gkserver::LoadRun::Settings load;
    load.port = server->port();
    load.key = settings.payloadKey;
    load.clients = 50;
    load.requestsPerClient = 200;
    const gkserver::LoadRun::Result result = gkserver::LoadRun::run(load);
    std::cout << result.requests << " requests in " << result.seconds << " s: " << result.requestsPerSecond
              << " requests/s, p50 " << result.p50Milliseconds << " ms, p99 " << result.p99Milliseconds << " ms\n";
    for (const std::string& sample : result.errorSamples) ADD_FAILURE() << sample;
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(result.players, 50);
    EXPECT_GE(result.requests, 50 * 200);

    // Seeded friends have stage records too, so the counts have to be limited to the load's own
    // players.
    const std::string loadPlayers = "(SELECT idx FROM players WHERE identity LIKE 'device:load-%')";
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE identity LIKE 'device:load-%'"), 50);
    EXPECT_EQ(count("SELECT COUNT(*) FROM stage_records WHERE star = 3 AND player IN " + loadPlayers),
              result.stagesCleared);
    // 50 * 20 = 1000 clears, which with the check above means 1000 rows with 3 stars.
    EXPECT_EQ(result.stagesCleared, 50 * 20);
    EXPECT_EQ(count("SELECT SUM(play1count + play2count + play3count + play4count) FROM stage_records"
                    " WHERE player IN " + loadPlayers),
              result.stepStarts);
    EXPECT_EQ(count("SELECT COUNT(*) FROM gifts WHERE kind = 'GIFT' AND sender IN " + loadPlayers), result.wandsSent);
    // Without this, a run that sent no gift would pass the comparison above as 0 against 0.
    EXPECT_GT(result.wandsSent, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM gifts WHERE kind = 'GIFT' AND answered_at IS NOT NULL AND receiver IN " +
                    loadPlayers),
              result.wandsClaimed);
    EXPECT_EQ(count("SELECT MIN(brush) FROM players WHERE identity LIKE 'device:load-%'"), 5)
        << "every start's wand came back with its clear";
    EXPECT_EQ(count("SELECT COUNT(*) FROM plays WHERE completed = 0 AND player IN " + loadPlayers), 0);
}

}  // namespace

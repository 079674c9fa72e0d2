/*
 * Checks the sign-in service against a scripted activity: init hands over a callback, signin asks
 * the activity, and the outcome comes in while the loop is pumped. It then has to show in the
 * service's getters, in the stored settings and in one event.
 */
#include <string>

#include "services/ServicesTestFixture.h"

namespace {

using gk::StandInActivity;

class GameCenterUtilTest : public ServicesTest {
protected:
    GameCenterUtil* startGameCenter() {
        GameCenterUtil* gameCenter = GameCenterUtil::getInstance();
        gameCenter->init();
        return gameCenter;
    }
};

TEST_F(GameCenterUtilTest, InitHandsTheCallbackToTheActivity) {
    EXPECT_FALSE(m_SignInCallback);
    startGameCenter();
    EXPECT_TRUE(m_SignInCallback);
    EXPECT_EQ(callsOf("initGameCenter").size(), 1u);
}

TEST_F(GameCenterUtilTest, TheOutcomeIsStoredForTheNextLaunchAndAnnounced) {
    StandInActivity::setFact("player.id", "g-777");
    StandInActivity::setFact("player.name", "Ruby");
    // The activity keeps the same player facts throughout, so the empty id and name in the second
    // row must come from the service.
    const struct {
        bool signedIn;
        std::string playerId;
        std::string playerName;
    } cases[] = {{true, "g-777", "Ruby"}, {false, "", ""}, {true, "g-777", "Ruby"}};
    GameCenterUtil* gameCenter = startGameCenter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signedIn);
        clearEvents();
        StandInActivity::scriptGameSignIn(c.signedIn);
        gameCenter->signin();
        EXPECT_EQ(eventCount("update_game_center"), 0) << "announced before the activity answered";
        pump(2);
        EXPECT_EQ(eventCount("update_game_center"), 1);
        loom::Settings::getInstance()->reload();  // as the next launch reads it
        // The default is the opposite of what is expected, so a key that was never stored cannot
        // pass.
        EXPECT_EQ(loom::Settings::getInstance()->getBool("use_gamecenter", !c.signedIn), c.signedIn);
        EXPECT_EQ(gameCenter->isSignedIn(), c.signedIn);
        EXPECT_EQ(gameCenter->getPlayerId(), c.playerId);
        EXPECT_EQ(gameCenter->getPlayerName(), c.playerName);
    }
}

TEST_F(GameCenterUtilTest, AnOutcomeAfterTheServiceIsGoneIsDropped) {
    GameCenterUtil* gameCenter = startGameCenter();
    gameCenter->signin();
    GameCenterUtil::destroyInstance();
    pump(2);
    EXPECT_EQ(eventCount("update_game_center"), 0);
    // With the service gone, the late outcome must not be stored either.
    EXPECT_FALSE(loom::Settings::getInstance()->hasKey("use_gamecenter"));
}

}  // namespace

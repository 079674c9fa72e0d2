/*
 * Sends game commands to a real server object and checks both the answers and what its database
 * holds afterwards. A test signs in one or more players, then sends stage, item, purchase, gift or
 * sync commands with the session it was given. Most rules are checked twice: once for the first
 * request and once for its repeat, which must not charge or grant again. Time moves only where a
 * test moves the server's clock, so wands that grow back, daily limits and expiry need no waiting.
 */
#include <set>

#include "ServerTestSupport.h"
#include "server/rules/OfferCalendar.h"

namespace {

using gktest::Answer;
using gktest::Params;
using gktest::SignedIn;

// The status for a request the server understands but does not allow, such as a start without a
// wand. A malformed request gives 400, a missing or expired session 100, and a refused sign-in
// 201.
constexpr int kRefused = 200;

class ServerCommandsTest : public gktest::ServerTest {
protected:
    // Starts and clears the stages from..to in order, each in one play.
    void clearStages(const SignedIn& player, int from, int to, int piecesFound = 0) {
        // Going upwards matters, because a stage more than one past the best is refused. A clear
        // gives back the wand its start cost, so a long run does not use them up. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        for (int stage = from; stage <= to; ++stage) {
            const Answer start = startStage(player, stage);
            ASSERT_EQ(start.status(), 0) << "stage " << stage;
            const Answer clear = completeStage(player, stage, start.text("playidx"), 60, piecesFound);
            ASSERT_EQ(clear.status(), 0) << "stage " << stage;
        }
    }
    // Returns the answer unchecked, so tests can use it for starts that should be refused as well.
    // An accepted start costs a wand, and its playidx is needed for the clear.
    Answer startStage(const SignedIn& player, int stage, int step = 1) {
        return ask(player, "stage/postStageStart",
                   {{"episode", "1"}, {"stage", std::to_string(stage)}, {"step", std::to_string(step)}, {"gametype", "1"}});
    }
    // The piece parameter is sent only when pieces were found, so a plain clear leaves it out
    // altogether.
    Answer completeStage(const SignedIn& player, int stage, const std::string& playIdx, int playtime, int pieces = 0) {
        Params params = {{"stage", std::to_string(stage)}, {"episode", "1"}, {"step", "4"},
                         {"playtime", std::to_string(playtime)}, {"playidx", playIdx}};
        if (pieces > 0) params.push_back({"piece", std::to_string(pieces)});
        return ask(player, "stage/postStageCompleted", params);
    }
    // Asks for the player's full state, with the offer and the daily stamp included. Tests call it
    // again after a change, since an earlier answer does not follow the database.
    Answer state(const SignedIn& player) {
        return ask(player, "getUserInfoAll", {{"checkoffer", "1"}, {"maxepisode", "36"}, {"checkdaily", "1"}});
    }
    int wands(const SignedIn& player) { return static_cast<int>(playerValue(player, "brush")); }
    int item(const Answer& reply, const char* key) { return reply["items"][key].GetInt(); }
    // The lists are passed as ready-made texts, so a test can also send one that cannot be read.
    // The wand count is a text for the same reason and may be negative.
    Answer sync(const SignedIn& player, const std::string& stages, const std::string& puzzles,
                const std::string& items, const std::string& brush = "5") {
        return ask(player, "mobile/sync",
                   {{"puzzle", "0"}, {"stage", "0"}, {"brush", brush}, {"stagelist", stages},
                    {"puzzlelist", puzzles}, {"itemuse", items}, {"userkey", player.userKey},
                    {"userid", player.userId}, {"devicetype", "3"}, {"deviceid", "phone"},
                    {"playerid", ""}, {"maxepisode", "1"}});
    }
    // Builds a journal of ten entries joined by &&: the first, eight of 0|0 for items 2 to 9, and
    // the tenth. An entry is an unlock flag and a number. For item 1 that number is how many were
    // used, so 1|1 takes one away; for the tenth it is a signed change of pieces, so 1|-25 takes
    // 25.
    static std::string items(const std::string& first, const std::string& tenth = "0|0") {
        std::string text = first;
        for (int item = 2; item <= 9; ++item) text += "&&0|0";
        return text + "&&" + tenth;
    }
};

TEST_F(ServerCommandsTest, ANewPhoneGetsAPlayerAndTheSamePhoneSignsBackIntoIt) {
    const Answer first = ask("mobile/connect", {{"isguest", "1"}, {"deviceid", "phone-1"}, {"accesstoken", ""}});
    ASSERT_EQ(first.status(), 0);
    EXPECT_EQ(first.text("isnewuser"), "1");
    EXPECT_EQ(first.text("userid"), "G_" + first.text("useridx")) << "a guest's id asks for no profile picture";
    EXPECT_EQ(first.text("userkey").size(), 32u);
    EXPECT_EQ(first.text("sessionkey").size(), 32u);
    ASSERT_TRUE(first["stages"].IsArray());
    EXPECT_TRUE(first["stages"].Empty());

    const SignedIn again = signIn("phone-1");
    EXPECT_EQ(again.idx, first.text("useridx"));
    // The player stays the same while both keys change; a login with the first user key then gets
    // 400.
    EXPECT_NE(again.session, first.text("sessionkey"));
    EXPECT_NE(again.userKey, first.text("userkey")) << "every sign-in hands out a new user key";
    EXPECT_EQ(ask("login", {{"userid", again.userId}, {"userkey", first.text("userkey")}}).status(), 400)
        << "the last sign-in's key replaces the one before";
    EXPECT_NE(signIn("phone-2").idx, again.idx);
    // The seeded players are marked as bots and left out, so the two counted are the players of
    // phone-1 and phone-2, although phone-1 signed in twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sessions WHERE key_hash = '" + again.session + "'"), 0)
        << "the database keeps digests of session keys, not the keys";
}

TEST_F(ServerCommandsTest, SignInsTheServerCannotTakeAreRefusedWithAReason) {
    struct Case {
        const char* name;
        Params params;
    };
    // The last case matters because a guest's id is G_ followed by the index: a social id of that
    // form could pass for another player's guest id.
    const Case cases[] = {
        {"no device", {{"isguest", "1"}, {"deviceid", ""}}},
        {"a device id with spaces", {{"isguest", "1"}, {"deviceid", "my phone"}}},
        {"a device id too long", {{"isguest", "1"}, {"deviceid", std::string(200, 'a')}}},
        {"social without a token", {{"isguest", "0"}, {"deviceid", "p"}, {"accesstoken", ""}, {"playerid", "sn-1"}}},
        {"social without an id", {{"isguest", "0"}, {"deviceid", "p"}, {"accesstoken", "t"}, {"playerid", ""}}},
        {"social passing for a guest id", {{"isguest", "0"}, {"deviceid", "p"}, {"accesstoken", "t"}, {"playerid", "G_7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer refused = ask("mobile/connect", c.params);
        EXPECT_EQ(refused.status(), 201);
        EXPECT_FALSE(refused.text("packet_reason").empty());
        EXPECT_FALSE(refused.has("sessionkey"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 0) << "a refused sign-in makes nobody";
}

TEST_F(ServerCommandsTest, ASocialSignInOnAPhoneTakesItsGuestProgressAlong) {
    const SignedIn guest = signIn("phone-7");
    // Two cleared stages give the guest something to lose, so the best stage of 2 seen after the
    // social sign-in proves that the progress came along.
    clearStages(guest, 1, 2);
    const SignedIn social = signInSocial("phone-7", "sn-4402");
    EXPECT_EQ(social.idx, guest.idx);
    EXPECT_EQ(social.userId, "sn-4402");
    EXPECT_EQ(state(social).number("stage"), 2);
    EXPECT_EQ(signInSocial("phone-8", "sn-4402").idx, guest.idx) << "the account signs in from any phone";
    EXPECT_NE(signIn("phone-7").idx, guest.idx) << "the phone's next guest is a new player";
}

TEST_F(ServerCommandsTest, ASessionThatExpiredAnswers100AndTheUserKeyBringsANewOne) {
    // The shorter session applies only to a server started after the change, hence the restart
    // before anyone signs in.
    settings.sessionSeconds = 600;
    stopServer();
    startServer();
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(ask(player, "getUserInfo", {{"maxepisode", "36"}}).status(), 0);
    EXPECT_EQ(ask("getUserInfo", {{"maxepisode", "36"}}, "").status(), 100) << "no session";
    // A key of the right length that was never handed out is treated like no key at all.
    EXPECT_EQ(ask("getUserInfo", {{"maxepisode", "36"}}, "0123456789abcdef0123456789abcdef").status(), 100);
    // One second past the 600 s a session lasts here.
    server->clock().advance(601);
    EXPECT_EQ(ask(player, "getUserInfo", {{"maxepisode", "36"}}).status(), 100) << "expired";

    const Answer login = ask("login", {{"userid", player.userId}, {"userkey", player.userKey}, {"devicetype", "3"}});
    ASSERT_EQ(login.status(), 0);
    EXPECT_EQ(ask("getUserInfo", {{"maxepisode", "36"}}, login.text("sessionkey")).status(), 0);
    // A wrong key for a known id and a right key for an unknown id get the same status, so the
    // answer does not tell which of the two was wrong.
    EXPECT_EQ(ask("login", {{"userid", player.userId}, {"userkey", "wrong"}}).status(), 400);
    EXPECT_EQ(ask("login", {{"userid", "nobody"}, {"userkey", player.userKey}}).status(), 400);
}

TEST_F(ServerCommandsTest, AStartCostsAWandAndAClearRaisesTheRecordTheBestStageAndGivesItBack) {
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(wands(player), 5);
    const Answer start = startStage(player, 1);
    ASSERT_EQ(start.status(), 0);
    EXPECT_EQ(wands(player), 4);
    EXPECT_EQ(start["stage"]["play1count"].GetInt(), 1);
    EXPECT_FALSE(start.text("playidx").empty());
    ASSERT_TRUE(start["items"].IsObject());
    // The progress report keeps the play's id: the update answers with the one the start gave, and
    // the clear below uses it too.
    const Answer update =
        ask(player, "stage/postStageUpdate",
            {{"stage", "1"}, {"episode", "1"}, {"step", "1"}, {"playtime", "9"}, {"playidx", start.text("playidx")}});
    EXPECT_EQ(update.text("playidx"), start.text("playidx"));

    const Answer clear = completeStage(player, 1, start.text("playidx"), 42);
    ASSERT_EQ(clear.status(), 0);
    // Stage 1 is not the last of its episode, so its clear completes nothing further.
    EXPECT_EQ(clear.number("episode_completed"), 0);
    EXPECT_EQ(wands(player), 5) << "the clear gives the start's wand back";
    const Answer after = state(player);
    EXPECT_EQ(after.number("stage"), 1);
    const rapidjson::Value& record = after["stages"][0];
    EXPECT_EQ(record["stage"].GetInt(), 1);
    EXPECT_EQ(record["star"].GetInt(), 3);
    EXPECT_EQ(record["playtime"].GetInt(), 42);
    EXPECT_EQ(record["play1count"].GetInt(), 1);
    EXPECT_EQ(record["play2count"].GetInt(), 1);

    // The same clear reported again brings nothing more; a slower replay keeps the best time.
    ASSERT_EQ(startStage(player, 1).status(), 0);
    // This report carries the first play's id and 30 s. The record drops from 42 to 30, but the
    // wand for that play was already given back, so the count stays at the 4 left by the second
    // start.
    EXPECT_EQ(completeStage(player, 1, start.text("playidx"), 30).status(), 0);
    EXPECT_EQ(wands(player), 4) << "the first play's wand came back once; the second play's start is spent";
    EXPECT_EQ(state(player)["stages"][0]["playtime"].GetInt(), 30);
}

TEST_F(ServerCommandsTest, StagesNotReachedAndStartsWithoutAWandAreRefusedAndChangeNothing) {
    const SignedIn player = signIn("phone-1");
    struct Case {
        const char* name;
        const char* stage;
        int status;
    };
    // With nothing cleared, stage 1 is the next one. Stage 3 exists but is out of reach, so it is
    // refused, while numbers outside the game's 700 stages are bad requests. The last case begins
    // with a valid digit, so reading just the leading number would wrongly accept it.
    const Case cases[] = {{"two ahead", "3", kRefused}, {"stage 0", "0", 400}, {"past the last", "701", 400},
                          {"not a number", "1; DROP TABLE players", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ask(player, "stage/postStageStart", {{"stage", c.stage}, {"step", "1"}}).status(), c.status);
        EXPECT_EQ(ask(player, "stage/postStageCompleted", {{"stage", c.stage}, {"playtime", "5"}}).status(), c.status);
    }
    // After eight refused requests the wands, the best stage and the records are as they were at
    // sign-in.
    EXPECT_EQ(wands(player), 5);
    EXPECT_EQ(playerValue(player, "best_stage"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM stage_records WHERE player = " + player.idx), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM players WHERE is_bot = 0"), 1);

    // None of these starts is cleared, so no wand comes back: five starts take the count from 5 to
    // 0 and the sixth finds none.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(startStage(player, 1).status(), 0);
    EXPECT_EQ(wands(player), 0);
    const Answer none = startStage(player, 1);
    EXPECT_EQ(none.status(), kRefused);
    EXPECT_EQ(wands(player), 0) << "wands never go below 0";
    EXPECT_EQ(state(player)["stages"][0]["play1count"].GetInt(), 5) << "the refused start is not counted";
    // 1800 s is just long enough for one wand, which the start then spends.
    server->clock().advance(1800);
    EXPECT_EQ(startStage(player, 1).status(), 0) << "a wand came back after 1800 s";
}

TEST_F(ServerCommandsTest, AJigsawStagesFirstClearBringsItsPiecesOnceAndTheLastStageOpensTheNextEpisode) {
    const SignedIn player = signIn("phone-1");
    // Stage 10 can be started only after the nine before it. They report no pieces, so the total
    // starts from 0.
    clearStages(player, 1, 9);
    const Answer start = startStage(player, 10);
    const Answer clear = completeStage(player, 10, start.text("playidx"), 80, 3);
    ASSERT_EQ(clear.status(), 0);
    EXPECT_EQ(clear.number("episode_completed"), 1);
    // Three found and a bonus of 30 make 33.
    EXPECT_EQ(playerValue(player, "piece"), 33) << "three pieces found and the clear bonus";
    EXPECT_EQ(count("SELECT COUNT(*) FROM episodes WHERE episode = 2 AND player = " + player.idx), 1);
    // First the same play is reported again, then a real replay with a new id also claims three
    // pieces. Neither completes the episode a second time, and the total stays at 33.
    EXPECT_EQ(completeStage(player, 10, start.text("playidx"), 80, 3).number("episode_completed"), 0);
    const Answer replay = startStage(player, 10);
    EXPECT_EQ(completeStage(player, 10, replay.text("playidx"), 70, 3).number("episode_completed"), 0);
    EXPECT_EQ(playerValue(player, "piece"), 33) << "a cleared stage hides no more pieces";
}

TEST_F(ServerCommandsTest, TheStageCardsRankingListsFriendsAndThePlayerFastestFirst) {
    const SignedIn player = signIn("phone-1");
    const Answer before = ask(player, "stage/getStageInfo", {{"stage", "1"}, {"episode", "1"}});
    ASSERT_TRUE(before["friends"].IsArray());
    EXPECT_EQ(before["friends"].Size(), 6u) << "the seeded friends all cleared stage 1";
    clearStages(player, 1, 1);
    const Answer after = ask(player, "stage/getStageInfo", {{"stage", "1"}, {"episode", "1"}});
    const rapidjson::Value& rows = after["friends"];
    ASSERT_EQ(rows.Size(), 7u);
    bool own = false;
    // The row fields are the player index A, the stars B and the time C. Times may be equal, so
    // the order is checked with less-or-equal, and the first row has no row before it to compare
    // with.
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        if (i > 0) {
            EXPECT_LE(rows[i - 1]["C"].GetInt(), rows[i]["C"].GetInt());
        }
        own = own || rows[i]["A"].GetString() == player.idx;
        EXPECT_EQ(rows[i]["B"].GetInt(), 3);
    }
    EXPECT_TRUE(own);
    // Nobody has cleared stage 600, so the list is empty, but it is still present as a list.
    const Answer unplayed = ask(player, "stage/getStageInfo", {{"stage", "600"}});
    EXPECT_EQ(unplayed["friends"].Size(), 0u);
}

TEST_F(ServerCommandsTest, ItemsAreUsedFromTheStockAndNeverBelowNothing) {
    const SignedIn player = signIn("phone-1");
    // Item 1 belongs to stage 5: the four stages before it have to be cleared and stage 5 started
    // before the unlock is accepted.
    clearStages(player, 1, 4);
    ASSERT_EQ(startStage(player, 5).status(), 0);
    const Answer unlocked = ask(player, "postItemUnlock", {{"item", "1"}, {"invite", "0"}});
    ASSERT_EQ(unlocked.status(), 0);
    EXPECT_EQ(item(unlocked, "U1"), 1);
    // The unlock brings two of the item. Two uses take the stock from 2 to 0, and the third is
    // refused with the stock still in its answer.
    EXPECT_EQ(item(unlocked, "I1"), 2);
    EXPECT_EQ(item(ask(player, "stage/postStageUseItem", {{"playidx", ""}, {"item", "1"}}), "I1"), 1);
    EXPECT_EQ(item(ask(player, "stage/postStageUseItem", {{"playidx", ""}, {"item", "1"}}), "I1"), 0);
    const Answer none = ask(player, "stage/postStageUseItem", {{"playidx", ""}, {"item", "1"}});
    EXPECT_EQ(none.status(), kRefused);
    EXPECT_EQ(item(none, "I1"), 0);
    EXPECT_EQ(ask(player, "stage/postStageUseItem", {{"item", "10"}}).status(), 0)
        << "item 10 reports extra marbles already paid for";
    // Not a question of stock: item 7 cannot be used through this command, so the request itself
    // is bad.
    EXPECT_EQ(ask(player, "stage/postStageUseItem", {{"item", "7"}}).status(), 400);
}

TEST_F(ServerCommandsTest, AJigsawSizeIsUnlockedOnceAndChargedOnce) {
    const SignedIn player = signIn("phone-1");
    // Unlocking item 10 works here for a new player with no stage cleared, and brings the 100
    // pieces that the rest of the test spends.
    ASSERT_EQ(ask(player, "postItemUnlock", {{"item", "10"}, {"invite", "0"}}).status(), 0);
    EXPECT_EQ(playerValue(player, "piece"), 100) << "the one-time gift of pieces";
    // Step 2 is the size of 8 by 8. It costs 64 pieces, one for each place, so 100 becomes 36.
    const Params eightByEight = {{"stage", "10"}, {"step", "2"}, {"episode", "1"}};
    const Answer unlock = ask(player, "puzzle/postPuzzleUnlock", eightByEight);
    ASSERT_EQ(unlock.status(), 0);
    EXPECT_EQ(unlock.number("piece"), 36);
    EXPECT_EQ(unlock["stage"]["unlock2"].GetInt(), 1);
    const Answer again = ask(player, "puzzle/postPuzzleUnlock", eightByEight);
    EXPECT_EQ(again.status(), 0);
    EXPECT_EQ(again.number("piece"), 36) << "unlocked already: nothing charged";
    // The next size costs more than the 36 left. The refusal reports the pieces, so the game can
    // correct its own count, but carries no stage to merge.
    const Answer tooFew = ask(player, "puzzle/postPuzzleUnlock", {{"stage", "10"}, {"step", "3"}, {"episode", "1"}});
    EXPECT_EQ(tooFew.status(), kRefused);
    EXPECT_EQ(tooFew.number("piece"), 36);
    EXPECT_FALSE(tooFew.has("stage"));
    // Both are bad requests rather than refusals: stage 11 has no jigsaw, and there is no fourth
    // size.
    EXPECT_EQ(ask(player, "puzzle/postPuzzleUnlock", {{"stage", "11"}, {"step", "1"}}).status(), 400);
    EXPECT_EQ(ask(player, "puzzle/postPuzzleUnlock", {{"stage", "10"}, {"step", "4"}}).status(), 400);

    EXPECT_EQ(ask(player, "puzzle/postPuzzleCompleted", {{"stage", "10"}, {"step", "3"}, {"playtime", "9"}}).status(),
              kRefused)
        << "a locked size cannot be completed";
    const Answer done = ask(player, "puzzle/postPuzzleCompleted", {{"stage", "10"}, {"step", "2"}, {"playtime", "300"}});
    EXPECT_EQ(done["stage"]["play2time"].GetInt(), 300);
    // A slower time for a size already completed. The best time stays at 300, and the puzzle count
    // stays at 1 because it does not count the same jigsaw twice.
    ask(player, "puzzle/postPuzzleCompleted", {{"stage", "10"}, {"step", "2"}, {"playtime", "400"}});
    const Answer full = state(player);
    EXPECT_EQ(full.number("puzzle"), 1);
    EXPECT_EQ(full["puzzles"][0]["play2time"].GetInt(), 300);
    EXPECT_EQ(ask(player, "postItemUnlock", {{"item", "10"}}).status(), kRefused);
    EXPECT_EQ(playerValue(player, "piece"), 36) << "the gift of pieces comes once";
}

TEST_F(ServerCommandsTest, ASyncAppliesEachRecordAndTheJournalOnceWhenItIsSentAgain) {
    const SignedIn player = signIn("phone-1");
    ASSERT_EQ(ask(player, "postItemUnlock", {{"item", "10"}}).status(), 0);
    // A record begins with the stage and ends with the stars and the time; its third field is the
    // number of plays, so stage 1 was played twice and its best time is 50 s. Stage 3 was started
    // but has no stars, which is why the best stage is 2.
    const std::string stages = "1|1|2|1|1|1|3|50&&2|1|1|1|1|1|3|70&&3|1|1|0|0|0|0|0";
    const std::string puzzles = "10|1|1|0|0|1|0|0|200|0|0";
    // Item 1 is unlocked with one used, and 25 pieces are spent. From the 100 given by the unlock
    // above, that leaves 75.
    const std::string journal = items("1|1", "1|-25");
    struct Round {
        const char* name;
        std::string stages;
        std::string journal;
        int pieces;
        int bestStage;
    };
    // The first two rounds are identical, so the second must leave 75 pieces. The third sends new
    // content that again spends 25 and leaves 50. Its stage 4 was only started, so the best stage
    // stays at 2.
    const Round rounds[] = {
        {"the first sync", stages, journal, 75, 2},
        {"the same sync again (its reply was lost)", stages, journal, 75, 2},
        {"a later sync with more of the journal", "4|1|1|0|0|0|0|0", items("1|0", "1|-25"), 50, 2},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.name);
        const Answer synced = sync(player, r.stages, puzzles, r.journal, "3");
        ASSERT_EQ(synced.status(), 0);
        EXPECT_EQ(synced.text("useridx"), player.idx);
        EXPECT_EQ(playerValue(player, "piece"), r.pieces);
        EXPECT_EQ(playerValue(player, "best_stage"), r.bestStage);
    }
    const Answer after = state(player);
    // Stages 1 to 3 from the first sync and stage 4 from the last: a sync adds to the records and
    // does not replace those it leaves out.
    EXPECT_EQ(after["stages"].Size(), 4u);
    EXPECT_EQ(after["stages"][0]["play1count"].GetInt(), 2);
    EXPECT_EQ(after["stages"][1]["playtime"].GetInt(), 70);
    EXPECT_EQ(after["puzzles"][0]["play1time"].GetInt(), 200);
    EXPECT_EQ(after.number("puzzle"), 1);
    // The best stage is 2, yet the item is unlocked: a sync takes the flag from the journal
    // without asking for stage 5, as postItemUnlock does.
    EXPECT_EQ(item(after, "U1"), 1) << "the item unlocked offline";
    EXPECT_EQ(item(after, "I1"), 1) << "two from the unlock, one used";
    EXPECT_EQ(wands(player), 3) << "the game's count after playing offline";
}

TEST_F(ServerCommandsTest, ASyncNeverTakesCountsBelowNothingAndRefusesAJournalItCannotRead) {
    const SignedIn player = signIn("phone-1");
    // Five uses of an item never owned, 500 pieces spent from none and a wand count of -2 are all
    // accepted, and each count ends at 0.
    ASSERT_EQ(sync(player, "", "", items("0|5", "0|-500"), "-2").status(), 0);
    EXPECT_EQ(playerValue(player, "piece"), 0);
    // MIN over no rows is null in SQL; COALESCE turns that into 0, so the check holds whether or
    // not item rows were made.
    EXPECT_EQ(count("SELECT COALESCE(MIN(count), 0) FROM items WHERE player = " + player.idx), 0);
    EXPECT_EQ(wands(player), 0);
    // The stage record in this sync is readable and only the journal is not. The empty records
    // table shows that a sync is stored as a whole or not at all.
    EXPECT_EQ(sync(player, "1|1|1|1|1|1|3|5", "", "garbage").status(), 400);
    EXPECT_EQ(count("SELECT COUNT(*) FROM stage_records WHERE player = " + player.idx), 0)
        << "a refused sync changes nothing";
    // A copy of the player with the right id but neither a session nor the right user key, so the
    // sync has nothing to be accepted by.
    SignedIn stranger = player;
    stranger.userKey = "not-the-key";
    stranger.session = "";
    EXPECT_EQ(sync(stranger, "", "", items("0|0")).status(), 100);
}

TEST_F(ServerCommandsTest, AStoreReceiptIsGrantedOnceAndRefusedWhenSentAgain) {
    const SignedIn player = signIn("phone-1");
    const Params receipt = {{"deviceid", "phone-1"}, {"playerid", ""}, {"product_code", "59c8dbd64f9e5"},
                            {"payment_id", "DESKTOP.a1.1"}, {"receipt", "payload"}, {"receiptCipheredPayload", "sig"},
                            {"usecoin", "0"}, {"signed_request", "token"}, {"offertype", "0"}, {"restore", "0"}};
    const Answer granted = ask(player, "payment/postBuyProduct", receipt);
    ASSERT_EQ(granted.status(), 0);
    EXPECT_EQ(granted.text("category"), "4");
    // A new player holds 100 gold and the pack adds 100. The replay leaves it at 200, with one
    // pack counted and 99 as the total paid.
    EXPECT_EQ(granted.number("coin"), 200);
    const Answer replay = ask(player, "payment/postBuyProduct", receipt);
    EXPECT_EQ(replay.status(), kRefused);
    EXPECT_FALSE(replay.has("category")) << "a refusal names nothing to grant";
    EXPECT_EQ(playerValue(player, "coin"), 200);
    EXPECT_EQ(playerValue(player, "coin1"), 1);
    EXPECT_EQ(playerValue(player, "total_payment"), 99);
    EXPECT_EQ(count("SELECT COUNT(*) FROM purchases WHERE receipt_hash = 'payload'"), 0)
        << "only a digest of the receipt is kept";
    const SignedIn other = signIn("phone-2");
    // The payment id is checked across players, not only against the buyer's own purchases.
    EXPECT_EQ(ask(other, "payment/postBuyProduct", receipt).status(), kRefused) << "an order id is granted once";
}

TEST_F(ServerCommandsTest, PurchasesAreJudgedByWhatTheyCostAndGrantWhatTheProductGives) {
    struct Case {
        const char* name;
        const char* product;
        const char* method;
        int status;
        int coin;
        int piece;
        int brushMax;
    };
    // The method is 1 for gold, 2 for pieces and 0 for a store receipt. A new player has 100 gold,
    // no pieces and 5 wands, so 19 gold spent leaves 81 and 79 leaves 21. The offer pack adds 200
    // to reach 300.
    const Case cases[] = {
        {"a wand for 19 gold", "59c8b4ce946bd", "1", 0, 81, 0, 5},
        {"three potions for 79 gold", "59c8deb2f3873", "1", 0, 21, 0, 5},
        {"a jigsaw pack with gold the player lacks", "59c8c12fa05d9", "1", kRefused, 100, 0, 5},
        {"wand max +1 is not sold for gold", "59c8b9f9586cb", "1", kRefused, 100, 0, 5},
        {"100 gold for 250 pieces the player lacks", "59c8dbd64f9e5", "2", kRefused, 100, 0, 5},
        {"a product outside the catalogue", "nothing", "1", kRefused, 100, 0, 5},
        {"a store receipt for a gold-only product", "59c8b4ce946bd", "0", kRefused, 100, 0, 5},
        {"wand max +1 from the store", "59c8b9f9586cb", "0", 0, 100, 0, 6},
        {"a double-gold offer pack", "5aaa21fc3c82d", "0", 0, 300, 0, 5},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new phone for each case gives a new player, so one purchase does not change the
        // balance the next case starts from. The same number keeps the payment ids apart.
        const SignedIn player = signIn("phone-" + std::to_string(++number));
        const Answer answer = ask(player, "payment/postBuyProduct",
                                  {{"product_code", c.product}, {"payment_id", "pay-" + std::to_string(number)},
                                   {"usecoin", c.method}, {"receipt", "r"}});
        EXPECT_EQ(answer.status(), c.status);
        EXPECT_EQ(playerValue(player, "coin"), c.coin);
        EXPECT_EQ(playerValue(player, "piece"), c.piece);
        EXPECT_EQ(playerValue(player, "brush_max"), c.brushMax);
        EXPECT_EQ(wands(player), c.brushMax) << "wand max +1 fills the wands";
        // Wrapped in a string so that the text is compared, not the pointer. A refused store
        // receipt is left out, since the balance is expected only after a purchase paid for in the
        // game. The default of -1 makes a missing field fail.
        if (c.status == kRefused && std::string(c.method) != "0") {
            EXPECT_EQ(answer.number("coin", -1), c.coin) << "a refused gold purchase says what the player holds";
        }
    }
    const SignedIn buyer = signIn("phone-buyer");
    // The payment id holds the same separator as the sync lists and must still be kept whole. The
    // potion costs 29, so 100 becomes 71, and the repeat with the same id charges nothing.
    const Params potion = {{"product_code", "59c8dd77abd70"}, {"payment_id", "p|1|2"}, {"usecoin", "1"}};
    const Answer potions = ask(buyer, "payment/postBuyProduct", potion);
    EXPECT_EQ(item(potions, "I1"), 1);
    EXPECT_EQ(ask(buyer, "payment/postBuyProduct", potion).status(), kRefused) << "a payment id is paid once";
    EXPECT_EQ(playerValue(buyer, "coin"), 71);
}

TEST_F(ServerCommandsTest, AWandSentByOnePlayerReachesTheOtherAndIsClaimedOnce) {
    const SignedIn mira = signIn("phone-mira");
    const SignedIn tobin = signIn("phone-tobin");
    // Spends one of the receiver's wands, taking the count to 4, so that the claimed wand has room
    // under the maximum of 5 and can be seen to arrive.
    ASSERT_EQ(ask(tobin, "stage/postStageStart", {{"stage", "1"}, {"step", "1"}}).status(), 0);
    const Answer sent = ask(mira, "gift/postSendGift", {{"friendidx", tobin.idx}, {"friendid", tobin.userId}});
    ASSERT_EQ(sent.status(), 0);
    EXPECT_EQ(sent.text("friendidx"), tobin.idx);
    EXPECT_EQ(ask(mira, "gift/postSendGift", {{"friendidx", tobin.idx}}).status(), kRefused) << "one a day";
    EXPECT_EQ(state(mira).text("nogiftfriends"), "[" + tobin.idx + "]");

    const Answer inbox = ask(tobin, "gift/getUserGift", {});
    std::set<std::string> givers;
    for (const rapidjson::Value& gift : inbox["giftlist"].GetArray()) givers.insert(gift["friendidx"].GetString());
    EXPECT_TRUE(givers.count(mira.idx));
    EXPECT_EQ(inbox.number("inboxcount"), 4) << "two seeded wands, one seeded ask, Mira's wand";
    EXPECT_EQ(wands(tobin), 4);
    const Answer claimed = ask(tobin, "gift/postReceiveGift", {{"friendidx", mira.idx}, {"friendid", mira.userId}});
    EXPECT_EQ(claimed.number("brush"), 1);
    EXPECT_EQ(claimed.number("inboxcount"), 3);
    EXPECT_EQ(wands(tobin), 5);
    // The first claim took the gift out of the inbox. The refusal still carries a brush field of
    // 0, and the default of -1 tells that apart from a field that is absent.
    const Answer twice = ask(tobin, "gift/postReceiveGift", {{"friendidx", mira.idx}});
    EXPECT_EQ(twice.status(), kRefused);
    EXPECT_EQ(twice.number("brush", -1), 0);

    server->clock().advance(86400);
    // Signs in again after the clock has jumped, so the check does not depend on how long a
    // session lasts.
    const SignedIn nextDay = signIn("phone-mira");
    EXPECT_EQ(ask(nextDay, "gift/postSendGift", {{"friendidx", tobin.idx}}).status(), 0) << "a new day";
    EXPECT_EQ(ask(nextDay, "gift/postSendGift", {{"friendidx", "999999"}}).status(), 400) << "not a friend";
}

TEST_F(ServerCommandsTest, AsksTravelToFriendsAndASentWandAnswersThem) {
    const SignedIn mira = signIn("phone-mira");
    const SignedIn tobin = signIn("phone-tobin");
    ASSERT_EQ(ask(mira, "gift/postAskForGift", {{"userid", mira.userId}, {"friendsidx", tobin.idx}, {"message", "x"}})
                  .status(),
              0);
    // Fetches the inbox anew on each call and returns the indexes of the players asking, so the
    // same question can be put before and after the wand is sent.
    const auto asker = [&](const SignedIn& player) {
        std::set<std::string> from;
        const Answer inbox = this->ask(player, "gift/getUserGift", {});
        for (const rapidjson::Value& request : inbox["requestlist"].GetArray()) from.insert(request["useridx"].GetString());
        return from;
    };
    EXPECT_TRUE(asker(tobin).count(mira.idx));
    EXPECT_EQ(state(mira).text("noaskfriends"), "[" + tobin.idx + "]");
    ask(tobin, "gift/postSendGift", {{"friendidx", mira.idx}});
    EXPECT_FALSE(asker(tobin).count(mira.idx)) << "the wand answered the ask";

    // A seeded friend answers at once; the bulk claim takes every wand of the friends named.
    const Answer full = state(mira);
    // Picks a friend whose H field is 1. The loop keeps overwriting the value, so the last such
    // friend is used.
    std::string seeded;
    for (const rapidjson::Value& friendRow : full["friends"].GetArray())
        if (std::string(friendRow["H"].GetString()) == "1") seeded = friendRow["A"].GetString();
    // The same friend is named twice on purpose. Only one answering wand may come of it, which the
    // gift count of 4 below confirms.
    ask(mira, "gift/postAskForGift", {{"friendsidx", seeded + "," + seeded}});
    const Answer inbox = ask(mira, "gift/getUserGift", {});
    std::string everyone;
    for (const rapidjson::Value& gift : inbox["giftlist"].GetArray())
        everyone += (everyone.empty() ? "" : ",") + std::string(gift["friendidx"].GetString());
    // Two starts bring the count from 5 to 3. The four claimed wands would make 7, and the maximum
    // cuts that to 5.
    ASSERT_EQ(startStage(mira, 1).status(), 0);
    ASSERT_EQ(startStage(mira, 1).status(), 0);
    const Answer all = ask(mira, "gift/postReceiveGiftAll", {{"friendsidx", everyone}, {"facebooksid", ""}});
    EXPECT_EQ(all.number("giftcount"), 4) << "two seeded wands, Tobin's, and the seeded answer";
    EXPECT_EQ(wands(mira), 5) << "the maximum caps the wands claimed";
    EXPECT_EQ(ask(mira, "gift/postReceiveGiftAll", {{"friendsidx", everyone}}).number("giftcount"), 0);
}

TEST_F(ServerCommandsTest, RankingsComeFromTheStoredRecordsBestFirst) {
    const SignedIn player = signIn("phone-1");
    // Five cleared stages put the player sixth of seven, behind the five seeded friends who are
    // further on and ahead of one who is not.
    clearStages(player, 1, 5);
    const Answer world = ask(player, "getRanking", {{"type", "1"}, {"category", "1"}});
    const rapidjson::Value& rows = world["ranklist"];
    ASSERT_EQ(rows.Size(), 7u) << "the seeded friends and the player";
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        EXPECT_EQ(rows[i]["rank"].GetInt(), static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(rows[i - 1]["amount"].GetInt(), rows[i]["amount"].GetInt());
        }
    }
    EXPECT_EQ(std::string(rows[0]["name"].GetString()), "Odile");
    EXPECT_EQ(std::string(rows[5]["userid"].GetString()), player.userId) << "stage 5 comes after 9, before 4";
    const Answer jigsaws = ask(player, "getRanking", {{"type", "2"}, {"category", "2"}});
    EXPECT_EQ(jigsaws["ranklist"][0]["amount"].GetInt(), 3);

    // Far down the world board, the player's own row still follows the first fifty.
    server->withDatabase([](gkserver::Database& db) {
        for (int i = 0; i < 60; ++i)
            db.run("INSERT INTO players (identity, user_id, best_stage) VALUES (?, ?, 100)",
                   {"device:many-" + std::to_string(i), "G_many" + std::to_string(i)});
    });
    const Answer crowded = ask(player, "getRanking", {{"type", "1"}, {"category", "1"}});
    const rapidjson::Value& many = crowded["ranklist"];
    ASSERT_EQ(many.Size(), 51u);
    EXPECT_EQ(std::string(many[50]["userid"].GetString()), player.userId);
    EXPECT_EQ(many[50]["rank"].GetInt(), 66) << "sixty players and five seeded friends are ahead";
    EXPECT_EQ(ask(player, "getRanking", {{"type", "3"}, {"category", "1"}}).status(), 400);
}

TEST_F(ServerCommandsTest, TheDailyStampIsClaimedOnceADayAndGivesTheDaysReward) {
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(state(player).number("daily"), 1);
    // The number is the day whose stamp can still be claimed. Asking for it does not claim it;
    // after the claim it is 0, and the default of -1 tells that 0 from a missing field.
    EXPECT_EQ(ask(player, "getDailyStamp", {}).number("daily"), 1);
    ASSERT_EQ(ask(player, "postDailyStamp", {{"ver", "2"}}).status(), 0);
    EXPECT_EQ(count("SELECT count FROM items WHERE item = 1 AND player = " + player.idx), 1) << "day 1: a potion";
    EXPECT_EQ(ask(player, "getDailyStamp", {}).number("daily", -1), 0);
    EXPECT_EQ(ask(player, "postDailyStamp", {{"ver", "2"}}).status(), kRefused);
    EXPECT_EQ(count("SELECT count FROM items WHERE item = 1 AND player = " + player.idx), 1);
    // The clock moves by exactly one day each time and the stamp is claimed on each, so the day
    // number rises by one per round and reaches the reward of day 4.
    for (int day = 2; day <= 4; ++day) {
        server->clock().advance(86400);
        const SignedIn returning = signIn("phone-1");
        EXPECT_EQ(ask(returning, "getDailyStamp", {}).number("daily"), day);
        ASSERT_EQ(ask(returning, "postDailyStamp", {{"ver", "2"}}).status(), 0);
    }
    EXPECT_EQ(playerValue(player, "piece"), 20) << "day 4: twenty pieces";
}

TEST_F(ServerCommandsTest, OperatorAndWelcomeBackGiftsAreReceivedOnce) {
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(state(player).text("admingiftlist"), "1,2");
    // Looking at a gift does not take it. The claim that follows still succeeds and raises the
    // gold from 100 to 200.
    const Answer shown = ask(player, "getAdminGift", {{"giftidx", "1"}});
    ASSERT_EQ(shown.status(), 0);
    EXPECT_EQ(shown["gift"]["category"].GetInt(), 4);
    EXPECT_EQ(shown["gift"]["amount"].GetInt(), 100);
    EXPECT_EQ(ask(player, "postAdminGift", {{"giftidx", "1"}}).text("category"), "4");
    EXPECT_EQ(playerValue(player, "coin"), 200);
    // Once received, the gift can be neither claimed nor shown again, and it gets the same status
    // as an index that never existed.
    EXPECT_EQ(ask(player, "postAdminGift", {{"giftidx", "1"}}).status(), kRefused);
    EXPECT_EQ(ask(player, "getAdminGift", {{"giftidx", "1"}}).status(), kRefused);
    EXPECT_EQ(ask(player, "getAdminGift", {{"giftidx", "99"}}).status(), kRefused);
    EXPECT_EQ(state(player).text("admingiftlist"), "2");
    EXPECT_EQ(playerValue(player, "coin"), 200);

    EXPECT_EQ(state(player).number("welcomebackgift"), 0);
    EXPECT_EQ(ask(player, "getWelcomebackGift", {}).status(), kRefused);
    // The gift appears only after an absence, here of eight days. Before that it is refused, and
    // afterwards its 50 gold takes the 200 to 250.
    server->clock().advance(8 * 86400);
    const SignedIn back = signIn("phone-1");
    EXPECT_EQ(state(back).number("welcomebackgift"), 1);
    EXPECT_EQ(ask(back, "getWelcomebackGift", {})["gift"]["amount"].GetInt(), 50);
    EXPECT_EQ(ask(back, "postWelcomebackGift", {}).text("category"), "4");
    EXPECT_EQ(ask(back, "postWelcomebackGift", {}).status(), kRefused);
    EXPECT_EQ(playerValue(back, "coin"), 250);
}

TEST_F(ServerCommandsTest, AnItemUnlocksOnceItsStageIsReached) {
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(ask(player, "postItemUnlock", {{"item", "1"}}).status(), kRefused) << "stage 5 not reached";
    clearStages(player, 1, 4);
    // Having cleared stage 4 is not enough: stage 5 has to be started once before its item can be
    // unlocked.
    EXPECT_EQ(ask(player, "postItemUnlock", {{"item", "1"}}).status(), kRefused) << "stage 5 not started";
    ASSERT_EQ(startStage(player, 5).status(), 0);
    EXPECT_EQ(item(ask(player, "postItemUnlock", {{"item", "1"}}), "I1"), 2);
    // The repeat is refused but still reports the stock, unchanged at 2, so it cannot be used to
    // collect more.
    const Answer again = ask(player, "postItemUnlock", {{"item", "1"}});
    EXPECT_EQ(again.status(), kRefused);
    EXPECT_EQ(item(again, "I1"), 2);
    EXPECT_EQ(ask(player, "postItemUnlock", {{"item", "2"}}).status(), kRefused) << "its stage is 8";
}

TEST_F(ServerCommandsTest, TheFullStateCarriesEverythingTheGameMergesInItsReadingTypes) {
    const SignedIn player = signIn("phone-1");
    clearStages(player, 1, 10);
    const Answer full = state(player);
    ASSERT_EQ(full.status(), 0);
    // The types matter as much as the values: a number sent as a text, or the other way round,
    // fails here. The field's name is printed, since the loop would otherwise not show which one
    // was wrong.
    for (const char* number : {"coin", "piece", "stage", "puzzle", "brushmax", "membershiptype",
                               "membershipleftseconds", "ratecount", "daily", "welcomebackgift", "inboxcount"})
        EXPECT_TRUE(full[number].IsInt()) << number;
    for (const char* text : {"useridx", "name", "nogiftfriends", "noaskfriends", "admingiftlist"})
        EXPECT_TRUE(full[text].IsString()) << text;
    EXPECT_TRUE(full["buycoin"]["coin1"].IsString()) << "the game reads the pack counts as texts";
    EXPECT_TRUE(full["user_payment"]["totalpayment"].IsInt());
    EXPECT_TRUE(full["user_payment"]["brushcount"].IsString());
    EXPECT_EQ(full["episodes"].Size(), 2u) << "stage 10 opened episode 2";
    // Ten stages cleared with three stars each.
    EXPECT_EQ(full["episodes"][0]["starcount"].GetInt(), 30);
    EXPECT_EQ(full["friends"].Size(), 6u);
    EXPECT_TRUE(full["friends"][0]["D"].IsString());
    EXPECT_FALSE(full.has("offer")) << "no offer runs on a quiet day";
    EXPECT_EQ(full["items"]["U10"].GetInt(), 0);

    const Answer episode = ask(player, "getUserEpisode", {{"episode", "2"}});
    EXPECT_EQ(episode["episode"]["status"].GetInt(), 1);
    EXPECT_TRUE(episode["admingiftlist"].IsString());
    EXPECT_TRUE(episode["stages"].Empty()) << "no record of episode 2's stages yet";
    EXPECT_EQ(episode["friends"].Size(), 1u) << "Ines's next stage, 15, is on episode 2";
    // Asking for an episode that is not open gets an answer with status 0, and the count below
    // shows that the question did not create the episode for the player.
    const Answer closed = ask(player, "getUserEpisode", {{"episode", "4"}});
    EXPECT_EQ(closed["episode"]["status"].GetInt(), 0)
        << "episode 4 is not open";
    EXPECT_EQ(count("SELECT COUNT(*) FROM episodes WHERE episode = 4 AND player = " + player.idx), 0);
    EXPECT_EQ(ask(player, "getUserEpisode", {{"episode", "37"}}).status(), 400);

    // The day number times 86400 is the first second of 24 December 2030. The player signs in
    // again, because a session from years before would have expired.
    server->clock().pin(gkserver::OfferCalendar::dayNumber(2030, 12, 24) * 86400);
    EXPECT_EQ(state(signIn("phone-1"))["offer"]["offertype"].GetInt(), 2) << "Christmas";
}

TEST_F(ServerCommandsTest, UnknownCommandsAndParametersOfTheWrongShapeAreBadRequests) {
    const SignedIn player = signIn("phone-1");
    EXPECT_EQ(ask(player, "stage/postStageEverything", {}).status(), 400);
    EXPECT_EQ(ask(player, "getUserEpisode", {{"episode", "1.5"}}).status(), 400);
    // Too large for a 32-bit integer. It has to be turned down, not cut to a number that might be
    // a valid episode.
    EXPECT_EQ(ask(player, "getUserEpisode", {{"episode", "99999999999999"}}).status(), 400);
    // Readable JSON, but a list instead of an object with a command. The answer is the bare status
    // with no reason or other field.
    EXPECT_EQ(server->answer("[1,2]"), "{\"packet_status\":400}");
}

}  // namespace

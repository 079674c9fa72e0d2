/*
 * Tests how a stage is built from its JSON definition: the picture is checked, cut into four
 * steps, its random cells are drawn, and jigsaw pieces are hidden in some stages. Other tests read
 * the built step back as cells, clues, opened cells and pieces, also with indexes out of range.
 * Random draws are made repeatable by seeding CommonUtil just before a stage is built, so the
 * number and order of draws during building are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "foundation/CommonUtil.h"
#include "stage/StageInfo.h"
#include "support/TestEnvironment.h"

namespace {

// Joins the texts as they are, without escaping, so the arguments must not contain quotes or
// backslashes.
std::string definitionOf(const std::string& baseInfo, const std::string& colorInfo,
                         const std::string& randomInfo, const std::string& openInfo) {
    return "{\"baseinfo\":\"" + baseInfo + "\",\"colorinfo\":\"" + colorInfo + "\",\"randominfo\":\"" +
           randomInfo + "\",\"openinfo\":\"" + openInfo + "\"}";
}

// A side x side picture with no random and no opened cell.
std::string plainDefinition(int side, const std::string& colorInfo) {
    // Widens the side before multiplying, so that the product is computed in the type the string's
    // length takes.
    const std::string none(static_cast<std::size_t>(side) * side, '0');
    return definitionOf(std::to_string(side) + ";" + std::to_string(side) + ";1", colorInfo, none, none);
}

std::string filled(int side) {
    return std::string(static_cast<std::size_t>(side) * side, '1');
}

// Counts the pieces of the current step only, as stepPieces covers one quarter of the picture.
int countPieces(const StageInfo& info) {
    return static_cast<int>(std::count(info.stepPieces.begin(), info.stepPieces.end(), '1'));
}

class StageInfoTest : public ::testing::Test {
protected:
    // Keeps a reference to each stage in the fixture. create hands out an autoreleased object, and
    // the plain pointer returned here would dangle once the pool is drained.
    StageInfo* make(int stage, const std::string& definition, int step = 1, int playCount = 0) {
        StageInfo* info = StageInfo::create(stage, definition, step, playCount);
        kept.emplace_back(info);
        return info;
    }

    // Declared before the kept stages and therefore destroyed after them, so the stages are
    // released while the environment still exists.
    TestEnvironment env;
    std::vector<loom::RefPtr<StageInfo>> kept;
};

TEST_F(StageInfoTest, ReadsTheDefinitionAndBuildsTheStep) {
    const std::string color = "1100010100111010";
    const std::string opened = "0000001";
    StageInfo* info = make(3, definitionOf("4;4;1", color, std::string(16, '0'), opened), 2, 6);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isPlayable());
    EXPECT_EQ(info->stage, 3);
    EXPECT_EQ(info->playCount, 6);
    EXPECT_EQ(info->step, 2);
    EXPECT_EQ(info->size, 4);
    EXPECT_EQ(info->half, 2);
    EXPECT_EQ(info->colorInfo, color);
    EXPECT_EQ(info->openInfo, opened);
    // Step 2 is the top right quarter: the rows 1100 and 0101 end in 00 and 01, which gives
    // "0001".
    EXPECT_EQ(info->stepCells, "0001");
    EXPECT_EQ(info->stepPieces, "0000");
    EXPECT_EQ(info->playTime, 0);
    EXPECT_EQ(info->pieceCount, 0);
}

// Steps 1 to 4 are the top left, top right, bottom left and bottom right quarters, read row by
// row. In the 4 x 4 picture step 3 takes the first halves of the rows 0011 and 1010, which gives
// "0010".
TEST_F(StageInfoTest, EachStepIsOneQuarter) {
    struct Case {
        int side;
        const char* picture;
        int step;
        const char* cells;
    } cases[] = {
        {4, "1100010100111010", 1, "1101"},
        {4, "1100010100111010", 2, "0001"},
        {4, "1100010100111010", 3, "0010"},
        {4, "1100010100111010", 4, "1110"},
        {4, "1100010100111010", 0, "1100"},  // any other step reads the first cells in order
        {4, "1100010100111010", 7, "1100"},
        {5, "1000001000001000001000001", 1, "1001"},  // odd: the last row and column are never played
        {5, "1000001000001000001000001", 4, "1001"},
        {5, "0000100001000010000111111", 2, "0000"},
        {5, "0000100001000010000111111", 3, "0000"},
    };
    for (const Case& c : cases) {
        StageInfo* info = make(1, plainDefinition(c.side, c.picture), c.step);
        EXPECT_EQ(info->stepCells, c.cells) << c.picture << " step " << c.step;
        // The division rounds down, so side 5 has quarters of 2 x 2. Its step 4 covers rows and
        // columns 2 and 3, and index 4 is left over.
        EXPECT_EQ(info->half, c.side / 2);
    }
}

TEST_F(StageInfoTest, StepsMatchTheCataloguePictures) {
    GameConfig* config = GameConfig::getInstance();
    config->setStageJson();
    for (int stage : {1, 2}) {
        for (int step = 1; step <= 4; ++step) {
            StageInfo* info = make(stage, config->getStageInfo(stage).definition, step);
            // The stage cuts its quarter from the full definition while the catalogue has its own
            // way to a step, and the two must agree. A random cell that came out empty would break
            // the match.
            EXPECT_EQ(info->stepCells, config->getStageStepInfo(stage, step)) << stage << " step " << step;
        }
    }
}

TEST_F(StageInfoTest, RefusedDefinitionsLeaveANewStageEmpty) {
    // Texts that fit a side of 10, so rows that spoil only the side or one of the texts are
    // refused for that reason alone. Side 41 gets texts of its own length for the same purpose.
    const std::string full10 = filled(10), none10(100, '0');
    struct Case {
        const char* why;
        std::string definition;
    } cases[] = {
        {"not JSON", "stage ten"},
        {"an array", "[1, 2]"},
        {"no baseinfo", "{\"colorinfo\":\"" + filled(2) + "\"}"},
        {"baseinfo not a text",
         "{\"baseinfo\":10,\"colorinfo\":\"" + full10 + "\",\"randominfo\":\"" + none10 + "\"}"},
        {"empty baseinfo", definitionOf("", full10, none10, "")},
        {"side 0", definitionOf("0;0", full10, none10, "")},
        {"side 1", definitionOf("1;1", "1", "0", "")},
        {"negative side", definitionOf("-4", full10, none10, "")},
        {"side 41", definitionOf("41;41", filled(41), std::string(41 * 41, '0'), "")},
        {"huge side", definitionOf("99999999999", full10, none10, "")},
        {"no colorinfo", "{\"baseinfo\":\"10\",\"randominfo\":\"" + none10 + "\"}"},
        {"no randominfo", "{\"baseinfo\":\"10\",\"colorinfo\":\"" + full10 + "\"}"},
        {"short colorinfo", definitionOf("10", filled(9), none10, "")},
        {"short randominfo", definitionOf("10", full10, std::string(99, '0'), "")},
        {"other characters in colorinfo", definitionOf("10", "2" + full10.substr(1), none10, "")},
        {"other characters in randominfo", definitionOf("10", full10, "x" + none10.substr(1), "")},
        {"colorinfo not a text", "{\"baseinfo\":\"2\",\"colorinfo\":1111,\"randominfo\":\"0000\"}"},
    };
    for (const Case& c : cases) {
        StageInfo* info = make(20, c.definition, 2, 3);
        // A refused definition still gives an object and not null, so callers have to ask
        // isPlayable.
        ASSERT_NE(info, nullptr) << c.why;
        EXPECT_FALSE(info->isPlayable()) << c.why;
        EXPECT_EQ(info->size, 0) << c.why;
        EXPECT_EQ(info->half, 0) << c.why;
        EXPECT_EQ(info->colorInfo, "") << c.why;
        EXPECT_EQ(info->stepCells, "") << c.why;
        EXPECT_EQ(info->stepPieces, "") << c.why;
        // The readers must cope with an empty stage: a row gives no runs and a cell gives "0",
        // without reaching into the empty texts.
        EXPECT_EQ(info->getRowData(0), "") << c.why;
        EXPECT_EQ(info->getInfo(0), "0") << c.why;
        EXPECT_EQ(info->stage, 20) << c.why;  // the figures of the call are still taken
        EXPECT_EQ(info->step, 2) << c.why;
    }
}

TEST_F(StageInfoTest, ARefusedDefinitionKeepsTheLoadedPicture) {
    const std::string picture = "1100010100111010";
    StageInfo* info = make(3, plainDefinition(4, picture), 1);
    info->stepResults[0] = "11BB";
    info->playTime = 50;
    // The random text has 2 characters where 16 are needed, so this update is refused although its
    // picture is good.
    info->onUpdateInfo(3, definitionOf("4", picture, "01", ""), 2, 1);
    EXPECT_FALSE(info->isPlayable());
    EXPECT_EQ(info->colorInfo, picture);
    EXPECT_EQ(info->stepCells, "1101");  // still step 1's cells
    // The play time is reset even by a refused update, from 50 to 0, while the picture, the cells
    // and the step results stay.
    EXPECT_EQ(info->playTime, 0);
    EXPECT_EQ(info->stepResults[0], "11BB");

    // A refusal isn't final: the same object becomes playable again with a good definition and now
    // builds step 2.
    info->onUpdateInfo(3, plainDefinition(4, picture), 2, 1);
    EXPECT_TRUE(info->isPlayable());
    EXPECT_EQ(info->stepCells, "0001");
}

TEST_F(StageInfoTest, AcceptsTheSmallestAndLargestSides) {
    for (int side : {2, 3, 40}) {
        StageInfo* info = make(1, plainDefinition(side, filled(side)));
        EXPECT_TRUE(info->isPlayable()) << side;
        // Side 3 leaves a single cell per step, since 3 / 2 is 1, and side 40 gives 20 * 20 = 400.
        EXPECT_EQ(info->stepCells, std::string(static_cast<std::size_t>(side / 2) * (side / 2), '1')) << side;
    }
    // Extra items of "baseinfo", empty ones and a longer picture than needed are fine.
    StageInfo* loose = make(1, definitionOf(";;2;junk", "10011", "0000", ""));
    EXPECT_TRUE(loose->isPlayable());
    // The empty items before the 2 are passed over and "junk" after it is ignored. The five
    // characters of the picture cover the four that are needed.
    EXPECT_EQ(loose->size, 2);
    EXPECT_EQ(loose->stepCells, "1");
}

TEST_F(StageInfoTest, StepResultsSurviveReloadsAndNewSteps) {
    StageInfo* info = make(4, plainDefinition(4, filled(4)));
    info->stepResults = {"1111", "1B1B", "", ""};
    // Both a new step and a reload build the cells anew. Neither may touch the results, as they
    // hold what was painted in the other steps.
    info->onUpdateStep(2);
    info->onUpdateInfo(4, plainDefinition(4, filled(4)), 1, 9);
    EXPECT_EQ(info->stepResults[0], "1111");
    EXPECT_EQ(info->stepResults[1], "1B1B");
    EXPECT_EQ(info->playCount, 9);
}

// A 2 x 2 picture whose only step cell is random: its fill depends on one draw.
TEST_F(StageInfoTest, RandomCellsFillMoreOftenWithMorePlays) {
    struct Case {
        int playCount;
        // The lowest draw from 1 to 100 that fills the cell: 51, less 5 for every five full plays,
        // and never below 1. So 9 plays give 46, 49 give 6, and from 50 plays on every draw fills
        // it.
        int fillsFromDraw;
    } cases[] = {{0, 51}, {4, 51}, {5, 46}, {9, 46}, {10, 41},
                 {45, 6}, {49, 6}, {50, 1}, {99, 1}, {100000, 1}};
    const std::string definition = definitionOf("2", "1111", "1111", "");
    for (const Case& c : cases) {
        // With a threshold of 1 no draw can leave the cell empty, so that half of the final check
        // counts as met from the start.
        bool sawFilled = false, sawEmpty = c.fillsFromDraw == 1;
        for (unsigned seed = 1; seed <= 300; ++seed) {
            // Seeds twice with the same number: first to learn the draw, then to let the stage
            // make the same one. This works only while the cell's draw is the first one made in
            // building the step.
            CommonUtil::seedRandom(seed);
            const int draw = CommonUtil::getRandom(1, 100);
            CommonUtil::seedRandom(seed);
            StageInfo* info = make(1, definition, 1, c.playCount);
            const bool cellFilled = info->getInfo(0) == "1";
            ASSERT_EQ(cellFilled, draw >= c.fillsFromDraw) << "plays " << c.playCount << " draw " << draw;
            sawFilled |= cellFilled;
            sawEmpty |= !cellFilled;
        }
        // Makes sure the 300 seeds fell on both sides of the threshold, as the comparison above
        // would prove little otherwise.
        EXPECT_TRUE(sawFilled && sawEmpty) << c.playCount;
    }
}

TEST_F(StageInfoTest, OnlyFilledCellsCanBeRandom) {
    // Row 0: filled and random, filled only, random only, empty.
    StageInfo* info = make(1, definitionOf("4", "1100000000000000", "1010000000000000", ""), 1, 100);
    EXPECT_EQ(info->stepCells.substr(0, 2), "11");
    // Step 2 begins at picture cell 2, which is marked random but isn't filled. At 100 plays every
    // draw fills a random cell, so a "0" here shows that the mark alone doesn't count.
    info = make(1, definitionOf("4", "1100000000000000", "1010000000000000", ""), 2, 100);
    EXPECT_EQ(info->stepCells.substr(0, 2), "00");
}

TEST_F(StageInfoTest, EmptyRandomCellsCountAsEmptyForCluesAndPieces) {
    // Stage 20, every cell random: about half come out empty at 0 plays.
    const std::string definition = definitionOf("10", filled(10), filled(10), "");
    int emptySeen = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CommonUtil::seedRandom(seed);
        StageInfo* info = make(20, definition, 3, 0);
        const int half = info->half;
        for (int k = 0; k < half * half; ++k) {
            if (info->stepCells[k] == '0') ++emptySeen;
            if (info->stepPieces[k] == '1') {
                // Pieces have to follow the cells as drawn and not the picture, in which every
                // cell is filled. A piece on a cell that came out empty could not be found by
                // painting.
                ASSERT_EQ(info->stepCells[k], '1') << "seed " << seed << " cell " << k;
            }
        }
        for (int r = 0; r < half; ++r)
            EXPECT_EQ(info->getRowData(r), StageInfo::changeInfoData(info->stepCells.substr(r * half, half)));
    }
    // If no cell had come out empty, the checks in the loop would have passed without testing
    // anything.
    EXPECT_GT(emptySeen, 0);
}

TEST_F(StageInfoTest, OpenedCellsMapThroughTheStepAndStopAtTheEnd) {
    // 4 x 4, "openinfo" covers only the first 7 picture cells; picture cell 6 is open.
    StageInfo* info = make(1, definitionOf("4", filled(4), std::string(16, '0'), "0100001"), 1);
    struct Case {
        int step;
        int k;
        bool opened;
    } cases[] = {
        {1, 1, true},   // picture 1
        {1, 3, false},  // picture 5
        {2, 2, true},   // picture 6
        {2, 3, false},  // picture 7: past the end
        {4, 3, false},  // picture 15: past the end
        {3, 0, false},  // picture 8
        {0, 6, true},   // unknown step: the index itself
        {1, -1, false}, {1, 1000, false},
    };
    // The step comes from the argument. The stage itself stays at step 1 throughout, so cells of
    // the other quarters can be asked for too.
    for (const Case& c : cases) EXPECT_EQ(info->checkOpened(c.step, c.k), c.opened) << c.step << "/" << c.k;
}

// The row is k / 5 and the column k % 5, with 5 added to the column in steps 2 and 4 and to the
// row in steps 3 and 4. For step 3 and k 24 that is row 4 + 5 and column 4, index 94. Any other
// step returns k unchanged.
TEST_F(StageInfoTest, MapsLocalCellsToThePicture) {
    StageInfo* info = make(1, plainDefinition(10, filled(10)));
    struct Case {
        int step;
        int k;
        int index;
    } cases[] = {{1, 0, 0},   {1, 6, 11}, {2, 0, 5},   {2, 6, 16},  {3, 0, 50},
                 {3, 24, 94}, {4, 0, 55}, {4, 24, 99}, {0, 13, 13}, {5, 13, 13}};
    for (const Case& c : cases) EXPECT_EQ(info->changeIndex(c.step, c.k), c.index) << c.step << "/" << c.k;

    StageInfo* empty = make(1, "{}");
    EXPECT_EQ(empty->changeIndex(2, 7), 7);  // no picture: nothing to map to
}

TEST_F(StageInfoTest, CellReadsPastTheStepGiveZero) {
    StageInfo* info = make(1, plainDefinition(4, "1100010100111010"));
    struct Case {
        int k;
        const char* cell;
    } cases[] = {{0, "1"}, {1, "1"}, {2, "0"}, {3, "1"}, {4, "0"}, {-1, "0"}, {99, "0"}};
    // The step has four cells, so 0 to 3 are real reads, and both a negative index and one past
    // the end must give "0".
    for (const Case& c : cases) EXPECT_EQ(info->getInfo(c.k), c.cell) << c.k;
}

// A piece shows only in a jigsaw stage with clear state 0, a best stage below it and an index
// inside the step. For stage 20 a best stage of 19 still shows it and 20 no longer does.
TEST_F(StageInfoTest, PiecesShowOnlyWhileTheStageIsStillToBeCleared) {
    StageInfo* info = make(20, plainDefinition(4, filled(4)));
    // Placed by hand, so the test knows the piece is on cell 1 and doesn't depend on draws.
    info->stepPieces = "0100";
    struct Case {
        int stage;
        int clearState;
        int bestStage;
        int k;
        const char* piece;
    } cases[] = {
        {20, 0, 0, 1, "1"}, {20, 0, 19, 1, "1"}, {20, 0, 0, 0, "0"},
        {20, 3, 0, 1, "0"}, {20, 0, 20, 1, "0"}, {20, 0, 25, 1, "0"},
        {21, 0, 0, 1, "0"}, {20, 0, 0, 4, "0"},  {20, 0, 0, -1, "0"},
    };
    for (const Case& c : cases) {
        // Changing the number leaves the pieces in place. Stage 21 therefore gives "0" because of
        // the check made on reading, not because its step has no piece.
        info->stage = c.stage;
        info->clearState = c.clearState;
        EXPECT_EQ(info->getPieceInfo(c.k, c.bestStage), c.piece)
            << "stage " << c.stage << " clear " << c.clearState << " best " << c.bestStage << " k " << c.k;
    }
}

TEST_F(StageInfoTest, PiecesFollowThePlayersBestStage) {
    StageInfo* info = make(20, plainDefinition(4, filled(4)));
    info->stepPieces = "0100";
    struct Case {
        int bestStage;
        const char* piece;
    } cases[] = {{0, "1"}, {19, "1"}, {20, "0"}, {35, "0"}};
    for (const Case& c : cases) {
        UserInfo::getInstance()->bestStage = c.bestStage;
        // Without a second argument the best stage is taken from UserInfo, which is why the loop
        // sets it there.
        EXPECT_EQ(info->getPieceInfo(1), c.piece) << c.bestStage;
    }
    // Drops the shared player data, so the best stage of 35 doesn't reach later tests.
    UserInfo::destroyInstance();
}

TEST_F(StageInfoTest, StageTenHidesItsFirstPieceOnCell18) {
    // Cell 18 of step 1 (row 3, column 3) is empty: the piece is put there all the same.
    std::string picture = filled(10);
    // The picture is 10 wide and the step 5, so row 3, column 3 is index 33 here and 3 * 5 + 3 =
    // 18 within the step.
    picture[3 * 10 + 3] = '0';
    // Several seeds show that the place is fixed and doesn't come from a draw.
    for (unsigned seed : {1u, 2u, 3u}) {
        CommonUtil::seedRandom(seed);
        StageInfo* info = make(10, plainDefinition(10, picture), 1);
        EXPECT_EQ(countPieces(*info), 1);
        EXPECT_EQ(info->stepPieces[18], '1');
    }
}

TEST_F(StageInfoTest, StageTenWithASmallFirstStepHidesNoFixedPiece) {
    // Sides 8 and 9 give steps of 4 x 4 with indexes up to 15, so cell 18 doesn't exist and
    // writing to it would run past the end. Side 10 has 25 cells per step.
    for (int side : {2, 8, 9}) {
        StageInfo* info = make(10, plainDefinition(side, filled(side)), 1);
        EXPECT_TRUE(info->isPlayable()) << side;
        EXPECT_EQ(countPieces(*info), 0) << side;
    }
}

TEST_F(StageInfoTest, JigsawStagesHideFiveToEightPiecesOnFilledClosedCells) {
    // Picture with empty cells and a few opened ones in every step.
    std::string picture = filled(10), opened(100, '0');
    // Every seventh cell is emptied and every eleventh from 3 on is opened, which leaves each
    // quarter a mix of allowed and forbidden places.
    for (int i = 0; i < 100; i += 7) picture[i] = '0';
    for (int i = 3; i < 100; i += 11) opened[i] = '1';
    const std::string definition = definitionOf("10", picture, std::string(100, '0'), opened);
    struct Case {
        int stage;
        int step;
    } cases[] = {{10, 2}, {10, 3}, {10, 4}, {20, 1}, {20, 4}, {700, 2}};
    // Stage 10 appears only from step 2 on, because its first step hides the one fixed piece
    // instead.
    for (const Case& c : cases) {
        int most = 0;
        for (unsigned seed = 1; seed <= 150; ++seed) {
            CommonUtil::seedRandom(seed);
            StageInfo* info = make(c.stage, definition, c.step);
            const int pieces = countPieces(*info);
            // The range must hold for every seed, so a search that ends early with fewer than five
            // pieces fails here with its seed named.
            ASSERT_GE(pieces, 5) << c.stage << "/" << c.step << " seed " << seed;
            ASSERT_LE(pieces, 8) << c.stage << "/" << c.step << " seed " << seed;
            most = std::max(most, pieces);
            for (int k = 0; k < 25; ++k) {
                if (info->stepPieces[k] != '1') continue;
                ASSERT_EQ(info->stepCells[k], '1') << "a piece on an empty cell";
                ASSERT_FALSE(info->checkOpened(c.step, k)) << "a piece on an opened cell";
            }
        }
        // The bounds above would also pass with a lower limit. Reaching 8 in some seed shows that
        // the limit is 8 itself.
        EXPECT_EQ(most, 8) << "the eighth piece is the last";
    }
}

// The stages tested with pieces are multiples of ten. The neighbours 9, 11 and 699 catch a rule
// that is off by one, and 15 one that goes by fives.
TEST_F(StageInfoTest, OtherStagesHideNoPieces) {
    for (int stage : {1, 9, 11, 15, 699}) {
        StageInfo* info = make(stage, plainDefinition(10, filled(10)), 1);
        EXPECT_EQ(countPieces(*info), 0) << stage;
    }
}

TEST_F(StageInfoTest, PieceSearchGivesUpAfterSevenPasses) {
    // One filled cell: each pass draws once for it until a piece lands there.
    const std::string definition = plainDefinition(2, "1000");
    for (unsigned seed = 1; seed <= 200; ++seed) {
        CommonUtil::seedRandom(seed);
        std::vector<int> draws;
        // Seven draws are the most the search can use for one cell. The eighth is needed to check
        // where the sequence stands afterwards.
        for (int i = 0; i < 8; ++i) draws.push_back(CommonUtil::getRandom(1, 100));
        // A draw above 80 places the piece, so 81 does and 80 doesn't. Only the first seven draws
        // are searched.
        const auto hit = std::find_if(draws.begin(), draws.begin() + 7, [](int t) { return t > 80; });
        const bool expectPiece = hit != draws.begin() + 7;
        // With the first hit at index 2 the search has used 3 draws, so the next one must be
        // draws[3]. Without a hit all 7 are used.
        const int drawsUsed = expectPiece ? static_cast<int>(hit - draws.begin()) + 1 : 7;

        CommonUtil::seedRandom(seed);
        StageInfo* info = make(30, definition, 1);
        ASSERT_EQ(info->stepPieces, expectPiece ? "1" : "0") << "seed " << seed;
        // The next number after building tells how many were drawn, which shows that the search
        // stops at its first piece or after the seventh pass.
        ASSERT_EQ(CommonUtil::getRandom(1, 100), draws[drawsUsed]) << "seed " << seed;
    }
}

// Each run of filled cells is written as its start and the index after its end, followed by a
// comma: "1101" has cells 0 and 1, then cell 3, giving "0;2,3;4,". A line without filled cells
// gives an empty text.
TEST_F(StageInfoTest, RunListsOfLines) {
    struct Case {
        const char* line;
        const char* runs;
    } cases[] = {
        {"0110", "1;3,"}, {"1101", "0;2,3;4,"}, {"1111", "0;4,"},          {"0000", ""},
        {"", ""},         {"1", "0;1,"},        {"10101", "0;1,2;3,4;5,"}, {"0000000001", "9;10,"},
    };
    for (const Case& c : cases) EXPECT_EQ(StageInfo::changeInfoData(c.line), c.runs) << c.line;
}

TEST_F(StageInfoTest, RowAndColumnCluesOfTheStep) {
    // Step 1 of this 8 x 8 picture:
    //   1101
    //   0000
    //   1111
    //   0110
    const std::string picture =
        "11010000"
        "00000000"
        "11110000"
        "01100000"
        "00000000"
        "00000000"
        "00000000"
        "00000000";
    StageInfo* info = make(1, plainDefinition(8, picture), 1);
    const char* rows[] = {"0;2,3;4,", "", "0;4,", "1;3,"};
    // Columns use the same form, read from top to bottom: column 1 holds 1, 0, 1, 1 and so gives
    // "0;1,2;4,".
    const char* columns[] = {"0;1,2;3,", "0;1,2;4,", "2;4,", "0;1,2;3,"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(info->getRowData(i), rows[i]) << "row " << i;
        EXPECT_EQ(info->getColumnData(i), columns[i]) << "column " << i;
    }
    EXPECT_EQ(info->getRowData(4), "");  // past the step
}

TEST_F(StageInfoTest, CreateHandsOutAnAutoreleasedStage) {
    // Calls create directly, since make would add the fixture's reference and spoil the count at
    // the end.
    StageInfo* info = StageInfo::create(1, plainDefinition(2, "1111"), 1, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(loom::AutoreleasePool::current().contains(info));
    // Taken before the pool is drained, because the pool's reference is the one keeping the stage
    // alive until then.
    loom::RefPtr<StageInfo> held = info;
    loom::AutoreleasePool::current().drain();
    // Draining releases the pool's reference, so the count of 1 is the one held here. A higher
    // count would mean that create leaks a reference.
    EXPECT_EQ(held->referenceCount(), 1u);
}

}  // namespace

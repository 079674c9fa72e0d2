/*
 * Checks the lookups of GameConfig: stages per episode, jigsaw stages, the stage catalogue,
 * picture quarters, unlocks, rewards, colours, jigsaw pieces and the content scale. The catalogue
 * tests share one path: setStageJson() finds json/stage.json through the FileUtils search paths
 * and fills stageList, from which getStageInfo(), getStageAnswer() and getStageStepInfo() then
 * read. SetUp() empties that list, so a test that needs rows has to call setStageJson() or
 * setPicture() first. Most tests walk a table of cases and stream the failing input into the
 * message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "foundation/CommonUtil.h"
#include "foundation/LanguageManager.h"
#include "support/TestEnvironment.h"

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    // The config comes from getInstance(), so rows read by one test could still be there for the
    // next. Clearing them lets ReadsTheCatalogue see the state before the first read.
    void SetUp() override {
        config = GameConfig::getInstance();
        config->stageList.clear();
    }

    // A catalogue row whose definition holds only the given picture text.
    void setPicture(int stage, const std::string& colorInfo) {
        // Rows are indexed by stage number itself, so the list needs one slot more than there are
        // stages; slot 0 belongs to no stage.
        config->stageList.resize(GameConfig::kStageCount + 1);
        // The text goes into the JSON unescaped, so a picture with a quote or backslash would make
        // the definition unreadable. "abc" gives {"baseinfo":"0","colorinfo":"abc"}.
        config->stageList[stage].definition = "{\"baseinfo\":\"0\",\"colorinfo\":\"" + colorInfo + "\"}";
    }

    // Puts a catalogue of the test's own under the writable directory and points the search paths
    // there, so the next setStageJson() reads this text.
    void writeCatalogue(const std::string& text) {
        // An ofstream creates a missing file but not a missing directory, so the directories have
        // to come first.
        std::filesystem::create_directories(env.writableDir + "/assets/json");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(env.writableDir + "/assets/json/stage.json") << text;
        loom::FileUtils::getInstance()->setSearchPaths({env.writableDir + "/assets"});
    }

    // Being a member, it is built before SetUp() runs and destroyed after the test, anew for each
    // test.
    TestEnvironment env;
    GameConfig* config = nullptr;
};

// Episodes 1 and 2 have 10 stages and episodes 3 to 36 have 20: 2 * 10 + 34 * 20 = 700. The list
// has 37 entries because entry 0 is an empty one that lets the episode number serve as index.
TEST_F(GameConfigTest, EpisodesHoldTenThenTwentyStages) {
    ASSERT_EQ(config->episodeStages.size(), 37u);
    EXPECT_TRUE(config->getEpisodeStage(0).empty());
    EXPECT_EQ(config->getEpisodeStage(1).size(), 10u);
    EXPECT_EQ(config->getEpisodeStage(3).front(), 21);
    EXPECT_EQ(config->getEpisodeStage(3).back(), 40);
    EXPECT_EQ(config->getEpisodeStage(36).size(), 20u);

    // Joining the episodes in order and comparing with 1, 2, 3... shows that their ranges have no
    // gap, no overlap and no stage out of order.
    std::vector<int> everyStage;
    for (int episode = 1; episode <= 36; ++episode)
        for (int stage : config->getEpisodeStage(episode)) everyStage.push_back(stage);
    // Has to be an ASSERT: the loop below indexes 700 entries and would run past a shorter list.
    ASSERT_EQ(everyStage.size(), 700u);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(everyStage[i], i + 1);
}

TEST_F(GameConfigTest, FindsTheEpisodeOfAStageAndItsLastStage) {
    // The pairs sit on both sides of the borders (10/11, 20/21, 40/41), where a division that is
    // off by one would show. Stages outside 1 to 700 belong to episode 0.
    struct Case {
        int stage;
        int episode;
    } stages[] = {{1, 1},  {10, 1},   {11, 2}, {20, 2},  {21, 3}, {40, 3},
                  {41, 4}, {700, 36}, {0, 0},  {701, 0}, {-5, 0}};
    for (const Case& c : stages) EXPECT_EQ(config->getStageToEpisode(c.stage), c.episode) << c.stage;

    // From episode 3 on the last stage is 20 + (episode - 2) * 20: episode 3 gives 40, episode 36
    // gives 20 + 680 = 700. An episode that does not exist gives 0.
    struct LastCase {
        int episode;
        int last;
    } lasts[] = {{1, 10}, {2, 20}, {3, 40}, {36, 700}, {0, 0}, {37, 0}, {-1, 0}};
    for (const LastCase& c : lasts) EXPECT_EQ(config->getLastStage(c.episode), c.last) << c.episode;
}

TEST_F(GameConfigTest, EveryTenthStageOwnsAJigsaw) {
    // 15 fails because it is no multiple of ten; 710 is one but lies past the last stage, so it
    // gives 0 as well.
    struct Case {
        int stage;
        int episode;
    } cases[] = {{10, 1}, {20, 2}, {30, 3}, {40, 3}, {690, 36}, {700, 36}, {15, 0}, {0, 0}, {710, 0}};
    for (const Case& c : cases) EXPECT_EQ(config->getPuzzleEpisode(c.stage), c.episode) << c.stage;

    EXPECT_EQ(config->getPuzzleStage(1), std::vector<int>{10});
    EXPECT_EQ(config->getPuzzleStage(3), (std::vector<int>{30, 40}));
    EXPECT_EQ(config->getPuzzleStage(36), (std::vector<int>{690, 700}));
    // A set counts distinct stages: one each for episodes 1 and 2 and two each for the other 34,
    // so 2 + 68 = 70. Episode 0 is walked too and must add nothing.
    std::set<int> jigsaws;
    for (int episode = 0; episode <= 36; ++episode)
        for (int stage : config->getPuzzleStage(episode)) jigsaws.insert(stage);
    EXPECT_EQ(jigsaws.size(), 70u);
    for (int stage : jigsaws) EXPECT_EQ(stage % 10, 0);
}

TEST_F(GameConfigTest, OutOfRangeLookupsAnswerEmpty) {
    for (int episode : {-1, 37, 1000}) {
        EXPECT_TRUE(config->getEpisodeStage(episode).empty()) << episode;
        EXPECT_TRUE(config->getPuzzleStage(episode).empty()) << episode;
    }
    // Read before the stage lookups, so that their empty answers come from the range check and not
    // from an empty list.
    config->setStageJson();
    // 701 is the first index past the list, whose 701 rows run from 0 to 700.
    for (int stage : {-1, 701, 100000}) {
        EXPECT_TRUE(config->getStageInfo(stage).definition.empty()) << stage;
        EXPECT_EQ(config->getStageAnswer(stage), "") << stage;
        EXPECT_EQ(config->getStageStepInfo(stage, 1), "") << stage;
    }
}

// Stages 0, 5 and 6 are empty for different reasons: no such stage, an entry of the wrong kind,
// and no entry.
TEST_F(GameConfigTest, ReadsTheCatalogue) {
    EXPECT_EQ(config->getStageInfo(1).en, "");  // nothing read yet
    config->setStageJson();
    ASSERT_EQ(config->stageList.size(), 701u);

    const StageListInfo first = config->getStageInfo(1);
    EXPECT_EQ(first.en, "Cat");
    EXPECT_EQ(first.de, "Katze");
    EXPECT_EQ(first.kr, "\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4");
    EXPECT_EQ(first.question, "What is it?");
    EXPECT_EQ(first.stagetime, 120);
    // rfind() with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(first.definition.rfind("{\"baseinfo\":\"10;10;1\"", 0), 0u);

    EXPECT_EQ(config->getStageInfo(700).en, "Last cat");
    EXPECT_TRUE(config->getStageInfo(0).definition.empty());
    EXPECT_TRUE(config->getStageInfo(5).definition.empty());  // not an object in the file
    EXPECT_TRUE(config->getStageInfo(6).definition.empty());  // not in the file
}

TEST_F(GameConfigTest, AMissingOrBrokenCatalogueKeepsWhatWasRead) {
    config->setStageJson();
    ASSERT_EQ(config->getStageInfo(1).en, "Cat");

    // Nothing at all, an object cut off before its braces close, and valid JSON without rows. The
    // cut one already names "Dog" for stage 1, so "Cat" surviving shows that a half-read document
    // is not applied.
    const char* broken[] = {"", "{\"1\": {\"en\": \"Dog\"", "[1, 2, 3]"};
    for (const char* text : broken) {
        writeCatalogue(text);
        config->setStageJson();
        EXPECT_EQ(config->getStageInfo(1).en, "Cat") << text;
        EXPECT_EQ(config->stageList.size(), 701u);
    }

    // Here no catalogue can be found at all, as opposed to one with bad content.
    loom::FileUtils::getInstance()->setSearchPaths({env.writableDir + "/nowhere"});
    config->setStageJson();
    EXPECT_EQ(config->getStageInfo(1).en, "Cat");
}

// A document that parses but holds no stage rows still gives the catalogue its 701 empty rows.
TEST_F(GameConfigTest, ACatalogueWithoutRowsIsReadAsEmptyRows) {
    const char* rowless[] = {"[1, 2, 3]", "{}", "\"text\"", "7"};
    for (const char* text : rowless) {
        // Without this the 701 rows could be left over from the case before, and the size would
        // prove nothing about this read.
        config->stageList.clear();
        writeCatalogue(text);
        config->setStageJson();
        EXPECT_EQ(config->stageList.size(), 701u) << text;
        EXPECT_EQ(config->getStageInfo(700).definition, "") << text;
    }
}

TEST_F(GameConfigTest, ARereadOverwritesOnlyTheStagesItHolds) {
    config->setStageJson();
    // Covers three situations at once: stage 1 is a proper row, stage 3 is present but a string,
    // and stage 10 is absent. The stage time is given as text and has to arrive as the number 45.
    writeCatalogue(R"({"1": {"en": "Dog", "stagetime": "45"}, "3": "not a row"})");
    config->setStageJson();
    EXPECT_EQ(config->getStageInfo(1).en, "Dog");
    EXPECT_EQ(config->getStageInfo(1).de, "");  // the whole row is replaced
    EXPECT_EQ(config->getStageInfo(1).stagetime, 45);
    EXPECT_EQ(config->getStageInfo(3).en, "Frame");  // kept
    EXPECT_EQ(config->getStageInfo(10).en, "Castle");
}

// English steps in both when the language has no word for the stage ("de", stage 3) and when the
// code is unknown ("xx"). If the catalogue lacks the stage, there is no English word either and
// the answer is empty.
TEST_F(GameConfigTest, AnswerWordFollowsTheLanguageWithEnglishFallback) {
    config->setStageJson();
    struct Case {
        const char* code;
        int stage;
        const char* expected;
    } cases[] = {
        {"ko", 1, "\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4"},
        {"de", 1, "Katze"},
        {"de", 3, "Frame"},  // empty "de"
        {"fr", 1, "Chat"},
        {"es", 1, "Gato"},
        {"pt", 20, "Rosquinha"},
        {"ja", 1, "\xe3\x81\xad\xe3\x81\x93"},
        {"zh", 1, "\xe7\x8c\xab"},
        {"kr", 1, "Cat"},  // "kr" is a file name, not a language code
        {"en", 1, "Cat"},
        {"xx", 10, "Castle"},
        {"en", 6, ""},  // a stage the catalogue lacks
    };
    for (const Case& c : cases) {
        // getStageAnswer() takes no language argument, so the code has to be set on the shared
        // manager before each call.
        LanguageManager::getInstace()->languageCode = c.code;
        EXPECT_EQ(config->getStageAnswer(c.stage), c.expected) << c.code << " " << c.stage;
    }
}

// The side is the whole square root of the length and a quarter is side / 2 wide. For 16 letters
// that is side 4, quarter 2: step 1 takes "ab" from row "abcd" and "ef" from row "efgh". For 25
// letters the side is 5 and the quarter still 2, so step 4 takes columns 2 and 3 of rows 2 and 3,
// "mn" and "rs".
TEST_F(GameConfigTest, CutsThePictureIntoFourQuarters) {
    struct Case {
        const char* picture;
        int step;
        const char* expected;
    } cases[] = {
        {"abcdefghijklmnop", 1, "abef"},
        {"abcdefghijklmnop", 2, "cdgh"},
        {"abcdefghijklmnop", 3, "ijmn"},
        {"abcdefghijklmnop", 4, "klop"},
        {"abcdefghijklmnop", 0, "abcd"},  // any other step: the first characters
        {"abcdefghijklmnop", 5, "abcd"},
        {"abcdefghijklmnopqrstuvwxy", 1, "abfg"},  // 5 x 5: last row and column left out
        {"abcdefghijklmnopqrstuvwxy", 2, "cdhi"},
        {"abcdefghijklmnopqrstuvwxy", 3, "klpq"},
        {"abcdefghijklmnopqrstuvwxy", 4, "mnrs"},
        {"abcdefghijklmnopq", 4, "klop"},  // a stray character past the square is ignored
        {"abc", 1, ""},                    // side 1
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        // Replaces only the definition of stage 7, so each case starts from its own picture.
        setPicture(7, c.picture);
        EXPECT_EQ(config->getStageStepInfo(7, c.step), c.expected) << c.picture << " step " << c.step;
    }
}

TEST_F(GameConfigTest, StepPicturesOfTheCatalogue) {
    config->setStageJson();
    struct Case {
        int stage;
        // The square of the quarter's side: 5 * 5, 7 * 7 and 6 * 6. Stages without a picture give
        // length 0 for all four steps.
        std::size_t length;
    } cases[] = {{1, 25}, {2, 49}, {20, 36}, {4, 0}, {6, 0}};
    for (const Case& c : cases)
        for (int step = 1; step <= 4; ++step)
            EXPECT_EQ(config->getStageStepInfo(c.stage, step).size(), c.length)
                << c.stage << " step " << step;

    // The quarter is read row by row, five cells each: 01000, 01100, 01111, 01011, 01111.
    EXPECT_EQ(config->getStageStepInfo(1, 1), "0100001100011110101101111");
    // Stage 2 is 15 x 15: its bottom-right quarter spans rows and columns 7..13; the filled last
    // row of the picture belongs to no step.
    EXPECT_EQ(config->getStageStepInfo(2, 4).substr(0, 7), "0000111");
    // The quarter is 7 wide, so offset 42 = 6 * 7 starts its seventh and last row, which is row 13
    // of the picture.
    EXPECT_EQ(config->getStageStepInfo(2, 4).substr(42), "1110000");
}

// Besides empty and unreadable text, this covers JSON without the key, a number where the text
// should be, and an array in place of an object.
TEST_F(GameConfigTest, DefinitionsWithoutAPictureGiveNoStep) {
    const char* definitions[] = {"", "not json", "{\"baseinfo\":\"10\"}", "{\"colorinfo\":12}",
                                 "[\"colorinfo\"]"};
    // SetUp() emptied the list and no catalogue is read here, so row 9 has to be made before it is
    // written to.
    config->stageList.resize(701);
    for (const char* definition : definitions) {
        config->stageList[9].definition = definition;
        EXPECT_EQ(config->getStageStepInfo(9, 1), "") << definition;
    }
}

// The reverse of the cutting: a cell index within one quarter becomes its index in the whole
// picture. Step 4, index 3, side 5: the quarter is 2 wide, so the cell is row 1, column 1; shifted
// by 2 both ways it is row 3, column 3, and 3 * 5 + 3 = 18. Unknown steps return the index
// unchanged, and so does side 1, whose quarter would be 0 wide.
TEST_F(GameConfigTest, MapsQuarterIndicesBackToThePicture) {
    struct Case {
        int step;
        int index;
        int side;
        int expected;
    } cases[] = {
        {1, 0, 10, 0},  {1, 6, 10, 11},  {2, 0, 10, 5}, {2, 6, 10, 16}, {3, 0, 10, 50}, {3, 24, 10, 94},
        {4, 0, 10, 55}, {4, 24, 10, 99}, {4, 3, 5, 18}, {0, 7, 10, 7},  {9, 7, 10, 7},  {1, 3, 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config->getChangeIndex(c.step, c.index, c.side), c.expected)
            << "step " << c.step << " index " << c.index << " side " << c.side;
}

TEST_F(GameConfigTest, ItemsUnlockAtFixedStages) {
    struct Case {
        int item;
        int stage;
    } cases[] = {{1, 5}, {2, 8}, {3, 11}, {4, 13}, {5, 15}};
    // Both directions are checked from one table, so the two lookups cannot drift apart unnoticed.
    for (const Case& c : cases) {
        EXPECT_EQ(config->getItemUnlockStage(c.item), c.stage);
        EXPECT_EQ(config->getStageUnlockItem(c.stage), c.item);
    }
    for (int kind : {0, 6, 10, -1}) EXPECT_EQ(config->getItemUnlockStage(kind), 0) << kind;
    for (int stage : {0, 1, 6, 12, 14, 16, 700}) EXPECT_EQ(config->getStageUnlockItem(stage), 0) << stage;
}

// Days 0 and -3 tell this rule from a weekly wrap: wrapping would turn day 0 into day 7 with its
// amount of 50, while the expected reward is that of day 1.
TEST_F(GameConfigTest, DailyRewardsRepeatDayOneOutsideTheWeek) {
    struct Case {
        int day;
        int kind;
        int itemId;
        int amount;
    } cases[] = {{1, 5, 1, 1}, {2, 5, 2, 1},  {3, 5, 3, 1}, {4, 6, 0, 20}, {5, 5, 4, 1},
                 {6, 5, 5, 1}, {7, 6, 0, 50}, {8, 5, 1, 1}, {0, 5, 1, 1},  {-3, 5, 1, 1}};
    for (const Case& c : cases) {
        const DailyReward reward = config->getDailyItem(c.day);
        EXPECT_EQ(reward.kind, c.kind) << c.day;
        EXPECT_EQ(reward.itemId, c.itemId) << c.day;
        EXPECT_EQ(reward.amount, c.amount) << c.day;
    }
}

// The type is the episode modulo 5 with one exception: 33 and 34 are swapped, so 33 gives 4 and 34
// gives 3. An index outside the colours falls back to colour 1.
TEST_F(GameConfigTest, ThemeColours) {
    struct TypeCase {
        int episode;
        int type;
    } types[] = {{5, 0}, {33, 4}, {34, 3}, {35, 0}, {36, 1}, {1, 1}, {4, 4}, {32, 2}};
    for (const TypeCase& c : types) EXPECT_EQ(config->getColoredType(c.episode), c.type) << c.episode;

    struct ColorCase {
        int index;
        uint32_t color;
    } colors[] = {{0, 0x823cbdff}, {1, 0x21880cff}, {2, 0xca3a3aff}, {3, 0x035abcff},
                  {4, 0xc22d7aff}, {7, 0x21880cff}, {-1, 0x21880cff}};
    for (const ColorCase& c : colors) EXPECT_EQ(config->getColored(c.index), c.color) << c.index;
}

// In the 5 x 5 grid even pieces have 2 at top and bottom and 1 at the sides, odd pieces the
// reverse, and the border is 0. Piece 1 is odd and in the top row, hence top 0, bottom 1, left 2,
// right 2.
TEST_F(GameConfigTest, FixedPiecesAlternateTabsAndHoles) {
    const std::vector<PuzzleInfo> pieces = config->getPuzzleList(25, false);
    ASSERT_EQ(pieces.size(), 25u);
    struct Case {
        int piece;
        int top, bottom, left, right;
    } cases[] = {{0, 0, 2, 0, 1}, {1, 0, 1, 2, 2}, {4, 0, 2, 1, 0}, {5, 1, 1, 0, 2}, {24, 2, 0, 1, 0}};
    for (const Case& c : cases) {
        const PuzzleInfo& p = pieces[c.piece];
        EXPECT_EQ(p.top, c.top) << c.piece;
        EXPECT_EQ(p.bottom, c.bottom) << c.piece;
        EXPECT_EQ(p.left, c.left) << c.piece;
        EXPECT_EQ(p.right, c.right) << c.piece;
    }
}

// Every inner edge meets its complement; every border edge is flat.
void expectPiecesFitTogether(const std::vector<PuzzleInfo>& pieces, int side) {
    // A failed ASSERT leaves only this helper, not the calling test, but that is enough to keep
    // the neighbour lookups below within the list.
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(side * side));
    for (int i = 0; i < side * side; ++i) {
        const int row = i / side, column = i % side;
        const PuzzleInfo& p = pieces[i];
        if (row == 0) {
            EXPECT_EQ(p.top, EDGE_BLANK) << i;
        }
        if (row == side - 1) {
            EXPECT_EQ(p.bottom, EDGE_BLANK) << i;
        }
        if (column == 0) {
            EXPECT_EQ(p.left, EDGE_BLANK) << i;
        }
        if (column == side - 1) {
            EXPECT_EQ(p.right, EDGE_BLANK) << i;
        }
        if (row < side - 1) {
            // Checked apart from the sum, because a sum of 3 alone would also accept values that
            // are neither of the two edge shapes.
            EXPECT_TRUE(p.bottom == EDGE_IN || p.bottom == EDGE_OUT) << i;
            // The two shapes are 1 and 2, so an edge and its counterpart add up to 3; a pair of
            // equal shapes would give 2 or 4.
            EXPECT_EQ(p.bottom + pieces[i + side].top, 3) << i;
        }
        if (column < side - 1) {
            EXPECT_TRUE(p.right == EDGE_IN || p.right == EDGE_OUT) << i;
            EXPECT_EQ(p.right + pieces[i + 1].left, 3) << i;
        }
    }
}

TEST_F(GameConfigTest, EveryGridSizeFitsTogether) {
    // Side 1 is the extreme case: a single piece is on all four borders at once and so has four
    // blank edges.
    for (int side : {1, 2, 5, 8, 10}) {
        SCOPED_TRACE(side);
        expectPiecesFitTogether(config->getPuzzleList(side * side, false), side);
        expectPiecesFitTogether(config->getPuzzleList(side * side, true), side);
    }
    EXPECT_TRUE(config->getPuzzleList(0, true).empty());
    EXPECT_TRUE(config->getPuzzleList(-4, false).empty());
}

// Seeding twice with the same number makes the pieces replay the draws recorded first. A further
// draw, or another order, would shift the values. The four inner edges use up the four draws;
// piece 3 draws nothing, since its top and left follow from its neighbours.
TEST_F(GameConfigTest, RandomPiecesDrawBottomThenRightInPieceOrder) {
    CommonUtil::seedRandom(77);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(CommonUtil::getRandom(1, 2));
    CommonUtil::seedRandom(77);
    const std::vector<PuzzleInfo> pieces = config->getPuzzleList(4, true);
    // 2 x 2: piece 0 draws bottom and right, piece 1 only bottom, piece 2 only right.
    EXPECT_EQ(pieces[0].bottom, draws[0]);
    EXPECT_EQ(pieces[0].right, draws[1]);
    EXPECT_EQ(pieces[1].bottom, draws[2]);
    EXPECT_EQ(pieces[2].right, draws[3]);
}

// The expected scale is the larger ratio of the sides to 640 x 960, turned round for landscape.
// 640 x 1136 gives max(1, 1136 / 960), about 1.18; 960 x 960 gives max(960 / 960, 960 / 640) =
// 1.5.
TEST_F(GameConfigTest, ContentSizeGivesScaleAndNoInsetsWithoutANotch) {
    struct Case {
        int width, height;
        float scale;
        bool landscape;
    } cases[] = {
        {640, 1136, 1136 / 960.0f, false}, {640, 960, 1.0f, false}, {1280, 1920, 2.0f, false},
        {1136, 640, 1136 / 960.0f, true},  {960, 960, 1.5f, false},  // square counts as landscape for the
                                                                     // scale, not for isLandscape
    };
    for (const Case& c : cases) {
        config->setContentSize(c.width, c.height);
        EXPECT_EQ(config->contentWidth, c.width);
        EXPECT_EQ(config->contentHeight, c.height);
        EXPECT_FLOAT_EQ(config->contentScale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(config->isLandscape(), c.landscape);
        EXPECT_EQ(config->topInset, 0);
        EXPECT_EQ(config->bottomInset, 0);
        EXPECT_EQ(config->sideInset, 0);
    }
}

// These are static members, so the expectations hold only while no earlier test in the same
// process leaves them changed.
TEST_F(GameConfigTest, ProcessWideValuesStartNeutral) {
    EXPECT_TRUE(GameConfig::m_Version.empty());
    EXPECT_TRUE(GameConfig::m_Package.empty());
    EXPECT_TRUE(GameConfig::m_UseBottomBanner);
    EXPECT_EQ(GameConfig::m_CellSize, 0);
    EXPECT_EQ(GameConfig::m_CellInfoSize, 0);
    EXPECT_FALSE(GameConfig::m_IsTutorial);
}

// Three things must hold: a record for the last stage of the current episode, at least one star on
// it, and a following episode. Stage 10 does not open anything for episode 2, whose last stage is
// 20, and episode 36 has none after it.
TEST_F(GameConfigTest, NextEpisodeOpensOnceTheLastStageOfTheCurrentOneIsCleared) {
    struct Case {
        int currentEpisode;  // 0: none yet (counts as the first)
        int recordStage;     // 0: no record
        int recordStars;
        bool enabled;
    } cases[] = {
        {0, 10, 3, true},  {1, 10, 3, true}, {1, 0, 0, false},   {1, 10, 0, false},   {1, 9, 3, false},
        {2, 10, 3, false}, {3, 40, 3, true}, {35, 680, 3, true}, {36, 700, 3, false},
    };
    for (const Case& c : cases) {
        // Drops the records and the current episode of the case before. The pointer has to be
        // fetched again afterwards, since the old object is gone.
        UserInfo::destroyInstance();
        UserInfo* user = UserInfo::getInstance();
        if (c.currentEpisode > 0) {
            user->currentEpisode = UserEpisode::create();
            user->currentEpisode->episode = c.currentEpisode;
        }
        if (c.recordStage > 0) {
            auto record = std::make_shared<UserStage>();
            record->stage = c.recordStage;
            record->star = c.recordStars;
            user->stages.push_back(record);
        }
        EXPECT_EQ(config->isEnabledNextEpisode(), c.enabled)
            << "episode " << c.currentEpisode << " record " << c.recordStage << "/" << c.recordStars;
    }
    UserInfo::destroyInstance();
}

}  // namespace

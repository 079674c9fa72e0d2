/*
 * Checks the text form of a jigsaw board, one character per home index, from building and
 * restoring it to keeping it in the settings. Restoring is the careful direction: a text that does
 * not fit the piece count yields an empty board of the right size. The last test needs a
 * TestEnvironment because it goes through the stored settings; the others work on plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Settings.h"
#include "jigsaw/BoardStateText.h"
#include "support/TestEnvironment.h"

namespace {

// Turns the flags into a short list of indexes, so a failure prints the pieces concerned and not a
// long row of booleans.
std::vector<int> placedIndices(const std::vector<bool>& placed) {
    std::vector<int> found;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i]) found.push_back(static_cast<int>(i));
    return found;
}

std::vector<int> everyHome(int pieces) {
    std::vector<int> homes;
    for (int home = 0; home < pieces; ++home) homes.push_back(home);
    return homes;
}

// The length must equal the piece count exactly, so 24 or 26 characters for 25 pieces place
// nothing. Only '1' marks a placed piece: in "1x2?" that is index 0 alone.
TEST(BoardStateTextTest, AStoredTextRestoresOnlyWhenItFitsTheJigsaw) {
    struct Case {
        const char* name;
        std::string stored;
        int pieces;
        std::vector<int> placed;
    };
    const Case cases[] = {
        {"nothing stored", "", 25, {}},
        {"first piece placed", "1" + std::string(24, '0'), 25, {0}},
        {"some pieces placed", "0100000000000000000000011", 25, {1, 23, 24}},
        {"a full board comes back finished", std::string(25, '1'), 25, everyHome(25)},
        {"one character short", "1" + std::string(23, '0'), 25, {}},
        {"one character long", "1" + std::string(25, '0'), 25, {}},
        {"a 5x5 text on an 8x8 jigsaw", "1" + std::string(24, '0'), 64, {}},
        {"other characters are unplaced", "1x2?" + std::string(21, '0'), 25, {0}},
        {"8x8 last piece", std::string(63, '0') + "1", 64, {63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> placed = BoardStateText::restore(c.stored, c.pieces);
        // Checked apart from the placed indexes, since an empty vector would also give none.
        EXPECT_EQ(static_cast<int>(placed.size()), c.pieces);
        EXPECT_EQ(placedIndices(placed), c.placed);
    }
}

TEST(BoardStateTextTest, TheTextHasOneCharacterPerHomeIndex) {
    std::vector<bool> placed(25, false);
    EXPECT_EQ(BoardStateText::build(placed), std::string(25, '0'));
    placed[0] = placed[24] = true;
    EXPECT_EQ(BoardStateText::build(placed), "1" + std::string(23, '0') + "1");
    EXPECT_EQ(placedIndices(BoardStateText::restore(BoardStateText::build(placed), 25)),
              (std::vector<int>{0, 24}));
}

// The parts are joined by underscores. An empty player keeps its underscore, so the key then
// begins with one.
TEST(BoardStateTextTest, TheKeyNamesThePlayerTheStageAndTheSize) {
    EXPECT_EQ(BoardStateText::key("u123", 10, 2), "u123_10_2");
    EXPECT_EQ(BoardStateText::key("", 700, 3), "_700_3");
}

TEST(BoardStateTextTest, TheTextLivesInTheStoredSettings) {
    TestEnvironment env;
    EXPECT_EQ(BoardStateText::load("u_10_1"), "");
    BoardStateText::save("u_10_1", "0101");
    // Flushing and then reloading makes the value come back from storage and not from memory.
    loom::Settings::getInstance()->flush();
    loom::Settings::getInstance()->reload();
    EXPECT_EQ(BoardStateText::load("u_10_1"), "0101");
    // A key that was never saved loads as an empty text, which restore turns into a board with
    // nothing placed.
    EXPECT_EQ(BoardStateText::load("u_10_2"), "");
}

}  // namespace

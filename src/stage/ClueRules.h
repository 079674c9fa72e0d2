#pragma once

#include <string>
#include <vector>

// The bookkeeping of one clue line, apart from its labels: which numbers it shows in which order,
// which cells its runs cover, and when every run cell has been reached. BoardInfo keeps the state;
// the board and tests use the same rules.
class ClueRules {
public:
    // One run of filled cells: start and end positions along the line, end exclusive.
    struct Run {
        int start = 0;
        int end = 0;
        int length() const { return end - start; }
    };

    // "start;end" groups as the stage data gives them; malformed or empty groups are skipped.
    static std::vector<Run> parseRuns(const std::vector<std::string>& groups);
    // The groups of a run list "a;b,c;d," in order.
    static std::vector<std::string> splitRunList(const std::string& runList);
    // Number of runs in a run list.
    static int runCount(const std::string& runList);

    // "%d,%d" of column and row.
    static std::string cellKey(int column, int row);
    // Keys of every cell the runs cover in row `index` (CLUE_ROW) or column `index` (CLUE_COLUMN),
    // last run first, as the labels are built.
    static std::vector<std::string> runCellKeys(int clueType, int index, const std::vector<Run>& runs);
    // The numbers shown, nearest the board first: the last run's first. A line without runs shows 0.
    static std::vector<int> labelNumbers(const std::vector<Run>& runs);

    // Marks the key as reached. True when this made the line complete; a complete line ignores
    // every key, and a line without runs completes on its first key, whatever it is.
    static bool reachCell(std::vector<std::string>& openCells, bool& complete, const std::string& key);
};

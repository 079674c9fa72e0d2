/*
 * Reads the filled runs of a line from text and derives the numbers to show and the keys of the
 * cells to reach. The caller holds the key list, which reachCell shrinks until it is empty and the
 * line is complete. Numbers and keys both take the runs from last to first, so their orders match.
 */
#include "stage/ClueRules.h"

#include <algorithm>

#include "foundation/StringUtil.h"
#include "stage/ClueType.h"

namespace {

// A negative number is refused after value has been written, so a caller must not use value when
// this returns false.
bool readPosition(const std::string& text, int& value) {
    if (text.empty() || !StringUtil::isNumber(text)) return false;
    value = StringUtil::getStoI(text);
    return value >= 0;
}

}  // namespace

std::vector<ClueRules::Run> ClueRules::parseRuns(const std::vector<std::string>& groups) {
    std::vector<Run> runs;
    for (const std::string& group : groups) {
        const std::size_t semicolon = group.find(';');
        if (semicolon == std::string::npos) continue;
        Run run;
        if (!readPosition(group.substr(0, semicolon), run.start)) continue;
        if (!readPosition(group.substr(semicolon + 1), run.end)) continue;
        // "3;5" covers positions 3 and 4; "5;5" covers nothing and is dropped.
        if (run.end <= run.start) continue;
        runs.push_back(run);
    }
    return runs;
}

std::vector<std::string> ClueRules::splitRunList(const std::string& runList) {
    std::vector<std::string> groups;
    StringUtil::split(runList, groups, ",");
    return groups;
}

int ClueRules::runCount(const std::string& runList) {
    return static_cast<int>(parseRuns(splitRunList(runList)).size());
}

std::string ClueRules::cellKey(int column, int row) {
    return std::to_string(column) + "," + std::to_string(row);
}

std::vector<std::string> ClueRules::runCellKeys(int clueType, int index, const std::vector<Run>& runs) {
    std::vector<std::string> keys;
    // Runs go backwards but the cells inside a run go forwards: runs 0 to 2 and 4 to 6 in row 3
    // give "4,3", "5,3", "0,3", "1,3".
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        for (int at = run->start; at < run->end; ++at)
            keys.push_back(clueType == CLUE_ROW ? cellKey(at, index) : cellKey(index, at));
    }
    return keys;
}

std::vector<int> ClueRules::labelNumbers(const std::vector<Run>& runs) {
    if (runs.empty()) return {0};
    std::vector<int> numbers;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) numbers.push_back(run->length());
    return numbers;
}

bool ClueRules::reachCell(std::vector<std::string>& openCells, bool& complete, const std::string& key) {
    if (complete) return false;
    // Drops every copy of the key and leaves the list alone when the key is absent. The flag set
    // below lets a line report its completion just once.
    openCells.erase(std::remove(openCells.begin(), openCells.end(), key), openCells.end());
    if (!openCells.empty()) return false;
    complete = true;
    return true;
}

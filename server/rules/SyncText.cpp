/*
 * Parses the sync texts into records, checking each number against a range before it is used.
 * split() cuts a text into rows and readFields() a row into ints. stages() and puzzles() skip a
 * bad row and go on, while itemUse() gives up at the first bad part, because a part's position
 * tells which item it is.
 */
#include "server/rules/SyncText.h"

#include "common/EpisodeLayout.h"
#include "server/WholeNumber.h"

namespace gkserver {

namespace {

constexpr int kMostPlays = 1000000;
constexpr int kLongestTime = 10000000;
// The largest change of pieces one journal can hold: every jigsaw stage's pieces and more.
constexpr int kLargestPieceChange = 1000000;

// An empty text has no parts, but a separator at the end adds an empty one: "a&&" gives "a" and
// "".
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + separator.size();
    }
    return parts;
}

bool readInt(const std::string& text, int& value) {
    return readWholeNumber(text, value);
}

// Needs exactly `count` whole numbers. After a false return `fields` may be half filled and must
// not be used.
bool readFields(const std::string& row, size_t count, std::vector<int>& fields) {
    const std::vector<std::string> parts = split(row, "|");
    if (parts.size() != count) return false;
    fields.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
        if (!readInt(parts[i], fields[i])) return false;
    return true;
}

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

std::vector<StageRecord> SyncText::stages(const std::string& text) {
    std::vector<StageRecord> records;
    std::vector<int> f;
    for (const std::string& row : split(text, "&&")) {
        // readFields() has to come first, since f[0] exists only once it has succeeded.
        if (!readFields(row, 8, f) || !within(f[0], 1, EpisodeLayout::kStageCount)) continue;
        StageRecord record;
        record.stage = f[0];
        // Derived from the stage; the episode in the row must be a number but is otherwise
        // ignored.
        record.episode = EpisodeLayout::episodeOf(f[0]);
        bool sound = within(f[6], 0, 3) && within(f[7], 0, kLongestTime);
        for (int i = 0; i < 4; ++i) {
            // Fields 2 to 5 are the play counts, 6 the stars and 7 the time.
            sound = sound && within(f[2 + i], 0, kMostPlays);
            record.plays[i] = f[2 + i];
        }
        if (!sound) continue;
        record.star = f[6];
        record.playtime = f[7];
        records.push_back(record);
    }
    return records;
}

std::vector<PuzzleRecord> SyncText::puzzles(const std::string& text) {
    std::vector<PuzzleRecord> records;
    std::vector<int> f;
    for (const std::string& row : split(text, "&&")) {
        if (!readFields(row, 11, f) || !EpisodeLayout::isJigsawStage(f[0])) continue;
        PuzzleRecord record;
        record.stage = f[0];
        record.episode = EpisodeLayout::episodeOf(f[0]);
        bool sound = true;
        for (int i = 0; i < 3; ++i) {
            // Three groups of three: unlocks in fields 2 to 4, plays in 5 to 7, times in 8 to 10.
            sound = sound && within(f[2 + i], 0, 1) && within(f[5 + i], 0, kMostPlays) &&
                    within(f[8 + i], 0, kLongestTime);
            record.unlocked[i] = f[2 + i] == 1;
            record.plays[i] = f[5 + i];
            record.times[i] = f[8 + i];
        }
        if (sound) records.push_back(record);
    }
    return records;
}

bool SyncText::itemUse(const std::string& text, std::array<ItemUse, 11>& uses) {
    // Clears old results, but a failure further on leaves the items read before it filled, so use
    // them only on true. Index 0 stays unused.
    uses = {};
    const std::vector<std::string> parts = split(text, "&&");
    if (parts.size() != 10) return false;
    std::vector<int> f;
    for (int item = 1; item <= 10; ++item) {
        if (!readFields(parts[item - 1], 2, f) || !within(f[0], 0, 1)) return false;
        const bool pieces = item == 10;
        // Only item 10 may be negative, as its sum is a change and not a count of uses.
        if (!within(f[1], pieces ? -kLargestPieceChange : 0, pieces ? kLargestPieceChange : kMostPlays))
            return false;
        uses[item].unlocked = f[0] == 1;
        uses[item].sum = f[1];
    }
    return true;
}

}  // namespace gkserver

/*
 * Merges a reported record into the held one field by field, without changing either; bestTime()
 * settles the times for stages and puzzles alike.
 */
#include "server/rules/RecordMerge.h"

#include <algorithm>

namespace gkserver {

int RecordMerge::bestTime(int held, int reported) {
    // A held 0 with a reported 45 gives 45; a held 40 with a reported 0 stays 40.
    if (held < 1) return std::max(reported, 0);
    return reported > 0 && reported < held ? reported : held;
}

StageRecord RecordMerge::stage(const StageRecord& held, const StageRecord& reported) {
    StageRecord merged = held;
    // The numbers come from the report unchecked, so the caller must pass two records of the same
    // stage.
    merged.stage = reported.stage;
    merged.episode = reported.episode;
    for (int i = 0; i < 4; ++i) merged.plays[i] = std::max(held.plays[i], reported.plays[i]);
    merged.star = std::max(held.star, reported.star);
    merged.playtime = bestTime(held.playtime, reported.playtime);
    return merged;
}

PuzzleRecord RecordMerge::puzzle(const PuzzleRecord& held, const PuzzleRecord& reported) {
    PuzzleRecord merged = held;
    merged.stage = reported.stage;
    merged.episode = reported.episode;
    for (int i = 0; i < 3; ++i) {
        merged.unlocked[i] = held.unlocked[i] || reported.unlocked[i];
        merged.plays[i] = std::max(held.plays[i], reported.plays[i]);
        merged.times[i] = bestTime(held.times[i], reported.times[i]);
    }
    return merged;
}

}  // namespace gkserver

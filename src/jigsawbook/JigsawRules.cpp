/*
 * Works out the jigsaw mode's figures from plain values: piece costs, size states read from a
 * PuzzleStage record, card and row places, button texts and play times. Nothing here keeps state,
 * so the methods can be called in any order. targetText and parseTarget are a pair: a change to
 * the text one writes must be matched in the other.
 */
#include "jigsawbook/JigsawRules.h"

#include <cctype>
#include <cstdint>

#include "common/RewardTable.h"
#include "core/PuzzleStage.h"
#include "foundation/StringUtil.h"

namespace {

const int kLandscapeRightCardX = 155;
const int kLandscapeCardStride = 299;
const int kLandscapeCardY = 68;
const int kPortraitCardX = -134;
const int kPortraitFirstCardY = 59;
const int kPortraitCardStride = 203;
const int kRowStride = 63;

// Only plain decimal digits: the book writes nothing else.
bool readNumber(const std::string& text, int& value) {
    // The limit of six characters keeps the value well inside an int. On failure value is left as
    // it was.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = StringUtil::getStoI(text);
    return true;
}

}  // namespace

// The pieces in a size and the price to unlock it are one number, taken from the reward table.
int JigsawRules::pieceCount(int step) {
    return RewardTable::jigsawUnlockCost(step);
}

bool JigsawRules::isUnlocked(const PuzzleStage* record, int step) {
    if (!record) return false;
    switch (step) {
        case 1:
            return record->unlock1;
        case 2:
            return record->unlock2;
        case 3:
            return record->unlock3;
        default:
            return false;
    }
}

bool JigsawRules::isCompleted(const PuzzleStage* record, int step) {
    if (!record) return false;
    switch (step) {
        case 1:
            return record->play1time > 0;
        case 2:
            return record->play2time > 0;
        case 3:
            return record->play3time > 0;
        default:
            return false;
    }
}

// A null record counts 0 here, yet pageProgress still adds its three sizes to the total.
int JigsawRules::completedSizes(const PuzzleStage* record) {
    int count = 0;
    for (int step = 1; step <= kSizeCount; ++step)
        if (isCompleted(record, step)) ++count;
    return count;
}

JigsawRules::Progress JigsawRules::pageProgress(const std::vector<const PuzzleStage*>& records) {
    Progress progress;
    for (const PuzzleStage* record : records) {
        progress.completed += completedSizes(record);
        progress.total += kSizeCount;
    }
    return progress;
}

// Landscape lays the cards out in a row that ends at the right-hand place: with two cards, index 0
// gets x 155 - 299 = -144 and index 1 gets 155. Portrait stacks them downwards and ignores count:
// index 1 gets y 59 - 203 = -144.
JigsawRules::Place JigsawRules::cardPlace(int index, int count, bool landscape) {
    if (landscape)
        return {kLandscapeRightCardX - kLandscapeCardStride * (count - 1 - index), kLandscapeCardY};
    return {kPortraitCardX, kPortraitFirstCardY - kPortraitCardStride * index};
}

JigsawRules::Place JigsawRules::sizeRowPlace(int step, bool landscape) {
    const int offset = kRowStride * (step - 1);
    if (landscape) return {-68, -126 - offset};
    return {158, 69 - offset};
}

std::string JigsawRules::targetText(int stage, int step) {
    return StringUtil::getItoS(stage) + "," + StringUtil::getItoS(step);
}

JigsawRules::Target JigsawRules::parseTarget(const std::string& text) {
    Target target;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return target;
    // A fresh Target is returned, so a half-read text leaves no stage behind. "12,3" is valid;
    // "12,4" keeps its numbers but stays invalid, so callers must test valid.
    if (!readNumber(text.substr(0, comma), target.stage)) return Target();
    if (!readNumber(text.substr(comma + 1), target.step)) return Target();
    target.valid = target.stage >= 1 && target.step >= 1 && target.step <= kSizeCount;
    return target;
}

int JigsawRules::playSeconds(int startTimer, int nowTimer) {
    // The clock wraps after months in the foreground; the difference stays right across it.
    const auto elapsed = static_cast<uint32_t>(nowTimer) - static_cast<uint32_t>(startTimer);
    // Readings of 1000 and 1250 give 250 / 100 = 2 seconds; the remainder is dropped.
    return static_cast<int>(elapsed / 100);
}

// Zero and negative times become 1 as well, a value isCompleted would count as played.
int JigsawRules::reportedPlayTime(int playTime) {
    return playTime < 2 ? 1 : playTime;
}

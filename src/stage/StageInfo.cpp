/*
 * Turns a JSON stage definition into one playable quarter of its picture. onUpdateInfo has
 * applyDefinition check the text and store the whole-picture strings, then onUpdateStep decides
 * the quarter's cells and hides its pieces. Local cell numbers run row by row over half by half
 * cells, and changeIndex maps them to the whole picture. Random cells are settled once per
 * onUpdateStep call, so getInfo, getRowData and getColumnData agree until the next one.
 */
#include "stage/StageInfo.h"

#include <rapidjson/document.h>

#include <new>
#include <vector>

#include "core/UserInfo.h"
#include "foundation/CommonUtil.h"
#include "foundation/JsonUtil.h"
#include "foundation/StringUtil.h"

namespace {

const int kStageTenFixedPieceCell = 18;
const int kMaxPiecePasses = 7;
const int kPiecesEnough = 5;
const int kPiecesBeforeLast = 7;   // the piece after the seventh is the last one
const int kPieceChanceAbove = 80;  // a draw above this hides a piece: 20%
const int kRandomFillFrom = 51;

int playerBestStage() {
    return UserInfo::getInstance()->bestStage;
}

bool holdsOnlyCells(const std::string& text) {
    return text.find_first_not_of("01") == std::string::npos;
}

bool isFullPicture(const std::string& text, int side) {
    return text.size() >= static_cast<std::size_t>(side) * side && holdsOnlyCells(text);
}

// C++ division rounds towards zero, so a negative value with a remainder is taken one lower: -1 by
// 5 gives -1, not 0.
int floorDiv(long long value, int divisor) {
    long long quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return static_cast<int>(quotient);
}

}  // namespace

// A refused definition does not make init fail, so the caller has to ask isPlayable() before
// playing.
StageInfo* StageInfo::create(int stage, const std::string& definition, int step, int playCount) {
    auto* info = new (std::nothrow) StageInfo();
    if (!info) return nullptr;
    const bool initialised = info->init();
    if (initialised) info->onUpdateInfo(stage, definition, step, playCount);
    return loom::finishCreate(info, initialised);
}

bool StageInfo::init() {
    return true;
}

void StageInfo::onUpdateInfo(int stageNumber, const std::string& definition, int stepNumber,
                             int playCountSoFar) {
    stage = stageNumber;
    playCount = playCountSoFar;
    step = stepNumber;
    playTime = 0;
    pieceCount = 0;
    definitionAccepted_ = applyDefinition(definition);
    if (definitionAccepted_) onUpdateStep(stepNumber);
}

// Works on locals and assigns the fields after the last check, which keeps an earlier picture
// whole when a definition is refused. The side is the first ';' part of "baseinfo"; "openinfo"
// goes unchecked because checkOpened tests its length.
bool StageInfo::applyDefinition(const std::string& definition) {
    rapidjson::Document parsed;
    parsed.Parse(definition.data(), definition.size());
    if (parsed.HasParseError() || !parsed.IsObject()) return false;
    const rapidjson::Value* baseInfo = JsonUtil::findMember(parsed, "baseinfo");
    if (!baseInfo || !baseInfo->IsString()) return false;

    std::vector<std::string> items;
    StringUtil::split(std::string(baseInfo->GetString(), baseInfo->GetStringLength()), items, ";");
    const int side = items.empty() ? 0 : StringUtil::getStoI(items.front());
    if (side < kSmallestSide || side > kLargestSide) return false;

    std::string color = JsonUtil::getStr(parsed, "colorinfo", "");
    std::string random = JsonUtil::getStr(parsed, "randominfo", "");
    if (!isFullPicture(color, side) || !isFullPicture(random, side)) return false;

    size = side;
    half = side / 2;
    colorInfo = std::move(color);
    randomInfo = std::move(random);
    openInfo = JsonUtil::getStr(parsed, "openinfo", "");
    return true;
}

// Chance decides a cell when both pictures hold '1'; otherwise colorInfo does. With 12 plays the
// bonus is 10, so draws from 41 up fill the cell; from 50 plays on, a draw of 1 is enough.
char StageInfo::decideCell(int pictureAt) {
    const char cell = colorInfo[pictureAt];
    if (cell != '1' || randomInfo[pictureAt] != '1') return cell;
    // Every five plays make a random cell five points likelier to be filled.
    const long long draw = CommonUtil::getRandom(1, 100);
    const long long bonus = 5LL * floorDiv(playCount, 5);
    return draw + bonus >= kRandomFillFrom ? '1' : '0';
}

void StageInfo::onUpdateStep(int stepNumber) {
    step = stepNumber;
    stepCells.clear();
    stepPieces.clear();
    const int cellCount = half * half;
    stepCells.reserve(cellCount);
    stepPieces.assign(cellCount, '0');
    for (int k = 0; k < cellCount; ++k) stepCells += decideCell(changeIndex(step, k));
    hidePieces();
}

void StageInfo::hidePieces() {
    if (stage % 10 != 0) return;
    // Cell 18 exists once half is 5 (25 cells); with half 4 there are 16 cells and no piece is
    // placed.
    if (stage == 10 && step == 1) {
        // The first jigsaw piece of the game always waits on the same cell, when the step has it.
        if (stepPieces.size() > static_cast<std::size_t>(kStageTenFixedPieceCell))
            stepPieces[kStageTenFixedPieceCell] = '1';
        return;
    }
    hidePiecesAtRandom();
}

// Sweeps the step until a finished pass leaves at least five pieces, and stops at once on the
// eighth. Three pieces after the first pass therefore mean a second sweep. Seven poor passes can
// leave fewer than five.
void StageInfo::hidePiecesAtRandom() {
    int placed = 0;
    const int cellCount = static_cast<int>(stepCells.size());
    for (int pass = 1; pass <= kMaxPiecePasses; ++pass) {
        for (int k = 0; k < cellCount; ++k) {
            if (stepCells[k] != '1' || stepPieces[k] == '1' || checkOpened(step, k)) continue;
            if (CommonUtil::getRandom(1, 100) <= kPieceChanceAbove) continue;
            stepPieces[k] = '1';
            if (placed == kPiecesBeforeLast) return;
            ++placed;
        }
        if (placed >= kPiecesEnough) return;
    }
}

// Steps 1 to 4 are the top left, top right, bottom left and bottom right quarters. With size 10
// and half 5, cell 7 is row 1, column 2: index 17 in step 2 and 67 in step 4.
int StageInfo::changeIndex(int stepNumber, int k) const {
    if (half < 1) return k;
    const int row = k / half;
    const int column = k % half;
    switch (stepNumber) {
        case 1:
            return size * row + column;
        case 2:
            return size * row + half + column;
        case 3:
            return size * (half + row) + column;
        case 4:
            return size * (half + row) + half + column;
        default:
            return k;
    }
}

bool StageInfo::checkOpened(int stepNumber, int k) const {
    const int at = changeIndex(stepNumber, k);
    if (at < 0 || static_cast<std::size_t>(at) >= openInfo.size()) return false;
    return openInfo[at] == '1';
}

std::string StageInfo::getInfo(int k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= stepCells.size()) return "0";
    return std::string(1, stepCells[k]);
}

std::string StageInfo::getPieceInfo(int k) const {
    return getPieceInfo(k, playerBestStage());
}

// stepPieces is filled without regard to the player's progress; this check is what withholds the
// pieces once the stage is cleared.
std::string StageInfo::getPieceInfo(int k, int bestStage) const {
    const bool piecesToFind = clearState == 0 && stage % 10 == 0 && bestStage < stage;
    if (!piecesToFind || k < 0 || static_cast<std::size_t>(k) >= stepPieces.size()) return "0";
    return std::string(1, stepPieces[k]);
}

std::string StageInfo::getRowData(int row) const {
    std::string line;
    for (int i = 0; i < half; ++i) line += getInfo(row * half + i);
    return changeInfoData(line);
}

// The column must lie in 0 to half - 1: with half 5, column 5 would read the first cells of the
// following rows.
std::string StageInfo::getColumnData(int column) const {
    std::string line;
    for (int i = 0; i < half; ++i) line += getInfo(column + half * i);
    return changeInfoData(line);
}

// For "01101" a run opens at 1 and closes at 3, another opens at 4 and is closed by the end of the
// line, giving "1;3,4;5,". An empty or unfilled line gives an empty string.
std::string StageInfo::changeInfoData(const std::string& line) {
    std::string runs;
    int runStart = -1;
    char previous = 0;
    const int length = static_cast<int>(line.size());
    for (int i = 0; i < length; ++i) {
        const char cell = line[i];
        if (runStart >= 0 && cell != previous) {
            runs += std::to_string(runStart) + ";" + std::to_string(i) + ",";
            runStart = -1;
        } else if (runStart < 0 && cell != '0') {
            runStart = i;
        }
        previous = cell;
    }
    if (runStart >= 0) runs += std::to_string(runStart) + ";" + std::to_string(length) + ",";
    return runs;
}

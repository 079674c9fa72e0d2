/*
 * Answers lookups from episode tables built at construction, from a stage catalogue that
 * setStageJson loads separately, and from rules fixed in code. The tables have an extra slot 0, so
 * episode and stage numbers serve directly as indexes. The stage list starts empty, so stage
 * lookups give empty results until the catalogue has been read. Stage pictures and jigsaw grids
 * are both flat row-major squares, whose side is recovered from their length.
 */
#include "core/GameConfig.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "common/EpisodeLayout.h"
#include "common/RewardTable.h"
#include "core/GameRanges.h"
#include "core/UserInfo.h"
#include "engine/services/FileUtils.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/CommonUtil.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"

GameConfig* GameConfig::m_Instance = nullptr;
std::string GameConfig::m_Version;
std::string GameConfig::m_Package;
bool GameConfig::m_UseBottomBanner = true;
int GameConfig::m_CellSize = 0;
int GameConfig::m_CellInfoSize = 0;
bool GameConfig::m_IsTutorial = false;

namespace {

const char* const kStageCatalogueFile = "json/stage.json";

const uint32_t kThemeColors[] = {0x823cbdff, 0x21880cff, 0xca3a3aff, 0x035abcff, 0xc22d7aff};
const uint32_t kDefaultThemeColor = 0x21880cff;

// Rounds the root down: 200 gives 14, since 196 fits and 225 does not. The two loops correct a
// floating-point root that lands just beside the exact integer.
int integerSquareRoot(std::size_t value) {
    auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value) --root;
    while ((root + 1) * (root + 1) <= value) ++root;
    return static_cast<int>(root);
}

// Picture index of local index (row, column) of a step whose quarters have side `half`.
int pictureIndex(int step, int row, int column, int side, int half) {
    // Steps 1 to 4 are the top-left, top-right, bottom-left and bottom-right quarters. With side
    // 10 and half 5, row 1 and column 2 give 12, 17, 62 and 67. For another step the index stays
    // local to the quarter, 7 here.
    switch (step) {
        case 1:
            return row * side + column;
        case 2:
            return row * side + column + half;
        case 3:
            return (row + half) * side + column;
        case 4:
            return (row + half) * side + column + half;
        default:
            return row * half + column;
    }
}

// The first episode (1..36) of an episode table whose list holds the stage; 0 when none does.
int episodeHolding(const std::vector<std::vector<int>>& table, int stage) {
    // Slot 0 is skipped because 0 is the answer for "not found".
    for (int episode = 1; episode < static_cast<int>(table.size()); ++episode) {
        const std::vector<int>& stages = table[episode];
        if (std::find(stages.begin(), stages.end(), stage) != stages.end()) return episode;
    }
    return 0;
}

// Gives the shape that fits against a neighbour's edge: out meets in, and a blank edge stays
// blank.
int complementEdge(int edge) {
    if (edge == EDGE_OUT) return EDGE_IN;
    if (edge == EDGE_IN) return EDGE_OUT;
    return EDGE_BLANK;
}

std::string memberText(const rapidjson::Value& row, const char* name) {
    return JsonUtil::getStr(row, name, "");
}

StageListInfo readCatalogueRow(const rapidjson::Value& row) {
    StageListInfo info;
    info.question = memberText(row, "question");
    info.definition = memberText(row, "definition");
    info.de = memberText(row, "de");
    info.fr = memberText(row, "fr");
    info.es = memberText(row, "es");
    info.kr = memberText(row, "kr");
    info.en = memberText(row, "en");
    info.pt = memberText(row, "pt");
    info.ja = memberText(row, "ja");
    info.zh = memberText(row, "zh");
    info.stagetime = JsonUtil::getInt(row, "stagetime", 0, GameRanges::kSeconds);
    return info;
}

// Null means the language has no field here, English included, and the caller then falls back to
// English. Korean has the code "ko" but the field "kr". The pointer leads into the given row, so
// it must not outlive it.
const std::string* answerFieldFor(const StageListInfo& row, const std::string& code) {
    if (code == "de") return &row.de;
    if (code == "fr") return &row.fr;
    if (code == "es") return &row.es;
    if (code == "pt") return &row.pt;
    if (code == "ja") return &row.ja;
    if (code == "zh") return &row.zh;
    if (code == "ko") return &row.kr;
    return nullptr;
}

}  // namespace

GameConfig* GameConfig::getInstance() {
    if (!m_Instance) m_Instance = new GameConfig();
    return m_Instance;
}

GameConfig::GameConfig() {
    buildEpisodeTables();
}

void GameConfig::buildEpisodeTables() {
    // One slot more than there are episodes: the last episode sits at its own number, and slot 0
    // stays an empty list.
    episodeStages.assign(kEpisodeCount + 1, {});
    puzzleStages.assign(kEpisodeCount + 1, {});
    for (int episode = 1; episode <= kEpisodeCount; ++episode) {
        for (int stage = EpisodeLayout::firstStage(episode); stage <= EpisodeLayout::lastStage(episode); ++stage)
            episodeStages[episode].push_back(stage);
        puzzleStages[episode] = EpisodeLayout::jigsawStages(episode);
    }
}

void GameConfig::setContentSize(int width, int height) {
    contentWidth = width;
    contentHeight = height;
    const bool portrait = width < height;
    // Scales against a 640 by 960 design, turned on its side for landscape, and the larger ratio
    // wins: 1125 by 2436 gives about 1.76 and 2.54, so 2.54. Equal width and height count as
    // landscape.
    contentScale =
        portrait ? std::max(width / 640.0f, height / 960.0f) : std::max(width / 960.0f, height / 640.0f);
    if (!isIPhoneX()) return;
    if (portrait) {
        // The insets are divided by the scale to bring them into design units and then cut to
        // whole numbers: 88 at a scale of 2.54 becomes 34.
        topInset = bottomInset = static_cast<int>(88 / contentScale);
        sideInset = 0;
    } else {
        topInset = 0;
        bottomInset = static_cast<int>(50 / contentScale);
        sideInset = static_cast<int>(88 / contentScale);
    }
}

std::vector<int> GameConfig::getEpisodeStage(int episode) const {
    return isEpisodeInRange(episode) ? episodeStages[episode] : std::vector<int>();
}

std::vector<int> GameConfig::getPuzzleStage(int episode) const {
    return isEpisodeInRange(episode) ? puzzleStages[episode] : std::vector<int>();
}

int GameConfig::getLastStage(int episode) const {
    // Episode 0 passes the range check but has an empty list, on which back() must not be called.
    if (!isEpisodeInRange(episode) || episodeStages[episode].empty()) return 0;
    return episodeStages[episode].back();
}

int GameConfig::getStageToEpisode(int stage) const {
    return episodeHolding(episodeStages, stage);
}

int GameConfig::getPuzzleEpisode(int jigsawStage) const {
    return episodeHolding(puzzleStages, jigsawStage);
}

bool GameConfig::isEnabledNextEpisode() const {
    const UserInfo* user = UserInfo::getInstance();
    const int episode = user->getCurrentEpisode();
    std::shared_ptr<UserStage> lastStage = user->getUserStage(getLastStage(episode));
    // A null record counts as not cleared, and the last episode gives false whatever its stars.
    return lastStage && lastStage->star > 0 && episode < kEpisodeCount;
}

void GameConfig::setStageJson() {
    std::string text = loom::FileUtils::getInstance()->getStringFromFile(kStageCatalogueFile);
    if (text.empty()) return;
    rapidjson::Document catalogue;
    catalogue.Parse(text.data(), text.size());
    if (catalogue.HasParseError()) return;
    // Growing the list keeps the rows already in it, so on a reread a stage that is absent from
    // the file, or is not an object there, keeps its former row.
    stageList.resize(kStageCount + 1);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const rapidjson::Value* row = JsonUtil::findMember(catalogue, std::to_string(stage));
        if (row && row->IsObject()) stageList[stage] = readCatalogueRow(*row);
    }
}

StageListInfo GameConfig::getStageInfo(int stage) const {
    return isStageInRange(stage) ? stageList[stage] : StageListInfo();
}

std::string GameConfig::getStageAnswer(int stage) const {
    if (!isStageInRange(stage)) return {};
    const StageListInfo& row = stageList[stage];
    const std::string* local = answerFieldFor(row, LanguageManager::getInstace()->languageCode);
    if (local && !local->empty()) return *local;
    return row.en;
}

std::string GameConfig::getStageStepInfo(int stage, int step) const {
    if (!isStageInRange(stage)) return {};
    // The definition is itself JSON text held in a string and is parsed anew on each call. An
    // empty one is a parse error and ends in the empty answer.
    rapidjson::Document definition;
    const std::string& text = stageList[stage].definition;
    definition.Parse(text.data(), text.size());
    if (definition.HasParseError()) return {};
    const rapidjson::Value* colorInfo = JsonUtil::findMember(definition, "colorinfo");
    if (!colorInfo || !colorInfo->IsString()) return {};

    const char* picture = colorInfo->GetString();
    const std::size_t length = colorInfo->GetStringLength();
    // The picture holds one character per cell: 100 characters make a side of 10 and quarters of
    // 25 cells. With an odd side, the last row and column belong to no quarter.
    const int side = integerSquareRoot(length);
    // A smaller side would leave quarters with no cells.
    if (side < 2) return {};
    const int half = side / 2;
    std::string quarter;
    quarter.reserve(static_cast<std::size_t>(half) * half);
    for (int row = 0; row < half; ++row) {
        for (int column = 0; column < half; ++column) {
            const int at = pictureIndex(step, row, column, side, half);
            if (static_cast<std::size_t>(at) < length) quarter += picture[at];
        }
    }
    return quarter;
}

int GameConfig::getChangeIndex(int step, int index, int side) const {
    const int half = side / 2;
    // Rejecting half 0 also protects the division below. With side 10, step 4 and index 7, the
    // local cell is row 1, column 2, and the result is 67.
    if (step < 1 || step > 4 || half < 1) return index;
    return pictureIndex(step, index / half, index % half, side, half);
}

int GameConfig::getItemUnlockStage(int itemKind) const {
    return RewardTable::itemUnlockStage(itemKind);
}

int GameConfig::getStageUnlockItem(int stage) const {
    // Searches the unlock table from the stage's side. The first entry for the stage wins, and 0
    // means that it unlocks nothing.
    const RewardTable::ItemUnlock* unlocks = RewardTable::itemUnlocks();
    for (int i = 0; i < RewardTable::kItemUnlockCount; ++i)
        if (unlocks[i].stage == stage) return unlocks[i].itemKind;
    return 0;
}

DailyReward GameConfig::getDailyItem(int day) const {
    const RewardTable::DailyDay reward = RewardTable::dailyDay(day);
    DailyReward daily;
    daily.kind = reward.category;
    daily.itemId = reward.itemId;
    daily.amount = reward.amount;
    return daily;
}

int GameConfig::getColoredType(int episode) const {
    // Episodes cycle through 0 to 4 by remainder, except that 33 and 34, which would give 3 and 4,
    // have the two swapped.
    if (episode == 33) return 4;
    if (episode == 34) return 3;
    return episode % 5;
}

uint32_t GameConfig::getColored(int index) const {
    // The count follows the array, so adding a colour needs no change here. An index outside it
    // gets the default, which equals entry 1.
    const int colorCount = static_cast<int>(sizeof kThemeColors / sizeof kThemeColors[0]);
    return index >= 0 && index < colorCount ? kThemeColors[index] : kDefaultThemeColor;
}

std::vector<PuzzleInfo> GameConfig::getPuzzleList(int pieceCount, bool random) const {
    std::vector<PuzzleInfo> pieces;
    if (pieceCount < 1) return pieces;
    // The piece count has to be a perfect square for the outer border to come out blank, because
    // the side is rounded down.
    const int side = integerSquareRoot(static_cast<std::size_t>(pieceCount));
    pieces.resize(static_cast<std::size_t>(pieceCount));
    for (int i = 0; i < pieceCount; ++i) {
        const int row = i / side;
        const int column = i - side * row;
        // In the fixed pattern, inner edges of even cells point out above and below and in at the
        // sides, and odd cells do the reverse, so neighbours fit.
        const bool odd = (row + column) % 2 != 0;
        PuzzleInfo& piece = pieces[i];
        // Only bottom and right edges are chosen; top and left are derived from the neighbours
        // above and to the left. Row-major order matters, because those neighbours must already be
        // filled in. If piece 0 has an in edge on its right, piece 1 gets an out edge on its left.
        piece.top = row == 0 ? EDGE_BLANK : complementEdge(pieces[i - side].bottom);
        if (row == side - 1) {
            piece.bottom = EDGE_BLANK;
        } else {
            piece.bottom = random ? CommonUtil::getRandom(1, 2) : (odd ? EDGE_IN : EDGE_OUT);
        }
        piece.left = column == 0 ? EDGE_BLANK : complementEdge(pieces[i - 1].right);
        if (column == side - 1) {
            piece.right = EDGE_BLANK;
        } else {
            piece.right = random ? CommonUtil::getRandom(1, 2) : (odd ? EDGE_OUT : EDGE_IN);
        }
    }
    return pieces;
}

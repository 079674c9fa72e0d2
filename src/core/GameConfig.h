#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/EpisodeLayout.h"
#include "core/DailyReward.h"
#include "core/PuzzleInfo.h"
#include "core/StageListInfo.h"

// The game's fixed configuration: which stages make up each episode and own a jigsaw, the stage
// catalogue read from "json/stage.json" and the cutting of a picture into its four steps, the item
// unlock stages, the daily-stamp rewards, the episode theme colours, jigsaw edge shapes, and the
// design content size with its scale and insets. Read everywhere; written by the application
// object, the game manager, the board and the tutorials.
class GameConfig {
public:
    static constexpr int kEpisodeCount = EpisodeLayout::kEpisodeCount;
    static constexpr int kStageCount = EpisodeLayout::kStageCount;

    static GameConfig* getInstance();

    void setContentSize(int width, int height);
    bool isLandscape() const { return contentHeight < contentWidth; }

    // Lookups accept their table's range (episodes 0..36, stages 0..700) and answer an empty list,
    // an empty row or 0 outside it.
    std::vector<int> getEpisodeStage(int episode) const;
    std::vector<int> getPuzzleStage(int episode) const;
    int getLastStage(int episode) const;
    int getStageToEpisode(int stage) const;
    int getPuzzleEpisode(int jigsawStage) const;
    // The player cleared the last stage of the current episode, and a later episode exists.
    bool isEnabledNextEpisode() const;

    // (Re)reads the catalogue; a missing or unparsable file keeps what was read before.
    void setStageJson();
    StageListInfo getStageInfo(int stage) const;
    // The answer word in the current language, else in English, else "".
    std::string getStageAnswer(int stage) const;
    // The step's quarter of the stage picture, row-major; "" when the stage has no picture.
    std::string getStageStepInfo(int stage, int step) const;
    // From an index inside a step's quarter to the index in the whole picture of that side.
    int getChangeIndex(int step, int index, int side) const;

    int getItemUnlockStage(int itemKind) const;
    int getStageUnlockItem(int stage) const;
    DailyReward getDailyItem(int day) const;
    int getColoredType(int episode) const;
    // Packed 0xRRGGBBAA.
    uint32_t getColored(int index) const;
    // Edge shapes of every piece of a square grid, row-major; random tabs and holes for the jigsaw
    // scene, a fixed checkerboard for the stage board.
    std::vector<PuzzleInfo> getPuzzleList(int pieceCount, bool random) const;

    std::vector<std::vector<int>> episodeStages;
    std::vector<std::vector<int>> puzzleStages;
    std::vector<StageListInfo> stageList;
    int contentWidth = 0;
    int contentHeight = 0;
    float contentScale = 1.0f;
    int topInset = 0;
    int bottomInset = 0;
    int sideInset = 0;

    static std::string m_Version;
    static std::string m_Package;
    static bool m_UseBottomBanner;
    static int m_CellSize;
    static int m_CellInfoSize;
    static bool m_IsTutorial;

    static GameConfig* m_Instance;

private:
    GameConfig();
    void buildEpisodeTables();
    bool isEpisodeInRange(int episode) const {
        return episode >= 0 && episode < static_cast<int>(episodeStages.size());
    }
    bool isStageInRange(int stage) const { return stage >= 0 && stage < static_cast<int>(stageList.size()); }
};

#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/FileUtils.h"
#include "foundation/ColorUtil.h"
#include "foundation/CommonUtil.h"
#include "stage/BoardItem.h"
#include "stage/BoardMain.h"
#include "stage/BoardMetrics.h"
#include "stage/BoardTutorialHooks.h"
#include "stage/StageInfo.h"
#include "support/TestEnvironment.h"

namespace boardtest {

// A definition whose picture is side x side, every cell given, nothing random.
inline std::string definition(int side, const std::string& colorInfo, const std::string& openInfo = "") {
    const std::string none(static_cast<std::size_t>(side) * side, '0');
    return "{\"baseinfo\":\"" + std::to_string(side) + ";" + std::to_string(side) + ";1\",\"colorinfo\":\"" +
           colorInfo + "\",\"randominfo\":\"" + none + "\",\"openinfo\":\"" + openInfo + "\"}";
}

// A 2n x 2n picture whose four quadrants (steps) are all the given rows (n strings of n
// characters), with the same cells opened in each.
inline std::string quadrantDefinition(const std::vector<std::string>& rows,
                                      const std::vector<std::string>& open = {}) {
    const int n = static_cast<int>(rows.size());
    const int side = 2 * n;
    std::string color(static_cast<std::size_t>(side) * side, '0');
    std::string opened(static_cast<std::size_t>(side) * side, '0');
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            color[r * side + c] = rows[r % n][c % n];
            if (!open.empty()) opened[r * side + c] = open[r % n][c % n];
        }
    return definition(side, color, opened);
}

inline std::string readFixture(const std::string& relative) {
    std::ifstream in(std::string(GK_FIXTURES_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts named events and keeps the int payloads (INT_MIN for none).
class EventLog {
public:
    void watch(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
                name, [this, name](loom::CustomEvent* e) {
                    const int* value = static_cast<const int*>(e->getUserData());
                    payloads[name].push_back(value ? *value : kNone);
                });
    }
    int count(const std::string& name) const {
        auto found = payloads.find(name);
        return found == payloads.end() ? 0 : static_cast<int>(found->second.size());
    }
    std::vector<int> values(const std::string& name) const {
        auto found = payloads.find(name);
        return found == payloads.end() ? std::vector<int>{} : found->second;
    }
    void clear() { payloads.clear(); }

    static constexpr int kNone = -2147483647 - 1;
    std::map<std::string, std::vector<int>> payloads;
};

// A running scene with one board on it, driven by frames and touches.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_FIXTURES_DIR, GK_ASSETS_DIR});
        UserInfo::destroyInstance();
        BoardTutorialHooks::clear();
        GameConfig::m_IsTutorial = false;
        CommonUtil::seedRandom(7);
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene.get());
        log.watch({"update_board_item", "update_paint", "update_piece", "stage_completed", "item_unused",
                   "game_start"});
    }
    void TearDown() override {
        BoardTutorialHooks::clear();
        GameManager::stageInfo = nullptr;
        board = nullptr;
        scene = nullptr;
    }

    StageInfo* makeStage(int stage, const std::string& definitionText, int step = 1) {
        info = StageInfo::create(stage, definitionText, step, 0);
        GameManager::stageInfo = info;
        return info.get();
    }

    // Puts a new board on the scene; it lays out and starts its intro at once.
    BoardMain* addBoard() {
        board = BoardMain::create(info.get(), 640, 620, BoardMetrics::kBoardSize);
        if (board) scene->addChild(board.get());
        return board.get();
    }

    BoardMain* startBoard(int stage, const std::string& definitionText, int step = 1) {
        makeStage(stage, definitionText, step);
        BoardMain* made = addBoard();
        finishIntro();
        return made;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
    // Runs frames for about `seconds` of play.
    static void seconds(float duration) { frames(static_cast<int>(duration * 60 + 0.5f)); }
    static void finishIntro() {
        seconds(BoardMain::kIntroMoveTime + BoardMain::kIntroPauseTime + BoardMain::kIntroFadeTime + 0.1f);
    }

    // The centre of cell (column, row) in design points.
    loom::Vec2 cellPoint(int column, int row) const {
        const loom::Vec2 local = BoardMetrics::cellCentre(column, row, GameConfig::m_CellSize);
        return board->getRoot()->convertToWorldSpace(local);
    }
    loom::Vec2 rootPoint(float x, float y) const {
        return board->getRoot()->convertToWorldSpace(loom::Vec2(x, y));
    }

    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }

    // Down on the first cell, through every cell named, up on the last.
    void stroke(const std::vector<GridCell>& path) {
        if (path.empty()) return;
        input()->began(0, cellPoint(path.front().column, path.front().row));
        for (const GridCell& cell : path) input()->moved(0, cellPoint(cell.column, cell.row));
        input()->ended(0, cellPoint(path.back().column, path.back().row));
    }
    // A straight stroke along a row or a column, moving over every cell between.
    void line(GridCell from, GridCell to) {
        std::vector<GridCell> path{from};
        GridCell at = from;
        while (at != to) {
            if (at.column != to.column)
                at.column += to.column > at.column ? 1 : -1;
            else
                at.row += to.row > at.row ? 1 : -1;
            path.push_back(at);
        }
        stroke(path);
    }
    void tap(int column, int row) { stroke({{column, row}}); }

    static void sendMode(int mode) {
        loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("mode_change", &mode);
    }

    int status(int column, int row) const { return board->getCell(column, row)->getStatus(); }

    TestEnvironment env;
    EventLog log;
    loom::RefPtr<loom::Scene> scene;
    loom::RefPtr<StageInfo> info;
    loom::RefPtr<BoardMain> board;
};

}  // namespace boardtest

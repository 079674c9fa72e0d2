#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "app/GameScreens.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/services/FileUtils.h"
#include "foundation/JsonUtil.h"
#include "map/EpisodeMainHooks.h"
#include "stage/BaseTutorial.h"
#include "stage/GamePanel.h"
#include "stage/StageCardHooks.h"
#include "stage/StageMainHooks.h"
#include "stage/StageTutorialScript.h"
#include "stage/TutorialScreen.h"

namespace scripttest {

// A running scene with a board (and, when a test wants it, the HUD) on a chosen screen, with the
// board placed where the stage scene puts it: the middle of its cells 56 points right of and below
// the centre the tutorial pages measure from.
class ScriptFixture : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        setScreen(1100, 640, false);
        log.watch({"tutorial_close"});
        log.clear();
    }
    void TearDown() override {
        hud = nullptr;
        GameManager::getInstance()->removeTutorial();
        GameConfig::m_IsTutorial = false;
        clearScreens();
        HudFixture::TearDown();
    }

    // The game's own screens behind every hook, as at launch.
    static void installScreens() { GameScreens::install(); }
    static void clearScreens() {
        BoardTutorialHooks::clear();
        EpisodeMainHooks::clear();
        StageMainHooks::clear();
        StageCardHooks::m_StageLoader = nullptr;
        StageCardHooks::m_TutorialMaker = nullptr;
    }

    // The stage's definition from the game's own catalogue.
    static std::string packDefinition(int stage) {
        const std::string catalogue = loom::FileUtils::getInstance()->getStringFromFile(
            std::string(GK_ASSETS_DIR) + "/json/stage.json");
        rapidjson::Document document;
        document.Parse(catalogue.c_str());
        const std::string key = std::to_string(stage);
        if (!document.IsObject() || !document.HasMember(key.c_str())) return "";
        return JsonUtil::getStr(document[key.c_str()], "definition", "");
    }

    void placeBoard() {
        const loom::Vec2 centre = StageTutorialScript::boardCentre(TutorialScreen::current());
        const loom::Vec2 root = board->getLayerPosition();
        board->setPosition(centre.x + 56 - board->boardWidth / 2 - root.x,
                           centre.y - 56 + board->boardHeight / 2 - root.y);
    }

    // A board of the stage and step, placed, its intro over (the tutorial opens then). With
    // `withHud` the HUD comes first, as the stage scene builds it.
    BoardMain* playBoard(int stage, const std::string& definitionText, int step = 1) {
        makeStage(stage, definitionText, step);
        if (withHud && !hud) {
            hud = GamePanel::create();
            if (!hud) return nullptr;
            scene->addChild(hud.get());
        }
        if (!addBoard()) return nullptr;
        placeBoard();
        finishIntro();
        return board.get();
    }

    BaseTutorial* shown() const {
        return dynamic_cast<BaseTutorial*>(scene->getChildByTag(GameManager::kTutorialTag));
    }

    // The page's dark layer: there is none on an invisible page.
    static bool shaded(const BaseTutorial* tutorial) {
        const loom::Node* shade = tutorial ? tutorial->getChildByTag(BaseTutorial::kShadeTag) : nullptr;
        if (!shade) return false;
        for (const loom::Node* child : shade->getChildren())
            if (dynamic_cast<const loom::ColorLayer*>(child)) return true;
        return false;
    }

    static std::vector<std::string> holes(const BaseTutorial* tutorial) {
        std::vector<std::string> out;
        if (!tutorial) return out;
        for (const loom::Rect& r : tutorial->holes)
            out.push_back(std::to_string(static_cast<int>(r.origin.x)) + "," +
                          std::to_string(static_cast<int>(r.origin.y)) + "," +
                          std::to_string(static_cast<int>(r.size.width)) + "," +
                          std::to_string(static_cast<int>(r.size.height)));
        return out;
    }

    // A tap far from the board and the HUD.
    static void tapAside() {
        input()->tap(loom::Vec2(1080, 20));
        loom::Director::getInstance()->mainLoop(0.25);
    }

    void resize(int width, int height, bool banner = false) {
        setScreen(width, height, banner);
        if (hud) hud->onResize();
        send("update_resize");
    }

    bool withHud = false;
    loom::RefPtr<GamePanel> hud;
};

}  // namespace scripttest

/*
 * Sets up and clears the shared state that the flow tests run in, and gives them helpers to
 * arrange a player and read results. SetUp pins the clock, replaces the scene builders with
 * recording ones that make nearly empty scenes, and counts three custom events. A test then drives
 * the game manager and looks at the built list, the server's commands, the popups and the stored
 * values. Much of this state lives in singletons and statics, so TearDown has to put it back for
 * the next test.
 */
#include "FlowsTestSupport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/BaseLayer.h"
#include "core/GameConfig.h"
#include "core/LoginUtil.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "engine/services/Settings.h"
#include "engine/services/WallClock.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"
#include "map/EpisodeMain.h"
#include "stage/StageInfo.h"

namespace {

const SceneType kSceneTypes[] = {SCENE_SPLASH, SCENE_LOGIN, SCENE_EPISODE, SCENE_STAGE, SCENE_PUZZLE};
const char* const kCountedEvents[] = {"facebook_loginupdate", "update_userinfo", "update_items"};

// The scene holds only a base layer under the main layer tag, so a flow can change scenes without
// the content of the real ones.
loom::Scene* bareScene() {
    loom::Scene* scene = loom::Scene::create();
    BaseLayer* layer = BaseLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

}  // namespace

void FlowsTest::SetUp() {
    // The clock is not running: every flow sees the same second.
    loom::WallClock::setFixedTime({kNow, 0});
    // The timer is updated after the clock is fixed so that it starts from the pinned second.
    TimerUtil::getInstance()->updateTimer();
    NetworkTest::SetUp();
    for (SceneType type : kSceneTypes) {
        // The builder captures this fixture, so TearDown must take it out again; left registered,
        // it would write into a test object that is gone.
        SceneFactory::registerBuilder(type, [this, type](int a, int b) -> loom::Scene* {
            // A refused stage build returns before the recording, so it leaves no entry in built.
            if (type == SCENE_STAGE && failStageBuilds) return nullptr;
            // This is taken down at build time because the stage data can change before the test
            // looks at it.
            const bool playable = GameManager::stageInfo && GameManager::stageInfo->isPlayable();
            built.push_back({type, a, b, playable});
            return bareScene();
        });
    }
    LoginUtil::destroyInstance();
    GameConfig::getInstance()->setStageJson();
    savedLanguage = LanguageManager::getInstace()->languageCode;
    LanguageManager::getInstace()->languageCode = "de";
    EpisodeMain::m_AdminGiftList.clear();
    GameManager::stageInfo = nullptr;
    user = UserInfo::getInstance();
    for (const char* name : kCountedEvents) {
        // The name is captured by value, as the loop variable ends with its round. The pointer
        // itself stays good because it points to a string literal.
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            name, [this, name](loom::CustomEvent*) { ++events[name]; });
    }
    // Scenes built during the set-up are forgotten, so a test sees only its own.
    built.clear();
}

void FlowsTest::TearDown() {
    for (SceneType type : kSceneTypes) SceneFactory::registerBuilder(type, nullptr);
    GameManager::stageInfo = nullptr;
    EpisodeMain::m_AdminGiftList.clear();
    LanguageManager::getInstace()->languageCode = savedLanguage;
    LoginUtil::destroyInstance();
    NetworkTest::TearDown();
    // The clock is released last, so the base class still cleans up in the pinned second.
    loom::WallClock::useSystemTime();
}

void FlowsTest::goTo(SceneType type) {
    manager->changeScene(type);
    loom::Director::getInstance()->mainLoop(1.0 / 60);
    // The scene built for the switch itself is dropped, so built starts empty for what the test
    // does next.
    built.clear();
}

loom::Node* FlowsTest::overlay() const {
    loom::Scene* scene = manager->getCurrentScene();
    return scene ? scene->getChildByTag(GameManager::kProgressTag) : nullptr;
}

std::vector<std::string> FlowsTest::recordedPopups() const {
    std::vector<std::string> lines;
    for (int tag : manager->getPopupTags()) {
        loom::Node* node = manager->getCurrentScene()->getChildByTag(tag);
        // A popup that the manager still records but the scene no longer holds is listed with
        // order -1 and "gone", which shows when the two disagree.
        lines.push_back(std::to_string(tag) + " " + std::to_string(node ? node->getLocalZOrder() : -1) + " " +
                        (node ? node->typeName() : "gone"));
    }
    return lines;
}

std::vector<std::string> FlowsTest::commandsSince(size_t from) const {
    std::vector<std::string> all = server.commands();
    // An iterator moved past the end would be undefined, so a start at or beyond the end gives an
    // empty list. With five commands and a start of 3, the last two are returned.
    if (from >= all.size()) return {};
    return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
}

int64_t FlowsTest::storedBrushTime() const {
    return loom::Settings::getInstance()->getInt64("user_brush_time", 0);
}

void FlowsTest::setStoredBrushTime(int64_t seconds) const {
    loom::Settings::getInstance()->setInt64("user_brush_time", seconds);
}

// The stored start time of the running period is left alone; a test that depends on it calls
// setStoredBrushTime as well.
void FlowsTest::setWands(int brush, int brushMax, int brushTime) const {
    user->brushMax = brushMax;
    user->brush = brush;
    user->brushTime = brushTime;
    loom::Settings::getInstance()->setInt("user_brush", brush);
}

void FlowsTest::addStageRecord(int stage, int star, int play1, int play2, int play3, int play4) const {
    auto record = std::make_shared<UserStage>();
    record->stage = stage;
    record->star = star;
    record->play1count = play1;
    record->play2count = play2;
    record->play3count = play3;
    record->play4count = play4;
    // The record goes both to memory and to the table, so a test can clear one side and see
    // whether the other is used. The row is always filed under episode 1 with a playtime of 0,
    // whatever the stage.
    user->stages.push_back(record);
    DatabaseUtil::getInstance()->execute(
        "INSERT OR REPLACE INTO tbl_stage (stage, episode, play1count, play2count, play3count, play4count, "
        "star, "
        "playtime, sync) VALUES (" +
            std::to_string(stage) + ", 1, " + std::to_string(play1) + ", " + std::to_string(play2) + ", " +
            std::to_string(play3) + ", " + std::to_string(play4) + ", " + std::to_string(star) + ", 0, 1)",
        true);
}

std::string FlowsTest::stageReply(int catalogueStage, const std::string& extra) {
    rapidjson::Document reply;
    reply.SetObject();
    auto& allocator = reply.GetAllocator();
    rapidjson::Value deploy(rapidjson::kObjectType);
    const std::string definition = GameConfig::getInstance()->getStageInfo(catalogueStage).definition;
    // The text is copied into the document's allocator, because definition is a local string. The
    // literal "Server" below needs no copy.
    deploy.AddMember("definition", rapidjson::Value(definition.c_str(), allocator), allocator);
    deploy.AddMember("answer", "Server", allocator);
    reply.AddMember("packet_status", 0, allocator);
    reply.AddMember("stage_deploy", deploy, allocator);
    std::string text = compact(reply);
    // The extra text holds raw JSON members without a leading comma, such as "playidx":"p-1". The
    // closing brace is cut off, the members are appended and the brace is put back. This works
    // because compact() writes no trailing space and the object already has members before the
    // comma.
    if (!extra.empty()) text = text.substr(0, text.size() - 1) + "," + extra + "}";
    return text;
}

std::string FlowsTest::compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

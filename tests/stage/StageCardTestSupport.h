#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "core/UserStage.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "stage/StageCardHooks.h"
#include "stage/StageInfo.h"
#include "support/NodeLookup.h"
#include "support/TestEnvironment.h"

namespace cardtest {

using ::caption;
using ::findAll;
using ::picturePath;

// Texts of the direct text boxes of a node, in child order.
inline std::vector<std::string> textsOf(loom::Node* parent) {
    std::vector<std::string> texts;
    for (loom::Node* child : parent->getChildren())
        if (auto* box = dynamic_cast<TextBox*>(child)) texts.push_back(box->getText());
    return texts;
}

// Pictures of the direct sprites of a node, in child order.
inline std::vector<std::string> picturesOf(loom::Node* parent) {
    std::vector<std::string> pictures;
    for (loom::Node* child : parent->getChildren())
        if (dynamic_cast<loom::Sprite*>(child) && !dynamic_cast<loom::NineSliceSprite*>(child))
            pictures.push_back(picturePath(child));
    return pictures;
}

// The stage cards on a stage scene with the pack's pictures and English texts. The request
// queue's poll is held, so a card's request waits in the queue until the test answers it.
class StageCardTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    // A drop ends after 0.5 s, a closing after 0.15 s.
    static constexpr int kOpenFrames = 31;
    static constexpr int kCloseFrames = 10;

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        network()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 1;
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(640, 1100);
        config->setStageJson();
        manager = GameManager::getInstance();
        TimerUtil::getInstance()->initTimer();
        manager->changeScene(SCENE_STAGE);
        // Clear of the click guard that counts from the start of the clock.
        loom::Director::getInstance()->mainLoop(0.5);
        clearMapNotes();
        GameManager::stageInfo = nullptr;
        StageCardHooks::m_StageLoader = [this](int stage, int step, bool fresh) {
            loads.push_back({stage, step, fresh});
        };
        StageCardHooks::m_TutorialMaker = nullptr;
        UserInfo::getInstance()->userIdx = "77";
        UserInfo::getInstance()->userId = "sns-77";
    }
    void TearDown() override {
        shownCards.clear();
        network()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 0;
        GameManager::stageInfo = nullptr;
        StageCardHooks::m_StageLoader = nullptr;
        StageCardHooks::m_TutorialMaker = nullptr;
        clearMapNotes();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
    }

    static void clearMapNotes() {
        EpisodeMain::m_NextStage = 0;
        EpisodeMain::m_UpdateStage = 0;
        EpisodeMain::m_PieceCount = 0;
        EpisodeMain::m_EpisodeCompleted = false;
    }

    static NetworkHandler* network() { return NetworkHandler::getInstance(); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    static void tap(const loom::Node* node) {
        input()->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    void landscape() { config->setContentSize(1100, 640); }
    void portrait() { config->setContentSize(640, 1100); }

    // Shows the card on top through the game manager and lets it drop in.
    template <class Card>
    Card* show(Card* card) {
        // Held to the end of the test, so a test can still look at a card that has gone.
        shownCards.emplace_back(card);
        card->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(card, true);
        frames(kOpenFrames);
        return card;
    }

    // The queued requests of the command, oldest first.
    static std::vector<NetworkRequest*> queued(const std::string& cmd) {
        std::vector<NetworkRequest*> found;
        for (const auto& request : network()->queue)
            if (request->cmd == cmd) found.push_back(request.get());
        return found;
    }
    // Takes the oldest request of the command out of the queue and hands it the answer: the
    // server's reply (ok) or the local store's empty one. False when none was queued.
    static bool answer(const std::string& cmd, bool ok, const std::string& json = "{\"packet_status\":0}") {
        auto& queue = network()->queue;
        auto found =
            std::find_if(queue.begin(), queue.end(),
                         [&cmd](const loom::RefPtr<NetworkRequest>& request) { return request->cmd == cmd; });
        if (found == queue.end()) return false;
        loom::RefPtr<NetworkRequest> request = *found;
        queue.erase(found);
        rapidjson::Document reply;
        if (ok)
            reply.Parse(json.c_str());
        else
            reply.SetObject();
        if (request->callback) request->callback(ok, reply);
        return true;
    }

    // The stage being played: its picture from the catalogue, at the step, with the play figures.
    static StageInfo* playStage(int stage, int step, int playTime = 0, int pieces = 0) {
        StageInfo* info =
            StageInfo::create(stage, GameConfig::getInstance()->getStageInfo(stage).definition, step, 0);
        if (!info) return nullptr;
        info->episode = GameConfig::getInstance()->getStageToEpisode(stage);
        info->step = step;
        info->playTime = playTime;
        info->pieceCount = pieces;
        GameManager::stageInfo = info;
        return info;
    }
    static void setRecord(int stage, int star, int playtime) {
        UserInfo* user = UserInfo::getInstance();
        std::shared_ptr<UserStage> record = user->getUserStage(stage);
        if (!record) {
            record = std::make_shared<UserStage>();
            record->stage = stage;
            user->stages.push_back(record);
        }
        record->star = star;
        record->playtime = playtime;
    }
    static void setCurrentEpisode(int episode) {
        UserEpisode* current = UserEpisode::create();
        current->episode = episode;
        UserInfo::getInstance()->currentEpisode = current;
    }
    static void addFriend(const std::string& idx, const std::string& snsId, const std::string& name) {
        FriendInfo friendInfo;
        friendInfo.A = idx;
        friendInfo.B = snsId;
        friendInfo.C = name;
        UserInfo::getInstance()->friends.push_back(friendInfo);
    }
    bool onScene(const loom::Node* node) const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene && node->getParent() == scene;
    }
    loom::Node* progressOverlay() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene ? scene->getChildByTag(GameManager::kProgressTag) : nullptr;
    }

    struct Load {
        int stage;
        int step;
        bool fresh;
    };

    TestEnvironment env;
    GameManager* manager = nullptr;
    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
    std::vector<Result> results;
    std::vector<Load> loads;
    std::vector<loom::RefPtr<BasePopup>> shownCards;
};

}  // namespace cardtest

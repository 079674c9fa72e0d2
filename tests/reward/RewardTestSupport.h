#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/BaseLayer.h"
#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "map/EpisodeMain.h"
#include "stage/IngameItemCount.h"
#include "support/NodeLookup.h"
#include "support/TestEnvironment.h"

namespace rewardtest {

using ::caption;
using ::findAll;
using ::picturePath;

// Pictures of every plain sprite under the node, depth first.
inline std::vector<std::string> picturesUnder(loom::Node* root) {
    std::vector<std::string> pictures;
    for (loom::Sprite* sprite : findAll<loom::Sprite>(root))
        if (!dynamic_cast<loom::NineSliceSprite*>(sprite)) pictures.push_back(picturePath(sprite));
    return pictures;
}

// The reward's own pictures: those under the node outside the count badges.
inline std::vector<std::string> rewardPictures(loom::Node* root) {
    std::vector<std::string> pictures;
    if (!root) return pictures;
    for (loom::Node* child : root->getChildren()) {
        if (dynamic_cast<IngameItemCount*>(child)) continue;
        if (dynamic_cast<loom::Sprite*>(child) && !dynamic_cast<loom::NineSliceSprite*>(child))
            pictures.push_back(picturePath(child));
        for (const std::string& deeper : rewardPictures(child)) pictures.push_back(deeper);
    }
    return pictures;
}

inline std::vector<std::string> textsUnder(loom::Node* root) {
    std::vector<std::string> texts;
    for (TextBox* box : findAll<TextBox>(root)) texts.push_back(box->getText());
    return texts;
}

inline bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The reward popups on a plain scene of the map's type, with the pack's pictures and English
// texts. The request queue's poll is held, so a popup's request waits in the queue until the test
// answers it.
class RewardTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    // A drop ends after 0.5 s, a closing after 0.15 s.
    static constexpr int kOpenFrames = 31;
    static constexpr int kCloseFrames = 12;

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        network()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 1;
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(1100, 640);
        config->setStageJson();
        manager = GameManager::getInstance();
        TimerUtil::getInstance()->initTimer();
        manager->changeScene(plainScene(), SCENE_EPISODE);
        // Clear of the click guard that counts from the start of the clock.
        loom::Director::getInstance()->mainLoop(0.5);
    }
    void TearDown() override {
        held.clear();
        network()->queue.clear();
        NetworkHandler::m_ReconnectStatus = 0;
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
    }

    static loom::Scene* plainScene() {
        loom::Scene* scene = loom::Scene::create();
        if (BaseLayer* layer = BaseLayer::create()) scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
        return scene;
    }

    static NetworkHandler* network() { return NetworkHandler::getInstance(); }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }
    static void seconds(double time) { frames(static_cast<int>(time * 60 + 0.5)); }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    static void tap(const loom::Node* node) {
        ASSERT_NE(node, nullptr);
        input()->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    void portrait() { config->setContentSize(640, 1136); }

    // Shows the popup through the game manager and lets it drop in; its Results are recorded.
    template <class Popup>
    Popup* show(Popup* popup) {
        if (!popup) return nullptr;
        // Held to the end of the test, so a test can look at a popup that has gone.
        held.emplace_back(popup);
        popup->closeCallback = [this](Result result) { results.push_back(result); };
        manager->showPopup(popup, false);
        frames(kOpenFrames);
        return popup;
    }
    bool onScene(const loom::Node* node) const {
        loom::Scene* scene = manager->getCurrentScene();
        return node && scene && node->getParent() == scene;
    }

    // Lets the request queue poll again: it sends what waits in turn, as in the game.
    static void releaseQueue() { NetworkHandler::m_ReconnectStatus = 0; }
    // The offline notice the queue puts up for a request that cannot do without the server.
    NoticePopup* offlineNotice() const {
        for (NoticePopup* notice : findAll<NoticePopup>(manager->getCurrentScene()))
            if (notice->getPopupType() == POPUP_INTERNET_CHECK) return notice;
        return nullptr;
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
        deliver(request.get(), ok, json);
        return true;
    }
    // Hands a request its answer directly (also a second time, as a resent request would).
    static void deliver(NetworkRequest* request, bool ok, const std::string& json) {
        rapidjson::Document reply;
        if (ok)
            reply.Parse(json.c_str());
        else
            reply.SetObject();
        if (request->callback) request->callback(ok, reply);
    }

    static void setCurrentEpisode(int episode) {
        UserEpisode* current = UserEpisode::create();
        current->episode = episode;
        UserInfo::getInstance()->currentEpisode = current;
    }

    TestEnvironment env;
    GameManager* manager = nullptr;
    GameConfig* config = nullptr;
    int savedWidth = 0, savedHeight = 0;
    std::vector<Result> results;
    std::vector<loom::RefPtr<BasePopup>> held;
};

}  // namespace rewardtest

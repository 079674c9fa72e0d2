#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/BasePopup.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/SceneFactory.h"
#include "core/TimerUtil.h"
#include "core/UserEpisode.h"
#include "core/UserInfo.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "foundation/LanguageManager.h"
#include "foundation/ListScrollView.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteButton.h"
#include "map/EpisodeMain.h"
#include "map/EpisodeMainHooks.h"
#include "map/EpisodePortal.h"
#include "map/EpisodeStage.h"
#include "map/MapLayout.h"
#include "support/FreshGame.h"
#include "support/PicturePath.h"
#include "support/TestEnvironment.h"

namespace maptest {

using ::picturePath;

// Stands in for every card the map opens (stage start, out-of-wands offer, jigsaw book, language
// choice): a plain popup that remembers what it was opened for.
class StandInPopup : public BasePopup {
public:
    static StandInPopup* create(const std::string& kind, int stage, int step) {
        auto* card = new (std::nothrow) StandInPopup();
        if (card) {
            card->kind = kind;
            card->stage = stage;
            card->step = step;
        }
        return loom::finishCreate(card, card && card->BasePopup::init(0, false, TWEEN_NONE, 0.4f, false));
    }
    const char* typeName() const override { return "StandInPopup"; }

    std::string kind;
    int stage = 0;
    int step = 0;
};

// One screen the map asked for: its kind and the numbers it was asked with.
struct Opened {
    std::string kind;
    int stage;
    int step;
    bool operator==(const Opened& other) const {
        return kind == other.kind && stage == other.stage && step == other.step;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Opened& opened) {
    return out << opened.kind << "(" << opened.stage << ", " << opened.step << ")";
}

// The pack's pictures and English texts, a landscape screen, a fresh player, the map's hooks
// answered by stand-ins that write down what the map opens, and an empty mailbox.
class MapTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kLandscapeWidth = 1100;
    static constexpr int kLandscapeHeight = 640;

    void SetUp() override {
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        LanguageManager::getInstace()->init("en");
        config = GameConfig::getInstance();
        savedWidth = config->contentWidth;
        savedHeight = config->contentHeight;
        config->setContentSize(kLandscapeWidth, kLandscapeHeight);
        config->setStageJson();
        SoundManager::getInstance()->bgmType = BGM_NONE;
        TimerUtil::getInstance()->initTimer();
        // Clear of the buttons' click guard, which counts from the start of the clock.
        seconds(0.3);
        emptyMailbox();
        EpisodeMain::registerScene();
        installStandIns();
        manager = GameManager::getInstance();
    }

    void TearDown() override {
        EpisodeMainHooks::clear();
        emptyMailbox();
        NetworkHandler::getInstance()->queue.clear();
        UserInfo::destroyInstance();
        config->setContentSize(savedWidth, savedHeight);
    }

    static void emptyMailbox() { gktest::emptyMapMailbox(); }

    void installStandIns() {
        EpisodeMainHooks::stageStart = [this](int stage) { return standIn("stage_start", stage, 0); };
        EpisodeMainHooks::outOfPopup = [this](POPUP_TYPE type, int stage, int step) {
            return standIn(type == POPUP_OUT_OF_WAND ? "out_of_wand" : "out_of_other", stage, step);
        };
        EpisodeMainHooks::jigsawBook = [this](int episode) { return standIn("jigsaw_book", episode, 0); };
        EpisodeMainHooks::languagePopup = [this] { return standIn("language", 0, 0); };
        EpisodeMainHooks::gameTutorial = [this](const std::vector<int>& pages) {
            tutorials.push_back(pages);
            return loom::Node::create();
        };
    }

    StandInPopup* standIn(const std::string& kind, int stage, int step) {
        opened.push_back({kind, stage, step});
        StandInPopup* card = StandInPopup::create(kind, stage, step);
        cards.push_back(card);
        return card;
    }

    // --- the player
    UserInfo* player() { return UserInfo::getInstance(); }
    // Best stage, current episode (episodes 1..opened are unlocked) and wands.
    void playerAt(int bestStage, int episode = 1, int wands = 5, int openedEpisodes = 0) {
        UserInfo* user = player();
        user->bestStage = bestStage;
        user->brush = wands;
        user->episodes.clear();
        const int unlocked = openedEpisodes > 0 ? openedEpisodes : episode;
        for (int e = 1; e <= unlocked; ++e) {
            loom::RefPtr<UserEpisode> record(UserEpisode::create());
            record->episode = e;
            user->episodes.push_back(record);
        }
        loom::RefPtr<UserEpisode> current(UserEpisode::create());
        current->episode = episode;
        user->currentEpisode = current;
    }
    void addRecord(int stage, int star) {
        auto record = std::make_shared<UserStage>();
        record->stage = stage;
        record->star = star;
        player()->stages.push_back(record);
    }
    void claimJigsawGift() { player()->items[UserInfo::kJigsawGiftItem]->unlock = true; }

    // --- the map
    // Opens the map the way the game does, through the game manager.
    EpisodeMain* openMap() {
        manager->changeScene(SCENE_EPISODE);
        frames(1);
        return map();
    }
    EpisodeMain* map() const {
        loom::Scene* scene = manager->getCurrentScene();
        return scene ? dynamic_cast<EpisodeMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag))
                     : nullptr;
    }
    ListScrollView* list() const { return map() ? map()->getStageList() : nullptr; }
    EpisodeStage* pot(int index) const {
        return list() ? dynamic_cast<EpisodeStage*>(list()->getChildByTag(index)) : nullptr;
    }
    std::vector<EpisodePortal*> portals() const {
        std::vector<EpisodePortal*> found;
        if (!list()) return found;
        for (loom::Node* child : list()->getChildren())
            if (auto* portal = dynamic_cast<EpisodePortal*>(child)) found.push_back(portal);
        return found;
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(kFrame);
    }
    static void seconds(double time) { frames(static_cast<int>(time * 60 + 0.5)); }
    static loom::TouchInput* input() { return loom::Director::getInstance()->getTouchInput(); }
    static loom::EventDispatcher* dispatcher() { return loom::Director::getInstance()->getEventDispatcher(); }
    static loom::Vec2 worldCentre(const loom::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // A tap on the pot's picture, once the click guard of the clock's start has passed.
    void tapPot(int index) {
        EpisodeStage* target = pot(index);
        ASSERT_NE(target, nullptr) << "no pot " << index;
        ASSERT_NE(target->button, nullptr);
        input()->tap(worldCentre(target->button.get()));
    }
    // A finger dragged from the point by dx over a few frames.
    static void drag(const loom::Vec2& from, float dx) {
        input()->began(1, from);
        for (int step = 1; step <= 5; ++step) {
            frames(1);
            input()->moved(1, loom::Vec2(from.x + dx * step / 5, from.y));
        }
        input()->ended(1, loom::Vec2(from.x + dx, from.y));
    }

    // How far the list is scrolled from its start, and how far it is when pot k is centred.
    float scrolled() const { return list() ? -list()->getInnerContainerPosition().x : -1; }
    float scrolledFor(int potIndex) const {
        const int view = config->contentWidth;
        const int range = MapLayout::contentLength(list()->getTotalCount()) - view;
        if (range <= 0) return 0;
        const int offset = MapLayout::kPotSpacing / 2 + MapLayout::kPotSpacing * potIndex - view / 2;
        return static_cast<float>(std::clamp(offset, 0, range));
    }

    // The episodes whose loading was asked for, from the requests waiting in the queue.
    static std::vector<int> loadedEpisodes() {
        std::vector<int> episodes;
        for (const auto& request : NetworkHandler::getInstance()->queue)
            if (request->cmd == "getUserEpisode") episodes.push_back(std::stoi(request->getParam("episode")));
        return episodes;
    }

    std::vector<Opened> openedOf(const std::string& kind) const {
        std::vector<Opened> found;
        for (const Opened& entry : opened)
            if (entry.kind == kind) found.push_back(entry);
        return found;
    }
    // The stand-in card that is open on the scene last, or null.
    StandInPopup* openCard() const {
        for (auto it = cards.rbegin(); it != cards.rend(); ++it)
            if ((*it)->getParent() && !(*it)->isClosing()) return it->get();
        return nullptr;
    }
    // Closes the card with the result and lets the closing run out.
    static void closeWith(StandInPopup* card, const Result& result) {
        ASSERT_NE(card, nullptr);
        card->result = result;
        card->onClose();
        frames(12);
    }

    TestEnvironment environment;
    GameConfig* config = nullptr;
    GameManager* manager = nullptr;
    int savedWidth = 0;
    int savedHeight = 0;
    std::vector<Opened> opened;
    std::vector<loom::RefPtr<StandInPopup>> cards;
    std::vector<std::vector<int>> tutorials;
};

}  // namespace maptest

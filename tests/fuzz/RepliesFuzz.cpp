// Server replies through the reply reader into every merge and reply handler. Each line of the input
// is one exchange, "<command> <reply>": the game sends the command the way its screen or service
// does (the map open behind it), and the reply text answers it as the request queue would hand it
// over: read by the reply reader, a reply that reads goes to the sender, one that does not is
// answered by the local store. Between exchanges the game runs on for a third of a second, so
// counters animate and the queue's poll answers what the input leaves waiting.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/BasePopup.h"
#include "core/DatabaseUtil.h"
#include "core/FacebookUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/IapUtil.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/PaymentMethod.h"
#include "core/PopupType.h"
#include "core/ReplyReader.h"
#include "core/UserInfo.h"
#include "engine/core/Scene.h"
#include "foundation/JsonUtil.h"
#include "fuzz/FuzzSupport.h"
#include "jigsawbook/CompletePuzzle.h"
#include "jigsawbook/UnlockJigsaw.h"
#include "map/RankContent.h"
#include "reward/DailyStamp.h"
#include "reward/ItemGift.h"
#include "reward/ItemUnlock.h"
#include "stage/BoardMain.h"
#include "stage/StageComplete.h"
#include "stage/StageFailed.h"
#include "stage/StageInfo.h"
#include "stage/StageStart.h"
#include "stage/StepClear.h"

namespace {

constexpr int kFramesBetween = 20;
constexpr std::size_t kMostExchanges = 64;

// One exchange of the input: the command the game sends and the reply text that answers it.
struct Exchange {
    std::string command;
    std::string replyText;
    rapidjson::Document reply;
    ReplyKind kind = ReplyKind::Failed;
};

// The numbers a command is sent with come from its reply, so that the fuzzer reaches every stage,
// step and jigsaw; the screens themselves only ever send numbers within these ranges.
int numberIn(const Exchange& exchange, const char* name, int lowest, int highest, int fallback) {
    return std::clamp(JsonUtil::getInt(exchange.reply, name, fallback), lowest, highest);
}

int stageOf(const Exchange& exchange) {
    return numberIn(exchange, "stage", 1, GameConfig::kStageCount, 1);
}

// Every tenth stage owns a jigsaw.
int jigsawOf(const Exchange& exchange) {
    return 10 * numberIn(exchange, "jigsaw", 1, GameConfig::kStageCount / 10, 1);
}

int stepOf(const Exchange& exchange, int steps) {
    return numberIn(exchange, "step", 1, steps, 1);
}

void ensureScene() {
    GameManager* manager = GameManager::getInstance();
    if (manager->getCurrentScene()) return;
    manager->changeScene(SCENE_EPISODE);
    fuzz::runFrames(1);
}

// The stage data the stage cards read, as a stage start leaves it.
void ensureStageInfo(int stage, int step) {
    if (GameManager::stageInfo) return;
    const std::string definition = GameConfig::getInstance()->getStageInfo(stage).definition;
    GameManager::stageInfo = StageInfo::create(stage, definition, step, 0);
}

template <class Popup>
Popup* shown(Popup* popup) {
    ensureScene();
    if (popup) GameManager::getInstance()->showPopup(popup, true);
    return popup;
}

// The popups a later exchange claims through (daily stamp, gifts, unlocks), the last of each kind.
struct OpenPopups {
    loom::RefPtr<DailyStamp> dailyStamp;
    loom::RefPtr<ItemGift> adminGift;
    loom::RefPtr<ItemGift> welcomeGift;
    loom::RefPtr<ItemUnlock> itemUnlock;
    loom::RefPtr<UnlockJigsaw> unlockJigsaw;
    loom::RefPtr<loom::Node> rankings;
    int purchases = 0;
};

OpenPopups* open = nullptr;

// The replies handed over at once, past the queue (sign-in, sync, login) or by the board.
using Direct = std::function<void(bool ok, const rapidjson::Document& reply)>;
// How the game comes to send a queued command.
using Start = std::function<void(const Exchange& exchange)>;

const std::map<std::string, Direct>& directCommands() {
    static const std::map<std::string, Direct> commands = {
        {"mobile/connect",
         [](bool ok, const rapidjson::Document& reply) {
             GameManager::getInstance()->connectCompleted(ok, reply);
         }},
        {"mobile/sync",
         [](bool ok, const rapidjson::Document& reply) {
             NetworkHandler::getInstance()->onSyncCompleted(ok, reply);
         }},
        {"login",
         [](bool ok, const rapidjson::Document& reply) {
             NetworkHandler::getInstance()->onLoginCompleted(ok, reply);
         }},
        {"stage/postStageUseItem",
         [](bool ok, const rapidjson::Document& reply) { BoardMain::onUpdateItems(ok, reply); }},
    };
    return commands;
}

void buy(const Exchange&) {
    IapUtil* store = IapUtil::getInstance();
    // Every other purchase is a store receipt; the rest are paid with gold or pieces.
    if (open->purchases++ % 2 == 0) {
        const std::string order = "order" + std::to_string(open->purchases);
        store->onBuyProduct(order, "payload", "signature", "token", "gknot_product", false);
    } else {
        store->buyProduct("gknot_product", nullptr, open->purchases % 4 == 1 ? PAY_GOLD : PAY_PIECES, 0);
    }
}

const std::map<std::string, Start>& queuedCommands() {
    static const std::map<std::string, Start> commands = {
        {"getUserInfoAll", [](const Exchange&) { GameManager::getInstance()->gameLoading(); }},
        {"getUserInfo", [](const Exchange&) { GameManager::getInstance()->onLoadUserInfo(2); }},
        {"getUserEpisode",
         [](const Exchange& e) {
             GameManager::getInstance()->episodeLoading(
                 numberIn(e, "episode", 1, GameConfig::kEpisodeCount, 1));
         }},
        {"stage/postStageStart",
         [](const Exchange& e) { GameManager::getInstance()->stageLoading(stageOf(e), stepOf(e, 4), true); }},
        {"puzzle/postPuzzleStart",
         [](const Exchange& e) { GameManager::getInstance()->puzzleLoading(jigsawOf(e), stepOf(e, 3)); }},
        {"gift/postReceiveGift",
         [](const Exchange&) { FacebookUtil::getInstance()->fbReceiveGift("11", "fb11"); }},
        {"gift/postReceiveGiftAll",
         [](const Exchange&) { FacebookUtil::getInstance()->fbReceiveGiftAll("11,12", "fb11,fb12"); }},
        {"gift/postSendGift", [](const Exchange&) { FacebookUtil::getInstance()->fbSendGift("11", "fb11"); }},
        {"gift/postSendGiftAll",
         [](const Exchange&) { FacebookUtil::getInstance()->fbSendGiftAll("11,12", "fb11,fb12"); }},
        {"gift/getUserGift", [](const Exchange&) { FacebookUtil::getInstance()->fbGetInbox(); }},
        {"payment/postBuyProduct", buy},
        {"stage/getStageInfo", [](const Exchange& e) { shown(StageStart::create(stageOf(e))); }},
        {"stage/postStageUpdate",
         [](const Exchange& e) {
             ensureStageInfo(stageOf(e), stepOf(e, 4));
             shown(StepClear::create(stepOf(e, 4)));
         }},
        {"stage/postStageCompleted",
         [](const Exchange& e) {
             ensureStageInfo(stageOf(e), 4);
             shown(StageComplete::create(stageOf(e)));
         }},
        {"stage/postStageFailed",
         [](const Exchange& e) {
             ensureStageInfo(stageOf(e), stepOf(e, 4));
             shown(StageFailed::create(stageOf(e), 1));
         }},
        {"puzzle/postPuzzleUnlock",
         [](const Exchange& e) {
             open->unlockJigsaw = shown(UnlockJigsaw::create(jigsawOf(e), stepOf(e, 3)));
             if (open->unlockJigsaw) open->unlockJigsaw->onUnlockRequest();
         }},
        {"puzzle/postPuzzleCompleted",
         [](const Exchange& e) { shown(CompletePuzzle::create(jigsawOf(e), stepOf(e, 3), 0)); }},
        {"postItemUnlock",
         [](const Exchange& e) {
             open->itemUnlock = shown(ItemUnlock::create(numberIn(e, "item", 1, 10, 1)));
             if (open->itemUnlock) open->itemUnlock->onAcceptHandler();
         }},
        {"getDailyStamp", [](const Exchange&) { open->dailyStamp = shown(DailyStamp::create()); }},
        {"postDailyStamp",
         [](const Exchange&) {
             if (!open->dailyStamp) open->dailyStamp = shown(DailyStamp::create());
             if (open->dailyStamp) open->dailyStamp->onReceiveHandler();
         }},
        {"getAdminGift",
         [](const Exchange&) { open->adminGift = shown(ItemGift::create(POPUP_ADMIN_GIFT, "5")); }},
        {"postAdminGift",
         [](const Exchange&) {
             if (!open->adminGift) open->adminGift = shown(ItemGift::create(POPUP_ADMIN_GIFT, "5"));
             if (open->adminGift) open->adminGift->onReceiveAdminGift();
         }},
        {"getWelcomebackGift",
         [](const Exchange&) { open->welcomeGift = shown(ItemGift::create(POPUP_WELCOME_BACK, "")); }},
        {"postWelcomebackGift",
         [](const Exchange&) {
             if (!open->welcomeGift) open->welcomeGift = shown(ItemGift::create(POPUP_WELCOME_BACK, ""));
             if (open->welcomeGift) open->welcomeGift->onReceiveWelcomeGift();
         }},
        {"getRanking",
         [](const Exchange&) {
             ensureScene();
             loom::RefPtr<RankContent> page(RankContent::create());
             if (!page) return;
             if (open->rankings) open->rankings->removeFromParent();
             GameManager::getInstance()->getCurrentScene()->addChild(page.get());
             open->rankings = page;
         }},
    };
    return commands;
}

// The newest request for the command that waits to be sent, or null.
NetworkRequest* waitingRequest(const std::string& command) {
    const auto& queue = NetworkHandler::getInstance()->queue;
    for (auto entry = queue.rbegin(); entry != queue.rend(); ++entry)
        if ((*entry)->cmd == command && (*entry)->status == REQUEST_QUEUED) return entry->get();
    return nullptr;
}

// What the queue does with a reply: one that reads reaches the sender; an expired session leaves
// the request for after the next login; anything else is answered from the local store.
void answer(NetworkRequest* request, const Exchange& exchange) {
    loom::RefPtr<NetworkRequest> held(request);
    if (exchange.kind == ReplyKind::SessionExpired) return;
    request->status = REQUEST_DONE;
    const bool answered = exchange.kind == ReplyKind::Answered;
    if (!answered) DatabaseUtil::getInstance()->send(request->params);
    if (request->callback && (answered || request->offlineCapable))
        request->callback(answered, answered ? exchange.reply : JsonUtil::emptyObject());
}

void play(Exchange& exchange) {
    exchange.kind = ReplyReader::readText(exchange.replyText, exchange.reply);
    const bool ok = exchange.kind == ReplyKind::Answered;
    const auto direct = directCommands().find(exchange.command);
    if (direct != directCommands().end()) {
        direct->second(ok, ok ? exchange.reply : JsonUtil::emptyObject());
        return;
    }
    const auto queued = queuedCommands().find(exchange.command);
    if (queued == queuedCommands().end()) return;
    queued->second(exchange);
    if (NetworkRequest* request = waitingRequest(exchange.command)) answer(request, exchange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::freshInstall();
    OpenPopups popups;
    open = &popups;
    UserInfo* user = UserInfo::getInstance();
    user->isGuest = false;
    user->userId = "fuzz";
    user->userKey = "key";
    user->userIdx = "u7";
    for (const char* idx : {"11", "12"}) {
        FriendInfo friendInfo;
        friendInfo.A = idx;
        friendInfo.B = std::string("fb") + idx;
        friendInfo.C = "Friend";
        user->friends.push_back(friendInfo);
    }
    DatabaseUtil::getInstance()->init();
    ensureScene();

    std::size_t played = 0;
    for (const std::string& line : fuzz::lines(fuzz::text(data, size))) {
        if (played++ == kMostExchanges) break;
        Exchange exchange;
        const std::size_t space = line.find(' ');
        exchange.command = line.substr(0, space);
        exchange.replyText = space == std::string::npos ? std::string() : line.substr(space + 1);
        play(exchange);
        fuzz::requirePlayerInRange();
        fuzz::runFrames(kFramesBetween);
        fuzz::requirePlayerInRange();
    }
    fuzz::runFrames(60);
    fuzz::requirePlayerInRange();
    open = nullptr;
    return 0;
}

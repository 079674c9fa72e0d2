/*
 * Sends the gift commands and folds the server's replies into the player state. Most commands go
 * through queueCommand, which raises the loading overlay and binds a completion handler; that
 * handler lowers the overlay, checks the reply, then changes wands, gift marks or the inbox count
 * in UserInfo. Listeners are told by custom events only after the state has changed, so they can
 * read the new values from it. The help request takes a path of its own, without overlay or
 * handler.
 */
#include "core/FacebookUtil.h"

#include <algorithm>
#include <climits>

#include "core/BuildSettings.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/JsonUtil.h"
#include "foundation/LanguageManager.h"
#include "foundation/StringUtil.h"

FacebookUtil* FacebookUtil::s_Instance = nullptr;

namespace {

const char kGuestPhoto[] = "G_";

const char* photoTypeName(int photoType) {
    switch (photoType) {
        case PHOTO_LARGE:
            return "large";
        case PHOTO_SMALL:
            return "small";
        case PHOTO_SQUARE:
            return "square";
        default:
            return "normal";
    }
}

// The server took the command; a refusal, like a failure, changes nothing.
bool accepted(bool ok, const rapidjson::Value& reply) {
    // A reply without "packet_status" reads as -1 and so counts as refused; only an explicit 0 is
    // a yes.
    return ok && JsonUtil::getInt(reply, "packet_status", -1) == 0;
}

void dispatch(const char* eventName) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}

}  // namespace

FacebookUtil* FacebookUtil::getInstance() {
    if (!s_Instance) s_Instance = new FacebookUtil();
    return s_Instance;
}

// The null left here is what callbacks of requests still under way test before they call a
// handler.
void FacebookUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void FacebookUtil::fbReceiveGift(const std::string& friendIdx, const std::string& friendSnsId,
                                 GiftAnswered answered) {
    queueCommand("gift/postReceiveGift", {{"friendidx", friendIdx}, {"friendid", friendSnsId}},
                 &FacebookUtil::fbReceiveGiftCompleted, false, std::move(answered));
}

void FacebookUtil::fbReceiveGiftAll(const std::string& friendIdxList, const std::string& snsIdList) {
    queueCommand("gift/postReceiveGiftAll", {{"friendsidx", friendIdxList}, {"facebooksid", snsIdList}},
                 &FacebookUtil::fbReceiveGiftAllCompleted, false);
}

void FacebookUtil::fbSendGift(const std::string& friendIdx, const std::string& friendSnsId,
                              GiftAnswered answered) {
    queueCommand("gift/postSendGift", {{"friendidx", friendIdx}, {"friendid", friendSnsId}},
                 &FacebookUtil::fbSendGiftCompleted, false, std::move(answered));
}

void FacebookUtil::fbSendGiftAll(const std::string& friendIdxList, const std::string& snsIdList) {
    queueCommand("gift/postSendGiftAll", {{"friendsidx", friendIdxList}, {"facebooksid", snsIdList}},
                 &FacebookUtil::fbSendGiftAllCompleted, false);
}

void FacebookUtil::fbHelpRequest(const std::string& friendIdxList, const std::string& snsIdList) {
    if (friendIdxList.empty() || snsIdList.empty()) return;
    const UserInfo* user = UserInfo::getInstance();
    // Built here rather than through queueCommand, which would raise the overlay: with no
    // callback, nothing in this class would lower it again.
    NetworkRequest* request = NetworkRequest::create("gift/postAskForGift", nullptr, false);
    request->addParams("userid", user->userId);
    request->addParams("friendsidx", friendIdxList);
    request->addParams("friendsid", snsIdList);
    request->addParams("message", LanguageManager::getInstace()->getText("posting_msg_askfor"));
    request->addParams("isguest", user->isGuest ? "1" : "0");
    NetworkHandler::getInstance()->sendRequest(request);
}

void FacebookUtil::fbGetInbox() {
    // Marked as able to do without the server: once the resends are used up the handler hears
    // false and empties the inbox, instead of the queue pausing on a lost connection.
    queueCommand("gift/getUserGift", {}, &FacebookUtil::fbGetInboxCompleted, true);
}

void FacebookUtil::refreshInbox() {
    // The flag goes up before the request is sent, so further calls while the reply is pending
    // queue nothing. The guest path leaves it down, so that the first call after a sign-in still
    // fetches.
    if (inboxLoaded) return;
    if (UserInfo::getInstance()->isGuest) {
        inbox.clear();
        return;
    }
    inboxLoaded = true;
    fbGetInbox();
}

// Static, and the callback captures no `this`: it looks the instance up again when the reply
// arrives. Every completion passed in must hide the progress shown here.
void FacebookUtil::queueCommand(const char* command, const std::vector<Param>& params, Completion completion,
                                bool offlineCapable, GiftAnswered answered) {
    GameManager::getInstance()->showProgress(true);
    // The reply may come after the service is gone (tests drop it); then nobody hears it.
    NetworkRequest* request = NetworkRequest::create(
        command,
        [completion, answered](bool ok, const rapidjson::Document& reply) {
            // The handler runs before `answered`, so the caller's callback already sees the
            // updated wands and inbox count.
            if (s_Instance) (s_Instance->*completion)(ok, reply);
            if (!answered) return;
            // The same test as the file's accepted helper, whose name this local hides. The reason
            // is passed on only for a refusal or failure, and is empty when the reply gives none.
            const bool accepted = ok && JsonUtil::getInt(reply, "packet_status", -1) == 0;
            answered(accepted, accepted ? std::string() : JsonUtil::getStr(reply, "packet_reason", ""));
        },
        offlineCapable);
    for (const Param& param : params) request->addParams(param.key, param.value);
    NetworkHandler::getInstance()->sendRequest(request);
}

void FacebookUtil::fbReceiveGiftCompleted(bool ok, const rapidjson::Value& reply) {
    GameManager::getInstance()->hideProgress();
    if (!accepted(ok, reply)) return;
    UserInfo* user = UserInfo::getInstance();
    // Wands and gifts are counts, so their sum is an int; the maximum caps it.
    if (JsonUtil::getInt(reply, "brush", 0) > 0) user->setUserBrush(user->brush + 1);
    // The new count is worked out locally, since this handler takes none from the reply; the
    // entries in `inbox` stay as they are.
    takeOneFromInboxCount();
    announceInboxCount();
}

void FacebookUtil::fbReceiveGiftAllCompleted(bool ok, const rapidjson::Value& reply) {
    GameManager::getInstance()->hideProgress();
    if (!accepted(ok, reply)) return;
    UserInfo* user = UserInfo::getInstance();
    // A missing "giftcount" reads as 0 and leaves the wands alone, while a missing "inboxcount"
    // below sets the count to 0.
    const int gifts = JsonUtil::getInt(reply, "giftcount", 0, GameRanges::kCount);
    if (gifts > 0) user->setUserBrush(user->brush + gifts);
    user->inboxCount = JsonUtil::getInt(reply, "inboxcount", 0, GameRanges::kCount);
    announceInboxCount();
}

void FacebookUtil::fbSendGiftCompleted(bool ok, const rapidjson::Value& reply) {
    GameManager::getInstance()->hideProgress();
    if (!accepted(ok, reply)) return;
    const std::string friendIdx = JsonUtil::getStr(reply, "friendidx", "");
    // Without an index in the reply no friend is marked as sent to, but the inbox count still
    // drops by one.
    if (!friendIdx.empty()) UserInfo::getInstance()->setFriendSendGift(friendIdx);
    takeOneFromInboxCount();
    announceInboxCount();
}

void FacebookUtil::fbSendGiftAllCompleted(bool ok, const rapidjson::Value& reply) {
    GameManager::getInstance()->hideProgress();
    if (!accepted(ok, reply)) return;
    UserInfo* user = UserInfo::getInstance();
    std::vector<std::string> friendIdxs;
    // "friendid" carries the indexes of all friends served as one comma-joined text: "12,15" marks
    // friends 12 and 15.
    StringUtil::split(JsonUtil::getStr(reply, "friendid", ""), friendIdxs, ",");
    for (const std::string& friendIdx : friendIdxs) user->setFriendSendGift(friendIdx);
    user->inboxCount = JsonUtil::getInt(reply, "inboxcount", 0, GameRanges::kCount);
    announceInboxCount();
}

void FacebookUtil::fbGetInboxCompleted(bool ok, const rapidjson::Value& reply) {
    GameManager::getInstance()->hideProgress();
    // Cleared before the reply is judged, so a refused reply leaves an empty inbox and a count of
    // 0, and a repeated fetch does not add the entries twice.
    inbox.clear();
    if (accepted(ok, reply)) {
        // The order of these two calls is the order of the list. The friend's index is named
        // "useridx" in requests but "friendidx" in gifts, hence the separate id name.
        addInboxEntries(reply, "requestlist", "useridx", "SEND");
        addInboxEntries(reply, "giftlist", "friendidx", "GIFT");
    }
    // Counted from the entries kept, not from the reply: five elements of which two name unknown
    // friends give 3.
    UserInfo::getInstance()->inboxCount = static_cast<int>(inbox.size());
    dispatch("update_inbox");
    announceInboxCount();
}

void FacebookUtil::addInboxEntries(const rapidjson::Value& reply, const char* listName, const char* idName,
                                   const char* type) {
    const rapidjson::Value* list = JsonUtil::findMember(reply, listName);
    // A missing list, or one that is not an array, adds nothing; the other list is still read.
    if (!list || !list->IsArray()) return;
    UserInfo* user = UserInfo::getInstance();
    for (const rapidjson::Value& element : list->GetArray()) {
        const std::string friendIdx = JsonUtil::getStr(element, idName, "");
        // Only the index comes from the reply; the name and social id shown are the ones already
        // held in the player's friend list, so an element without a match there has nothing to
        // show and is skipped.
        const FriendInfo* friendInfo = friendIdx.empty() ? nullptr : user->getFriendInfo(friendIdx);
        if (!friendInfo) continue;
        auto entry = std::make_shared<InboxInfo>();
        entry->type = type;
        entry->snsId = friendInfo->B;
        entry->friendIdx = friendInfo->A;
        entry->name = friendInfo->C;
        inbox.push_back(entry);
    }
}

std::string FacebookUtil::getPhotoURL(const std::string& snsId, int photoType) const {
    // Comes first, so a guest gets the marker even for a friend with a valid id.
    if (UserInfo::getInstance()->isGuest) return kGuestPhoto;
    if (snsId.empty() || snsId == "0") return std::string();
    // The id is the first piece of the path, encoded so that no id can move the address elsewhere.
    return BuildSettings::getInstance()->socialGraphHost + "/" + StringUtil::url_encode(snsId) +
           "/picture?type=" + photoTypeName(photoType) + "&return_ssl_resources=1";
}

void FacebookUtil::fbInviteRequest() {
    sharedInvite(LanguageManager::getInstace()->getText("posting_title_invite"));
}

void FacebookUtil::announceInboxCount() {
    dispatch("update_inbox_count");
}

void FacebookUtil::takeOneFromInboxCount() {
    // A count from before the last inbox fetch may already be 0; it never shows below none.
    UserInfo* user = UserInfo::getInstance();
    user->inboxCount = std::max(0, user->inboxCount - 1);
}

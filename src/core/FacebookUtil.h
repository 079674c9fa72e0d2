#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/InboxInfo.h"
#include "core/InviteInfo.h"
#include "core/PhotoType.h"

// The social side of wands: sending friends wands, accepting theirs, asking them for wands, the
// inbox of their gifts and requests, the invite dialog and the addresses of friends' profile
// pictures. One instance, created on first use; the inbox, rankings, ask-for-wands and stage
// cards call it, and it announces inbox changes as "update_inbox" and "update_inbox_count".
class FacebookUtil {
public:
    static FacebookUtil* getInstance();
    // Drops the one instance (tests).
    static void destroyInstance();
    virtual ~FacebookUtil() = default;

    virtual void init() {}

    // What the sender of one gift answer hears once the server has replied: whether it took the
    // answer, and the server's reason when it did not.
    using GiftAnswered = std::function<void(bool accepted, const std::string& reason)>;

    // Gift commands, queued for the server behind the loading overlay; lists of indexes and ids
    // are single texts joined with ",". Only the inbox is answered offline.
    void fbReceiveGift(const std::string& friendIdx, const std::string& friendSnsId,
                       GiftAnswered answered = nullptr);
    void fbReceiveGiftAll(const std::string& friendIdxList, const std::string& snsIdList);
    void fbSendGift(const std::string& friendIdx, const std::string& friendSnsId,
                    GiftAnswered answered = nullptr);
    void fbSendGiftAll(const std::string& friendIdxList, const std::string& snsIdList);
    // Asks the friends for wands, without the overlay and without waiting for the answer; nothing
    // is sent when either list is empty.
    void fbHelpRequest(const std::string& friendIdxList, const std::string& snsIdList);
    void fbGetInbox();
    // Fetches the inbox once for a signed-in player; a guest's inbox is only emptied.
    void refreshInbox();

    // Reply handlers of the gift commands: each hides the loading overlay; a failed request (ok
    // false) changes nothing.
    void fbReceiveGiftCompleted(bool ok, const rapidjson::Value& reply);
    void fbReceiveGiftAllCompleted(bool ok, const rapidjson::Value& reply);
    void fbSendGiftCompleted(bool ok, const rapidjson::Value& reply);
    void fbSendGiftAllCompleted(bool ok, const rapidjson::Value& reply);
    // Rebuilds the inbox from the reply's "requestlist" and "giftlist", keeping only friends the
    // player has; a failed reply empties it. The inbox count follows it.
    void fbGetInboxCompleted(bool ok, const rapidjson::Value& reply);

    // The address of a friend's profile picture: "G_" while the player is a guest, "" for no id
    // (empty or "0").
    std::string getPhotoURL(const std::string& snsId, int photoType) const;
    // The platform's invite dialog with the invite text.
    void fbInviteRequest();

    // Requests first, then gifts, in the server's order.
    std::vector<std::shared_ptr<InboxInfo>> inbox;
    std::vector<std::shared_ptr<InviteInfo>> invites;
    bool inboxLoaded = false;

private:
    using Completion = void (FacebookUtil::*)(bool ok, const rapidjson::Value& reply);
    struct Param {
        const char* key;
        std::string value;
    };

    FacebookUtil() = default;
    static void queueCommand(const char* command, const std::vector<Param>& params, Completion completion,
                             bool offlineCapable, GiftAnswered answered = nullptr);
    void addInboxEntries(const rapidjson::Value& reply, const char* listName, const char* idName,
                         const char* type);
    static void announceInboxCount();
    static void takeOneFromInboxCount();

    static FacebookUtil* s_Instance;
};

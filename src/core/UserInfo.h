#pragma once

#include <rapidjson/document.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/FriendEpisode.h"
#include "core/FriendInfo.h"
#include "core/ItemInfo.h"
#include "core/PuzzleStage.h"
#include "core/UserEpisode.h"
#include "core/UserStage.h"
#include "engine/core/Ref.h"

// Everything the game knows about the player: identity and session texts, gold, jigsaw pieces,
// wands and their refill, the unlimited-wand membership, the seasonal offer, purchase counts, the
// item slots, stage and jigsaw records, unlocked episodes and friends. One instance for the whole
// process. Screens read the fields directly; the reply merges and the local store fill them, the
// game clock moves the timed ones.
class UserInfo {
public:
    static constexpr int kItemSlots = 11;  // item kinds 0..10
    static constexpr int kJigsawGiftItem = 10;
    static constexpr int kBuyCoinPacks = 6;
    static constexpr int kMinBrushMax = 5;
    static constexpr int kBrushRefillSeconds = 1800;
    static constexpr std::size_t kMaxBrushFriends = 50;

    static UserInfo* getInstance();
    // Drops the one instance so that the next getInstance builds it afresh (tests).
    static void destroyInstance();

    // Reads every item slot from the stored settings "item_%d" and "item_%d_unlock".
    void initItemList();

    // --- queries
    // The current episode's number, 1 when there is none.
    int getCurrentEpisode() const;
    std::shared_ptr<UserStage> getUserStage(int stage) const;
    std::shared_ptr<PuzzleStage> getPuzzleStage(int stage) const;
    // Stars of the stage's record, 0 without one.
    int getStageCount(int stage) const;
    // Completed jigsaw sizes over every jigsaw record.
    int getPuzzleCount() const;
    // The friend with this user index, or null. Valid until the friend list is next rebuilt.
    const FriendInfo* getFriendInfo(const std::string& userIdx) const;
    // True once a wand was sent to this friend.
    bool hasNoGift(const std::string& userIdx) const;
    // Friends not yet sent (asked for) a wand, in list order, at most 50.
    std::vector<FriendInfo> getSendBrushList() const;
    std::vector<FriendInfo> getAskForBrushList() const;
    bool checkAllItemUnlock() const;
    // True when the item is still locked though the player's progress has reached its unlock stage.
    bool checkItemUnlock(int kind) const;
    // The first in-stage item due for its unlock notice, 0 when none (or no current episode).
    int getItemUnlock() const;
    // The 100-piece jigsaw gift has not been claimed yet.
    bool isGetPuzzleGift() const;
    // An unlimited-wand membership runs: stages cost no wand.
    bool hasUnlimitedWands() const { return membershipType > 0; }
    // The player can pay for a stage: a wand in hand, or unlimited wands. No wand and no
    // membership is the only way to be turned away.
    bool hasWandToPlay() const { return brush > 0 || hasUnlimitedWands(); }
    // The gold pack bought most often (ties go to the larger pack), 0 when none was bought.
    int getBestBuyCoin() const;
    // The largest gold pack ever bought, 0 when none.
    int getMaxBuyCoin() const;

    // --- changes
    // Wands are capped at the maximum; reaching it stops the refill. Stored, and announced as
    // "update_userinfo".
    void setUserBrush(int count);
    // The wand maximum never goes below 5, whatever a reply or the store says.
    void setBrushMax(int value);
    // Wands that came back while the game was not counting: one per 1800 s since the stored
    // "user_brush_time", up to the maximum; leaves brushTime in the running period.
    void updateBrushRefill();
    // Stores the start of the running refill period, "user_brush_time" = now - brushTime (one
    // second ahead while full), so a later catch-up counts from there and no wand comes twice.
    void storeBrushTime() const;
    void setFriendSendGift(const std::string& userIdx);
    // Every slot back to none held, locked (memory only).
    void itemReset();

    // --- merges of server replies (only members of the expected JSON type are used)
    // The full player state ("getUserInfoAll"). No event; the new-player flag stays.
    void setUserinfoAll(const rapidjson::Value& reply);
    // A partial state (refresh, episode and purchase replies): only what the reply carries
    // changes. Announced as "update_userinfo".
    void setUserInfo(const rapidjson::Value& reply);
    // Item counts "I1".."I10" and unlocks "U1".."U10", stored; announced as "update_items".
    void setUserItem(const rapidjson::Value& items);
    // Stage records with the full keys, or the sign-in reply's short keys "A".."D" (compact);
    // written to the local store as records the server knows, in one transaction.
    void setStageData(const rapidjson::Value& array, bool compact);
    // Jigsaw records, merged and written to the local store in one transaction.
    void setPuzzleStageData(const rapidjson::Value& array);
    // One jigsaw record from a jigsaw reply, merged and written through to the local store.
    void setPuzzleStage(const rapidjson::Value& object);
    // The unlocked episodes; the last one becomes current. Stored in one transaction.
    void setEpisodes(const rapidjson::Value& array);
    // The episode reply's "episode": becomes current, and updates or joins the list.
    void setEpisodeData(const rapidjson::Value& object);
    void setFriendsEpisodeData(const rapidjson::Value& array);
    // "admingiftlist": the operator gifts the map shows next; "" and " " mean none.
    static void setAdminGiftList(const std::string& text);

    // --- rebuilds from the local store (a store that cannot be read whole changes nothing)
    // Episodes, stages and jigsaws as the store keeps them; the friends are forgotten.
    void setLocalUserinfoAll();
    // The stored episode becomes current, and joins the list unless it is listed.
    void setLocalEpisodeData(int episode);
    void updateLocalStage();
    void updateLocalPuzzleStage();

    bool isNewUser = false;
    bool isGuest = true;
    std::string userKey;
    std::string userId;
    std::string userIdx;
    std::string name;
    std::string accessToken;
    std::string noGiftFriends;  // "[idx]" tokens: friends already sent a wand
    std::string noAskFriends;   // "[idx]" tokens: friends already asked for a wand
    std::string playerId;
    std::string email;
    std::string loginUserId;
    int bestStage = 0;
    // A new player's counts, as the stored settings default them.
    int coin = 100;
    int piece = 0;
    int puzzleCount = 0;
    int brushMax = kMinBrushMax;
    int brush = kMinBrushMax;
    int brushTime = -1;  // seconds into the running refill period; -1 while wands are full
    int membershipType = 0;
    int membershipLeftSeconds = 0;
    int inboxCount = 0;
    std::array<int, kBuyCoinPacks> buyCoin{};  // purchases of gold packs 1..6
    int offerType = 0;
    int offerLeftSeconds = 0;
    int totalPayment = 0;
    int brushCount = 0;
    int oneMore = 0;
    int rateCount = 0;
    // Retained: it stays valid after the episode list that held it is emptied.
    loom::RefPtr<UserEpisode> currentEpisode;
    // Shared so that a record a screen still holds outlives a rebuild of its list.
    std::vector<std::shared_ptr<UserStage>> stages;
    std::vector<loom::RefPtr<UserEpisode>> episodes;
    std::vector<std::unique_ptr<ItemInfo>> items;  // by item kind 0..10
    std::vector<std::shared_ptr<PuzzleStage>> puzzles;
    std::vector<FriendInfo> friends;
    std::vector<FriendEpisode> friendEpisodes;

private:
    UserInfo();
    static std::string friendToken(const std::string& userIdx);
    std::vector<FriendInfo> friendsNotIn(const std::string& markedTokens) const;
    bool isItemUnlocked(int kind) const;
    void mergeStage(UserStage& record, const rapidjson::Value& element, bool compact);
    void mergePuzzle(PuzzleStage& record, const rapidjson::Value& element);
    void readFriends(const rapidjson::Value& reply);
    void readBuyCoin(const rapidjson::Value& reply);
    void readPayment(const rapidjson::Value& reply);
    void catchUpFullStateBrush();
    UserEpisode* findEpisode(int number) const;

    static UserInfo* s_Instance;
};

#pragma once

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
    void setFriendSendGift(const std::string& userIdx);
    // Every slot back to none held, locked (memory only).
    void itemReset();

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

    static UserInfo* s_Instance;
};

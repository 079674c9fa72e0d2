#include "core/UserInfo.h"

#include <algorithm>
#include <cstdint>

#include "core/GameConfig.h"
#include "core/TimerUtil.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"

UserInfo* UserInfo::s_Instance = nullptr;

namespace {

std::string itemCountKey(int kind) {
    return "item_" + std::to_string(kind);
}

std::string itemUnlockKey(int kind) {
    return "item_" + std::to_string(kind) + "_unlock";
}

// A device clock set back would give a negative time away: count it as none. A stored start from
// the far past counts as the longest time there is, rather than overflowing.
int64_t secondsSince(int64_t start, int64_t now) {
    if (start >= now) return 0;
    if (start < 0 && now > INT64_MAX + start) return INT64_MAX;
    return now - start;
}

const int kFirstStageItem = 1;
const int kLastStageItem = 5;

}  // namespace

UserInfo* UserInfo::getInstance() {
    if (!s_Instance) s_Instance = new UserInfo();
    return s_Instance;
}

void UserInfo::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

UserInfo::UserInfo() {
    initItemList();
}

void UserInfo::initItemList() {
    loom::Settings* settings = loom::Settings::getInstance();
    // Slots are filled in place, so a slot a screen holds stays the live one.
    while (items.size() < static_cast<std::size_t>(kItemSlots)) items.push_back(std::make_unique<ItemInfo>());
    for (int kind = 0; kind < kItemSlots; ++kind) {
        items[kind]->count = settings->getInt(itemCountKey(kind), 0);
        items[kind]->unlock = settings->getBool(itemUnlockKey(kind), false);
    }
}

int UserInfo::getCurrentEpisode() const {
    return currentEpisode ? currentEpisode->episode : 1;
}

std::shared_ptr<UserStage> UserInfo::getUserStage(int stage) const {
    for (const auto& record : stages)
        if (record->stage == stage) return record;
    return nullptr;
}

std::shared_ptr<PuzzleStage> UserInfo::getPuzzleStage(int stage) const {
    for (const auto& record : puzzles)
        if (record->stage == stage) return record;
    return nullptr;
}

int UserInfo::getStageCount(int stage) const {
    std::shared_ptr<UserStage> record = getUserStage(stage);
    return record ? record->star : 0;
}

int UserInfo::getPuzzleCount() const {
    int completed = 0;
    for (const auto& record : puzzles)
        completed += (record->play1time > 0) + (record->play2time > 0) + (record->play3time > 0);
    return completed;
}

const FriendInfo* UserInfo::getFriendInfo(const std::string& userIdx) const {
    for (const FriendInfo& friendInfo : friends)
        if (friendInfo.A == userIdx) return &friendInfo;
    return nullptr;
}

std::string UserInfo::friendToken(const std::string& userIdx) {
    return "[" + userIdx + "]";
}

bool UserInfo::hasNoGift(const std::string& userIdx) const {
    return noGiftFriends.find(friendToken(userIdx)) != std::string::npos;
}

std::vector<FriendInfo> UserInfo::friendsNotIn(const std::string& markedTokens) const {
    std::vector<FriendInfo> unmarked;
    for (const FriendInfo& friendInfo : friends) {
        if (unmarked.size() >= kMaxBrushFriends) break;
        if (markedTokens.find(friendToken(friendInfo.A)) == std::string::npos) unmarked.push_back(friendInfo);
    }
    return unmarked;
}

std::vector<FriendInfo> UserInfo::getSendBrushList() const {
    return friendsNotIn(noGiftFriends);
}

std::vector<FriendInfo> UserInfo::getAskForBrushList() const {
    return friendsNotIn(noAskFriends);
}

bool UserInfo::isItemUnlocked(int kind) const {
    return kind >= 0 && kind < static_cast<int>(items.size()) && items[kind]->unlock;
}

bool UserInfo::checkAllItemUnlock() const {
    for (int kind = kFirstStageItem; kind <= kLastStageItem; ++kind)
        if (!isItemUnlocked(kind)) return false;
    return true;
}

bool UserInfo::checkItemUnlock(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(items.size())) return false;
    if (stages.empty() || items[kind]->unlock) return false;
    const int unlockStage = GameConfig::getInstance()->getItemUnlockStage(kind);
    const UserStage& last = *stages.back();
    if (unlockStage < last.stage) return true;
    if (unlockStage == last.stage && last.star > 0) return true;
    return bestStage >= unlockStage;
}

int UserInfo::getItemUnlock() const {
    if (!currentEpisode) return 0;
    for (int kind = kFirstStageItem; kind <= kLastStageItem; ++kind)
        if (checkItemUnlock(kind)) return kind;
    return 0;
}

bool UserInfo::isGetPuzzleGift() const {
    return !isItemUnlocked(kJigsawGiftItem);
}

int UserInfo::getBestBuyCoin() const {
    int best = 0;
    int bestCount = 0;
    for (int pack = 1; pack <= kBuyCoinPacks; ++pack) {
        const int count = buyCoin[pack - 1];
        if (count > 0 && count >= bestCount) {
            best = pack;
            bestCount = count;
        }
    }
    return best;
}

int UserInfo::getMaxBuyCoin() const {
    for (int pack = kBuyCoinPacks; pack >= 1; --pack)
        if (buyCoin[pack - 1] > 0) return pack;
    return 0;
}

void UserInfo::setUserBrush(int count) {
    brush = std::min(count, brushMax);
    if (count >= brushMax) brushTime = -1;
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_brush", brush);
    settings->flush();
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
}

void UserInfo::setBrushMax(int value) {
    brushMax = std::max(value, kMinBrushMax);
}

void UserInfo::updateBrushRefill() {
    const int64_t now = TimerUtil::getInstance()->getCurrentTime();
    const int64_t start = loom::Settings::getInstance()->getInt64("user_brush_time", 0);
    const int64_t elapsed = secondsSince(start, now);
    if (elapsed >= kBrushRefillSeconds) {
        const int64_t refilled = int64_t(brush) + elapsed / kBrushRefillSeconds;
        brush = static_cast<int>(std::min<int64_t>(brushMax, refilled));
    }
    brushTime = brush == brushMax ? -1 : static_cast<int>(elapsed % kBrushRefillSeconds);
}

void UserInfo::setFriendSendGift(const std::string& userIdx) {
    noGiftFriends += friendToken(userIdx);
}

void UserInfo::itemReset() {
    for (auto& item : items) {
        item->count = 0;
        item->unlock = false;
    }
}

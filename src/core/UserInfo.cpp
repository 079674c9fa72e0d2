/*
 * Holds the player's state in memory and merges three sources into it: the full reply through
 * setUserinfoAll, smaller replies through setUserInfo and the single-record setters, and the local
 * database through the setLocal and updateLocal methods. Stage and puzzle results from replies are
 * written through to the database, and wand and item counts to the settings, so a later local load
 * finds them. Reply merges mostly keep the better of two results, while a local load swaps in a
 * whole list, and only after its query ran to the end. Screens are told through custom events, and
 * TimerUtil moves the countdown fields between replies.
 */
#include "core/UserInfo.h"

#include <algorithm>
#include <cstdint>

#include "common/WandCatchUp.h"
#include "core/DatabaseUtil.h"
#include "core/GameConfig.h"
#include "core/GameRanges.h"
#include "core/PuzzleRows.h"
#include "core/StoreTransaction.h"
#include "core/TimerUtil.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Settings.h"
#include "foundation/JsonUtil.h"
#include "foundation/StoredNumber.h"
#include "map/EpisodeMain.h"

UserInfo* UserInfo::s_Instance = nullptr;

namespace {

std::string itemCountKey(int kind) {
    return "item_" + std::to_string(kind);
}

std::string itemUnlockKey(int kind) {
    return "item_" + std::to_string(kind) + "_unlock";
}

// Kinds 1 to 5 are the ones checked for unlocking by stage, while replies carry kinds 1 to 10.
// kItemSlots has to stay above kLastRepliedItem, because setUserItem indexes the slots up to it
// without a bounds check.
const int kFirstStageItem = 1;
const int kLastStageItem = 5;
const int kLastRepliedItem = 10;

void announce(const char* event) {
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

// The named member when it is an object (or an array), else null.
const rapidjson::Value* objectMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsObject() ? member : nullptr;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& reply, const char* name) {
    const rapidjson::Value* member = JsonUtil::findMember(reply, name);
    return member && member->IsArray() ? member : nullptr;
}

// An integer member of its kind's range; a missing or unreadable one keeps what the field held.
void readNumber(const rapidjson::Value& reply, const char* name, int& field, const NumberRange& range) {
    field = JsonUtil::getInt(reply, name, field, range);
}

// A member the server sends as text; a missing one keeps what the field held.
void readTextNumber(const rapidjson::Value& reply, const char* name, int& field, const NumberRange& range) {
    // This getStringToInt call takes no fallback, so the member's presence is tested first;
    // without the test a missing member would still overwrite the field.
    if (JsonUtil::findMember(reply, name)) field = JsonUtil::getStringToInt(reply, name, range);
}

// A missing member counts as 0 here, unlike in readNumber. Merges that take the larger value
// therefore ignore it, while plain assignments reset the field.
int count(const rapidjson::Value& object, const std::string& name) {
    return JsonUtil::getInt(object, name, 0, GameRanges::kCount);
}

int seconds(const rapidjson::Value& object, const std::string& name) {
    return JsonUtil::getInt(object, name, 0, GameRanges::kSeconds);
}

// A stage's best time: an empty record takes the reply's; otherwise only a faster positive one.
int bestStageTime(int recorded, int replied) {
    // With 40 recorded, a reply of 35 gives 35, and replies of 50 or 0 both leave 40. With 0
    // recorded, a reply of 50 is taken as it is.
    if (recorded < 1) return replied;
    return replied > 0 && replied < recorded ? replied : recorded;
}

// A jigsaw size's best time: the smaller positive one; a reply of 0 never erases a completion.
int bestPuzzleTime(int recorded, int replied) {
    if (replied <= 0) return recorded;
    return recorded <= 0 || replied < recorded ? replied : recorded;
}

bool isOne(const rapidjson::Value& object, const std::string& name) {
    return JsonUtil::getInt(object, name, 0) == 1;
}

std::string numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

// A record whose number is none of the map's stages belongs to no stage: 0.
int stageNumberOf(const rapidjson::Value& element, const char* key) {
    const int stage = element.IsObject() ? JsonUtil::getInt(element, key, 0) : 0;
    // The callers skip any stage below 1, so returning 0 drops the element without a separate
    // error path.
    return GameRanges::isStage(stage) ? stage : 0;
}

// OR IGNORE skips a row that would clash with a unique key, so setStageData can run this insert
// and then an update without asking first whether the stage is stored. The insert marks its row
// with sync 1; the updates leave sync alone.
const char* const kStageInsert =
    "INSERT OR IGNORE INTO tbl_stage (stage, episode, playtime, play1count, play2count, play3count, "
    "play4count, star, sync) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)";
const char* const kStageUpdate =
    "UPDATE tbl_stage SET star=?, play1count=?, play2count=?, play3count=?, play4count=?, playtime=? "
    "WHERE stage=?";
// Compact replies carry no play counts and mergeStage fills them with 1 in memory. Leaving the
// counts out here keeps those placeholders from overwriting the real counts of an existing row.
const char* const kStageCompactUpdate = "UPDATE tbl_stage SET star=?, playtime=? WHERE stage=?";
const char* const kEpisodeInsert =
    "INSERT OR IGNORE INTO tbl_episode (episode, star, puzzle) VALUES (?, 0, 0)";
const char* const kEpisodeRows = "SELECT episode, star, puzzle FROM tbl_episode ORDER BY episode ASC";
const char* const kEpisodeRow = "SELECT episode, star, puzzle FROM tbl_episode WHERE episode=?";

UserEpisode* episodeFromRow(const SqlStatement& row) {
    UserEpisode* record = UserEpisode::create();
    record->episode = std::max(1, row.columnInt(0, GameRanges::kEpisode));
    // The queries fetch no status, so a record from the store gets the same 1 that a fresh one
    // starts with.
    record->status = 1;
    record->starcount = row.columnInt(1, GameRanges::kCount);
    return record;
}

}  // namespace

UserInfo* UserInfo::getInstance() {
    if (!s_Instance) s_Instance = new UserInfo();
    return s_Instance;
}

// Pointers to the instance and to its items are dead after this. The next getInstance builds a new
// object whose constructor loads only the item slots, so the rest has to be loaded again.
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
        items[kind]->count = StoredNumber::read(itemCountKey(kind), 0, GameRanges::kCount);
        items[kind]->unlock = settings->getBool(itemUnlockKey(kind), false);
    }
}

int UserInfo::getCurrentEpisode() const {
    return currentEpisode ? currentEpisode->episode : 1;
}

// The shared pointer keeps a record alive for its holder even after updateLocalStage has swapped
// the list. Such a record is then no longer the listed one, so look it up again after a reload.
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
    // Each size with a positive time adds one: a record with times 30, 0 and 55 counts as 2.
    for (const auto& record : puzzles)
        completed += (record->play1time > 0) + (record->play2time > 0) + (record->play3time > 0);
    return completed;
}

// The pointer leads into the friends vector, so it holds only until readFriends or
// setLocalUserinfoAll clears the list.
const FriendInfo* UserInfo::getFriendInfo(const std::string& userIdx) const {
    for (const FriendInfo& friendInfo : friends)
        if (friendInfo.A == userIdx) return &friendInfo;
    return nullptr;
}

std::string UserInfo::friendToken(const std::string& userIdx) {
    // The brackets make a plain text search match whole identifiers: "[12]" is not found in
    // "[123]", while a bare 12 would be.
    return "[" + userIdx + "]";
}

bool UserInfo::hasNoGift(const std::string& userIdx) const {
    return noGiftFriends.find(friendToken(userIdx)) != std::string::npos;
}

std::vector<FriendInfo> UserInfo::friendsNotIn(const std::string& markedTokens) const {
    std::vector<FriendInfo> unmarked;
    for (const FriendInfo& friendInfo : friends) {
        // Friends are taken in list order, and the limit counts only the unmarked ones, so marked
        // friends do not use up places.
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

// Tells whether progress has earned an item that is not unlocked yet; an unlocked one gives false,
// so it is not offered twice. For an unlock stage of 12, a last stage of 13 is enough, a last
// stage of 12 needs at least one star, and in other cases bestStage must have reached 12.
bool UserInfo::checkItemUnlock(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(items.size())) return false;
    if (stages.empty() || items[kind]->unlock) return false;
    const int unlockStage = GameConfig::getInstance()->getItemUnlockStage(kind);
    // The end of the list is taken as the furthest stage. updateLocalStage gets that order from
    // its query, while setStageData appends new stages in the order of the reply.
    const UserStage& last = *stages.back();
    if (unlockStage < last.stage) return true;
    if (unlockStage == last.stage && last.star > 0) return true;
    return bestStage >= unlockStage;
}

// Gives the lowest kind that is ready to unlock. 0 can stand for none because the checked kinds
// start at 1.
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
        // The >= lets a tie go to the higher pack: counts of 3, 5 and 5 give pack 3. With no
        // purchases at all the result stays 0.
        if (count > 0 && count >= bestCount) {
            best = pack;
            bestCount = count;
        }
    }
    return best;
}

int UserInfo::getMaxBuyCoin() const {
    // Searching from the top finds the highest pack bought, however often: counts of 3, 5 and 0
    // give pack 2, stored in slot 1.
    for (int pack = kBuyCoinPacks; pack >= 1; --pack)
        if (buyCoin[pack - 1] > 0) return pack;
    return 0;
}

void UserInfo::setUserBrush(int count) {
    brush = std::min(count, brushMax);
    // Full wands end the refill period. A lower count leaves brushTime as it is, so this method
    // can stop a period but does not start one.
    if (count >= brushMax) brushTime = -1;
    loom::Settings* settings = loom::Settings::getInstance();
    settings->setInt("user_brush", brush);
    settings->flush();
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
}

void UserInfo::setBrushMax(int value) {
    // A full reply without a maximum reads as 0 and ends up at kMinBrushMax here.
    brushMax = std::max(value, kMinBrushMax);
}

// Turns the time since the stored period start into wands and into the seconds already spent in
// the current period. Nothing is saved here: unless the caller stores the new count and start, as
// catchUpFullStateBrush does, a later call would count the same time again.
void UserInfo::updateBrushRefill() {
    const int64_t now = TimerUtil::getInstance()->getCurrentTime();
    const int64_t start = StoredNumber::read64("user_brush_time", 0, GameRanges::kMoment);
    const WandCatchUp caughtUp = WandCatchUp::after(WandCatchUp::secondsAway(start, now), brush, brushMax);
    brush = caughtUp.brush;
    brushTime = caughtUp.brushTime;
}

void UserInfo::storeBrushTime() const {
    loom::Settings* settings = loom::Settings::getInstance();
    // What is stored is the moment the period began, not its length. With brushTime 200 at second
    // 10000 the setting becomes 9800, and updateBrushRefill gets the 200 back from it at that same
    // moment.
    settings->setInt64("user_brush_time", TimerUtil::getInstance()->getCurrentTime() - brushTime);
    settings->flush();
}

void UserInfo::setFriendSendGift(const std::string& userIdx) {
    // The mark lives in memory only, and takes the friend off getSendBrushList at once. A full
    // reply that carries nogiftfriends replaces the whole string.
    noGiftFriends += friendToken(userIdx);
}

// Clears the slots in memory and leaves the settings alone, so initItemList would bring the stored
// values back.
void UserInfo::itemReset() {
    for (auto& item : items) {
        item->count = 0;
        item->unlock = false;
    }
}

// Most single values missing from a full reply fall back to 0 or empty text, where setUserInfo
// would keep the old ones. The two friend token strings and the purchase figures are kept when
// absent, and so are the episode, stage and puzzle lists. The friends list is emptied.
void UserInfo::setUserinfoAll(const rapidjson::Value& reply) {
    userIdx = JsonUtil::getStr(reply, "useridx", "");
    name = JsonUtil::getStr(reply, "name", "");
    coin = count(reply, "coin");
    piece = count(reply, "piece");
    bestStage = JsonUtil::getInt(reply, "stage", 0, GameRanges::kStage);
    puzzleCount = count(reply, "puzzle");
    setBrushMax(count(reply, "brushmax"));
    membershipType = JsonUtil::getInt(reply, "membershiptype", 0);
    membershipLeftSeconds = seconds(reply, "membershipleftseconds");
    rateCount = count(reply, "ratecount");
    // Has to come after the wand maximum and the membership are read, since the catch-up fills up
    // to the one and depends on the other.
    catchUpFullStateBrush();
    readBuyCoin(reply);
    noGiftFriends = JsonUtil::getStr(reply, "nogiftfriends", noGiftFriends);
    noAskFriends = JsonUtil::getStr(reply, "noaskfriends", noAskFriends);
    if (const rapidjson::Value* list = arrayMember(reply, "episodes")) setEpisodes(*list);
    // The gift flags are only ever raised here; a reply without the gift does not lower them.
    if (JsonUtil::getInt(reply, "daily", 0) > 0) EpisodeMain::m_DailyGift = true;
    readFriends(reply);
    if (const rapidjson::Value* list = arrayMember(reply, "stages")) setStageData(*list, false);
    if (const rapidjson::Value* list = arrayMember(reply, "puzzles")) setPuzzleStageData(*list);
    readPayment(reply);
    if (isOne(reply, "welcomebackgift")) EpisodeMain::m_WelcomeBackGift = true;
    const rapidjson::Value* offer = objectMember(reply, "offer");
    // No offer object in a full reply means no offer, so a running countdown ends here. In
    // setUserInfo an absent object leaves the offer running.
    offerType = offer ? JsonUtil::getInt(*offer, "offertype", 0) : 0;
    offerLeftSeconds = offer ? seconds(*offer, "offerleftseconds") : 0;
    if (const rapidjson::Value* gifts = JsonUtil::findString(reply, "admingiftlist"))
        setAdminGiftList(JsonUtil::textOf(*gifts));
    if (const rapidjson::Value* owned = objectMember(reply, "items")) setUserItem(*owned);
    inboxCount = count(reply, "inboxcount");
}

// The full state carries no wand count: a membership fills the wands as a partial state does,
// the rest come back with the refill. The count and the period's new start are stored together,
// so a refresh in the same second finds nothing more to add. Quiet: the map that follows reads it.
void UserInfo::catchUpFullStateBrush() {
    if (hasUnlimitedWands()) {
        brush = brushMax;
        brushTime = -1;
    }
    updateBrushRefill();
    loom::Settings::getInstance()->setInt("user_brush", brush);
    storeBrushTime();
}

// Applies a partial reply over the current state: most missing members keep their value, but a
// missing inboxcount sets the count to 0.
void UserInfo::setUserInfo(const rapidjson::Value& reply) {
    readNumber(reply, "coin", coin, GameRanges::kCount);
    readNumber(reply, "piece", piece, GameRanges::kCount);
    readNumber(reply, "stage", bestStage, GameRanges::kStage);
    readNumber(reply, "puzzle", puzzleCount, GameRanges::kCount);
    setBrushMax(JsonUtil::getInt(reply, "brushmax", brushMax, GameRanges::kCount));
    membershipType = JsonUtil::getInt(reply, "membershiptype", membershipType);
    readNumber(reply, "membershipleftseconds", membershipLeftSeconds, GameRanges::kSeconds);
    // The maximum is read before this line because it is the amount filled in. setUserBrush
    // already dispatches update_userinfo, ahead of the members read below, so listeners run again
    // on the event at the end.
    if (membershipType > 0) setUserBrush(brushMax);
    if (JsonUtil::getInt(reply, "daily", 0) > 0) EpisodeMain::m_DailyGift = true;
    inboxCount = count(reply, "inboxcount");
    readNumber(reply, "ratecount", rateCount, GameRanges::kCount);
    if (const rapidjson::Value* owned = objectMember(reply, "items")) setUserItem(*owned);
    if (const rapidjson::Value* offer = objectMember(reply, "offer")) {
        offerType = JsonUtil::getInt(*offer, "offertype", offerType);
        readNumber(*offer, "offerleftseconds", offerLeftSeconds, GameRanges::kSeconds);
        announce("update_offer");
    }
    readBuyCoin(reply);
    readPayment(reply);
    isNewUser = false;
    announce("update_userinfo");
}

void UserInfo::readBuyCoin(const rapidjson::Value& reply) {
    const rapidjson::Value* packs = objectMember(reply, "buycoin");
    if (!packs) return;
    // Packs are numbered from 1 in the reply and from 0 in the array, so coin1 lands in
    // buyCoin[0]. A pack missing from the object keeps its count.
    for (int pack = 1; pack <= kBuyCoinPacks; ++pack)
        readTextNumber(*packs, numbered("coin", pack).c_str(), buyCoin[pack - 1], GameRanges::kCount);
}

void UserInfo::readPayment(const rapidjson::Value& reply) {
    const rapidjson::Value* payment = objectMember(reply, "user_payment");
    if (!payment) return;
    readNumber(*payment, "totalpayment", totalPayment, GameRanges::kCount);
    readTextNumber(*payment, "brushcount", brushCount, GameRanges::kCount);
    // One of the two members is enough to replace the sum; with neither, the old value stays.
    // Adding in 64 bits keeps two large counts from overflowing an int before the result is
    // clamped to the count range.
    if (JsonUtil::findMember(*payment, "onemorecount") || JsonUtil::findMember(*payment, "onemorepayment"))
        oneMore = GameRanges::kCount.clampInt(
            int64_t(JsonUtil::getStringToInt(*payment, "onemorecount", GameRanges::kCount)) +
            JsonUtil::getStringToInt(*payment, "onemorepayment", GameRanges::kCount));
}

void UserInfo::readFriends(const rapidjson::Value& reply) {
    // Cleared before the list is looked up, so a reply without friends leaves none, and pointers
    // from getFriendInfo end here in any case.
    friends.clear();
    const rapidjson::Value* list = arrayMember(reply, "friends");
    if (!list) return;
    for (const rapidjson::Value& element : list->GetArray()) {
        if (!element.IsObject()) continue;
        FriendInfo friendInfo;
        friendInfo.A = JsonUtil::getStr(element, "A", "");
        friendInfo.B = JsonUtil::getStr(element, "B", "");
        friendInfo.C = JsonUtil::getStr(element, "C", "");
        friendInfo.D = JsonUtil::getStringToInt(element, "D", GameRanges::kCount);
        friendInfo.E = JsonUtil::getStringToInt(element, "E", GameRanges::kCount);
        friendInfo.F = JsonUtil::getStringToInt(element, "F", GameRanges::kCount);
        friendInfo.G = JsonUtil::getStringToInt(element, "G", GameRanges::kCount);
        friendInfo.H = JsonUtil::getStringToInt(element, "H") == 1;
        friends.push_back(friendInfo);
    }
}

void UserInfo::setAdminGiftList(const std::string& text) {
    std::vector<std::string>& gifts = EpisodeMain::m_AdminGiftList;
    gifts.clear();
    // The loop below adds an entry before it looks for the end, so without this return a blank
    // text would yield one blank gift instead of an empty list.
    if (text.empty() || text == " ") return;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "5,8" the first pass adds "5" and moves start to 2; the second finds no comma, adds
        // "8" and stops. Empty pieces are kept, so "5," gives "5" and an empty entry.
        gifts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void UserInfo::setUserItem(const rapidjson::Value& owned) {
    if (!owned.IsObject()) return;
    loom::Settings* settings = loom::Settings::getInstance();
    for (int kind = kFirstStageItem; kind <= kLastRepliedItem; ++kind) {
        ItemInfo& item = *items[kind];
        // A reply can unlock an item but not lock it again. The count below is replaced outright,
        // and a kind missing from the object drops to 0, so the object has to list every kind the
        // player still owns.
        if (isOne(owned, numbered("U", kind))) item.unlock = true;
        item.count = count(owned, numbered("I", kind));
        settings->setInt(itemCountKey(kind), item.count);
        settings->setBool(itemUnlockKey(kind), item.unlock);
    }
    // One flush after the loop saves all the kinds together, under the keys that initItemList
    // reads at the next start.
    settings->flush();
    announce("update_items");
}

// Stars and best time only improve, so an older reply cannot take a result back: 2 stars in 40
// seconds merged with 3 stars in 55 gives 3 stars and 40 seconds. The collection status follows
// the latest reply, as do the play counts of the long form. The compact form carries the same data
// under one-letter keys, without play counts.
void UserInfo::mergeStage(UserStage& record, const rapidjson::Value& element, bool compact) {
    if (compact) {
        record.stage = stageNumberOf(element, "A");
        record.star = std::max(record.star, count(element, "B"));
        record.playtime = bestStageTime(record.playtime, seconds(element, "C"));
        record.collectionstatus = JsonUtil::getInt(element, "D", 0);
        record.play1count = record.play2count = record.play3count = record.play4count = 1;
        return;
    }
    record.star = std::max(record.star, count(element, "star"));
    record.stage = stageNumberOf(element, "stage");
    record.playtime = bestStageTime(record.playtime, seconds(element, "playtime"));
    record.play1count = count(element, "play1count");
    record.play2count = count(element, "play2count");
    record.play3count = count(element, "play3count");
    record.play4count = count(element, "play4count");
    record.collectionstatus = JsonUtil::getInt(element, "collectionstatus", 0);
}

void UserInfo::setStageData(const rapidjson::Value& array, bool compact) {
    if (!array.IsArray() || array.Empty()) return;
    const GameConfig* config = GameConfig::getInstance();
    StoreTransaction store;
    for (const rapidjson::Value& element : array.GetArray()) {
        const int stage = stageNumberOf(element, compact ? "A" : "stage");
        if (stage < 1) continue;
        // The lookup runs for each element, so a stage that appears twice in one reply is merged
        // into a single record.
        std::shared_ptr<UserStage> record = getUserStage(stage);
        if (!record) {
            record = std::make_shared<UserStage>();
            stages.push_back(record);
        }
        mergeStage(*record, element, compact);
        const UserStage& r = *record;
        // Both statements get the merged record rather than the reply's values, so a weaker reply
        // does not lower the stars or worsen the time in the row.
        store.run(kStageInsert, {r.stage, config->getStageToEpisode(r.stage), r.playtime, r.play1count,
                                 r.play2count, r.play3count, r.play4count, r.star});
        if (compact)
            store.run(kStageCompactUpdate, {r.star, r.playtime, r.stage});
        else
            store.run(kStageUpdate,
                      {r.star, r.play1count, r.play2count, r.play3count, r.play4count, r.playtime, r.stage});
    }
    store.commit();
}

// Nothing the player has gained is lost: unlocks stay set, play counts take the larger value and
// times the smaller positive one. A second completion in 90 seconds leaves a recorded 70 alone.
void UserInfo::mergePuzzle(PuzzleStage& record, const rapidjson::Value& element) {
    record.unlock1 = record.unlock1 || isOne(element, "unlock1");
    record.unlock2 = record.unlock2 || isOne(element, "unlock2");
    record.unlock3 = record.unlock3 || isOne(element, "unlock3");
    record.play1count = std::max(record.play1count, count(element, "play1count"));
    record.play2count = std::max(record.play2count, count(element, "play2count"));
    record.play3count = std::max(record.play3count, count(element, "play3count"));
    record.play1time = bestPuzzleTime(record.play1time, seconds(element, "play1time"));
    record.play2time = bestPuzzleTime(record.play2time, seconds(element, "play2time"));
    record.play3time = bestPuzzleTime(record.play3time, seconds(element, "play3time"));
}

void UserInfo::setPuzzleStageData(const rapidjson::Value& array) {
    if (!array.IsArray() || array.Empty()) return;
    StoreTransaction store;
    for (const rapidjson::Value& element : array.GetArray()) {
        const int stage = stageNumberOf(element, "stage");
        if (stage < 1) continue;
        std::shared_ptr<PuzzleStage> record = getPuzzleStage(stage);
        if (record) {
            mergePuzzle(*record, element);
            store.run(PuzzleRows::kWriteKnown, PuzzleRows::values(*record));
            continue;
        }
        // With nothing to compare against, a new record takes the reply as it is; its number must
        // be set before the row values are built from it.
        record = std::make_shared<PuzzleStage>();
        record->stage = stage;
        record->unlock1 = isOne(element, "unlock1");
        record->unlock2 = isOne(element, "unlock2");
        record->unlock3 = isOne(element, "unlock3");
        record->play1count = count(element, "play1count");
        record->play2count = count(element, "play2count");
        record->play3count = count(element, "play3count");
        record->play1time = seconds(element, "play1time");
        record->play2time = seconds(element, "play2time");
        record->play3time = seconds(element, "play3time");
        puzzles.push_back(record);
        store.run(PuzzleRows::kWriteKnown, PuzzleRows::values(*record));
    }
    store.commit();
}

// Merges one puzzle record outside the full list. Play counts are not read here, so a known record
// keeps its own. A positive time is taken as it stands, without the comparison mergePuzzle makes,
// and 0 leaves the recorded time.
void UserInfo::setPuzzleStage(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    const int stage = stageNumberOf(object, "stage");
    if (stage < 1) return;
    const bool unlocks[] = {isOne(object, "unlock1"), isOne(object, "unlock2"), isOne(object, "unlock3")};
    const int times[] = {seconds(object, "play1time"), seconds(object, "play2time"),
                         seconds(object, "play3time")};
    std::shared_ptr<PuzzleStage> merged;
    // The loop does not stop at the first match, so every record of this stage gets the same
    // update, and the last one is the one written to the store.
    for (const auto& record : puzzles) {
        if (record->stage != stage) continue;
        merged = record;
        record->unlock1 = record->unlock1 || unlocks[0];
        record->unlock2 = record->unlock2 || unlocks[1];
        record->unlock3 = record->unlock3 || unlocks[2];
        if (times[0] > 0) record->play1time = times[0];
        if (times[1] > 0) record->play2time = times[1];
        if (times[2] > 0) record->play3time = times[2];
    }
    if (!merged) {
        merged = std::make_shared<PuzzleStage>();
        merged->stage = stage;
        merged->unlock1 = unlocks[0];
        merged->unlock2 = unlocks[1];
        merged->unlock3 = unlocks[2];
        merged->play1time = times[0];
        merged->play2time = times[1];
        merged->play3time = times[2];
        puzzles.push_back(merged);
    }
    // Written through, so that a later offline answer or a rebuild from the store finds the
    // size the server unlocked or completed.
    if (stage >= 1)
        DatabaseUtil::getInstance()->execute(PuzzleRows::kWriteKnown, PuzzleRows::values(*merged), true);
}

void UserInfo::setEpisodes(const rapidjson::Value& array) {
    // The list is emptied even when the reply's array is empty. currentEpisode holds its own
    // reference and stays valid, still pointing to the earlier episode.
    episodes.clear();
    if (!array.IsArray() || array.Empty()) return;
    StoreTransaction store;
    for (const rapidjson::Value& element : array.GetArray()) {
        if (!element.IsObject()) continue;
        loom::RefPtr<UserEpisode> record(UserEpisode::create(element));
        if (!record) continue;
        episodes.push_back(record);
        // Overwritten on each pass, so the last episode of the reply ends up as the current one;
        // the reply's order matters.
        currentEpisode = record;
        // Only the number is stored. A new row starts with no stars, and an existing one keeps its
        // stars because the insert is ignored.
        store.run(kEpisodeInsert, {record->episode});
    }
    store.commit();
}

// The result is borrowed from the list; hold it in a RefPtr if it has to outlast the next rebuild.
UserEpisode* UserInfo::findEpisode(int number) const {
    for (const auto& listed : episodes)
        if (listed->episode == number) return listed.get();
    return nullptr;
}

void UserInfo::setEpisodeData(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    loom::RefPtr<UserEpisode> record(UserEpisode::create(object));
    if (!record) return;
    currentEpisode = record;
    // A listed record is refreshed in place and not swapped for the new one. The list and
    // currentEpisode may then hold two objects for one episode, and a change to one does not show
    // in the other.
    if (UserEpisode* listed = findEpisode(record->episode))
        listed->onUpdate(object);
    else
        episodes.push_back(record);
}

void UserInfo::setFriendsEpisodeData(const rapidjson::Value& array) {
    // The reply replaces the whole list, so one that is not an array leaves it empty. Nothing is
    // written to the store.
    friendEpisodes.clear();
    if (!array.IsArray()) return;
    for (const rapidjson::Value& element : array.GetArray()) {
        if (!element.IsObject()) continue;
        FriendEpisode position;
        position.A = JsonUtil::getStr(element, "A", "");
        position.B = JsonUtil::getStringToInt(element, "B", GameRanges::kStage);
        position.D = JsonUtil::getStringToInt(element, "D", GameRanges::kCount);
        friendEpisodes.push_back(position);
    }
}

// Rebuilds the state from the local database. The episodes are collected aside first, so if the
// store cannot be opened or the read breaks off, the lists in memory stay as they were.
void UserInfo::setLocalUserinfoAll() {
    DatabaseUtil* store = DatabaseUtil::getInstance();
    sqlite3* database = store->open();
    if (!database) return;
    std::vector<loom::RefPtr<UserEpisode>> stored;
    bool whole = false;
    {
        // The inner block destroys the statement before the store is closed; SQLite does not fully
        // close a connection while a statement on it is alive.
        SqlStatement rows(database, kEpisodeRows);
        while (rows.nextRow()) stored.emplace_back(episodeFromRow(rows));
        whole = rows.finished();
    }
    store->close();
    if (!whole) return;
    // No friends are read from the database, so the list is left empty after a local load.
    friends.clear();
    episodes = std::move(stored);
    // The rows come in ascending order, so the last one is the highest episode. With no rows the
    // earlier current episode stays.
    if (!episodes.empty()) currentEpisode = episodes.back();
    // Both calls open and close the store themselves, which is why it is closed above. Each has
    // its own check for a complete read, so one list can be renewed while the other keeps its old
    // content.
    updateLocalStage();
    updateLocalPuzzleStage();
}

void UserInfo::setLocalEpisodeData(int episode) {
    DatabaseUtil* store = DatabaseUtil::getInstance();
    sqlite3* database = store->open();
    if (!database) return;
    loom::RefPtr<UserEpisode> record;
    {
        SqlStatement row(database, kEpisodeRow, {episode});
        if (row.nextRow()) record = episodeFromRow(row);
    }
    store->close();
    // An episode without a row changes nothing. Otherwise the stored record becomes current, and
    // it joins the list only if its number is not there yet.
    if (!record) return;
    currentEpisode = record;
    if (!findEpisode(record->episode)) episodes.push_back(record);
}

void UserInfo::updateLocalStage() {
    DatabaseUtil* store = DatabaseUtil::getInstance();
    sqlite3* database = store->open();
    if (!database) return;
    std::vector<std::shared_ptr<UserStage>> stored;
    bool whole = false;
    {
        // The stage is column 0 and the shared count columns follow, which is why readStageCounts
        // starts at column 1. Another column put in between would shift all of them.
        const std::string sql = std::string("SELECT stage, ") + DatabaseUtil::kStageCountColumns +
                                " FROM tbl_stage ORDER BY stage ASC";
        SqlStatement rows(database, sql.c_str());
        while (rows.nextRow()) {
            // A row of no stage of the map is left where it is.
            if (!GameRanges::isStage(rows.columnInt64(0))) continue;
            auto record = std::make_shared<UserStage>();
            record->stage = rows.columnInt(0);
            DatabaseUtil::readStageCounts(rows, 1, *record);
            stored.push_back(record);
        }
        whole = rows.finished();
    }
    store->close();
    if (!whole) return;
    stages = std::move(stored);
    // Progress is only raised: with bestStage at 20 and stars stored up to stage 18 it stays 20,
    // so a stage the server reported is not lost. Stages without a star do not count.
    for (const auto& record : stages)
        if (record->star > 0) bestStage = std::max(bestStage, record->stage);
}

void UserInfo::updateLocalPuzzleStage() {
    DatabaseUtil* store = DatabaseUtil::getInstance();
    sqlite3* database = store->open();
    if (!database) return;
    std::vector<std::shared_ptr<PuzzleStage>> stored;
    bool whole = false;
    {
        // The column order has to match the indexes 0 to 9 read below.
        SqlStatement rows(database,
                          "SELECT stage, unlock1, unlock2, unlock3, play1count, play2count, play3count, "
                          "play1time, play2time, play3time FROM tbl_puzzle ORDER BY stage ASC");
        while (rows.nextRow()) {
            // The number is tested in 64 bits before columnInt narrows it, so a value too large
            // for an int cannot pass for a stage of the map.
            if (!GameRanges::isStage(rows.columnInt64(0))) continue;
            auto record = std::make_shared<PuzzleStage>();
            record->stage = rows.columnInt(0);
            // Only a stored 1 counts as unlocked, the same rule isOne applies to replies.
            record->unlock1 = rows.columnInt(1) == 1;
            record->unlock2 = rows.columnInt(2) == 1;
            record->unlock3 = rows.columnInt(3) == 1;
            record->play1count = rows.columnInt(4, GameRanges::kCount);
            record->play2count = rows.columnInt(5, GameRanges::kCount);
            record->play3count = rows.columnInt(6, GameRanges::kCount);
            record->play1time = rows.columnInt(7, GameRanges::kSeconds);
            record->play2time = rows.columnInt(8, GameRanges::kSeconds);
            record->play3time = rows.columnInt(9, GameRanges::kSeconds);
            stored.push_back(record);
        }
        whole = rows.finished();
    }
    store->close();
    // A read that broke off would give a shortened list, so the records in memory are kept
    // instead.
    if (!whole) return;
    puzzles = std::move(stored);
}

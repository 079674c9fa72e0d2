#include "core/PurchaseGrant.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/GameRanges.h"
#include "core/ProductCategory.h"
#include "core/UserInfo.h"
#include "foundation/JsonUtil.h"

namespace {

bool has(const rapidjson::Value& reply, const char* name) {
    return JsonUtil::findMember(reply, name) != nullptr;
}

// A category the server also answers with; all it gives is in the balances.
const int kBalancesOnlyCategory = 7;

}  // namespace

PurchaseGrant::FollowUp PurchaseGrant::apply(const rapidjson::Value& reply, UserInfo* user) {
    takeBalances(reply, user);
    if (has(reply, "brushmax")) user->setBrushMax(JsonUtil::getInt(reply, "brushmax", 0, GameRanges::kCount));
    const FollowUp followUp = grantCategory(JsonUtil::getStringToInt(reply, "category"), reply, user);
    if (JsonUtil::getStringToInt(reply, "extra_category") == PRODUCT_WAND)
        addWands(user, JsonUtil::getInt(reply, "extra_amount", 0, GameRanges::kCount));
    return followUp;
}

bool PurchaseGrant::takeBalances(const rapidjson::Value& reply, UserInfo* user) {
    const bool hasCoin = has(reply, "coin");
    const bool hasPiece = has(reply, "piece");
    if (hasCoin) user->coin = JsonUtil::getInt(reply, "coin", 0, GameRanges::kCount);
    if (hasPiece) user->piece = JsonUtil::getInt(reply, "piece", 0, GameRanges::kCount);
    return hasCoin || hasPiece;
}

PurchaseGrant::FollowUp PurchaseGrant::grantCategory(int category, const rapidjson::Value& reply,
                                                     UserInfo* user) {
    switch (category) {
        case PRODUCT_WAND:
            addWands(user, JsonUtil::getInt(reply, "amount", 0, GameRanges::kCount));
            return FollowUp::None;
        case PRODUCT_WAND_MAX:
            // The new maximum came with the reply; the wands fill up to it.
            user->setUserBrush(user->brushMax);
            return FollowUp::None;
        case PRODUCT_ITEM: {
            const rapidjson::Value* items = JsonUtil::findMember(reply, "items");
            // Without the item counts the gold is gone but the item would not show: read it all again.
            return items && items->IsObject() ? FollowUp::MergeReply : FollowUp::ReloadPlayerState;
        }
        case PRODUCT_GOLD:
        case PRODUCT_PIECE:
        case kBalancesOnlyCategory:
        case PRODUCT_ONE_MORE_CHANCE:
            return FollowUp::None;
        case PRODUCT_UNLIMITED_WAND:
        case PRODUCT_UNLIMITED_WAND_2:
        case PRODUCT_RELOAD:
        default:
            // Unlimited wands and anything the reply does not spell out live on the server.
            return FollowUp::ReloadPlayerState;
    }
}

// Both are counts, so their sum is an int; the maximum caps it.
void PurchaseGrant::addWands(UserInfo* user, int count) {
    user->setUserBrush(user->brush + count);
}

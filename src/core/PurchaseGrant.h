#pragma once

#include <rapidjson/document.h>

class UserInfo;

// What an accepted purchase gives the player, from the server's reply: the balances it sends, then
// the product by its category, then the extra wands of a bundle. Used by the purchase flow once the
// reply is judged a success; what cannot be applied here is handed back as a follow-up.
class PurchaseGrant {
public:
    enum class FollowUp {
        None,
        ReloadPlayerState,  // the server changed more than the reply says
        MergeReply,         // the reply carries the player's items: merge it whole
    };

    static FollowUp apply(const rapidjson::Value& reply, UserInfo* user);

    // "coin" and "piece" when the reply has them; true when it had either.
    static bool takeBalances(const rapidjson::Value& reply, UserInfo* user);

private:
    static FollowUp grantCategory(int category, const rapidjson::Value& reply, UserInfo* user);
    static void addWands(UserInfo* user, int count);
};

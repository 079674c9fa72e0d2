/*
 * Sells products for store money, gold or pieces. buyProduct checks the request, refuses a payment
 * id it has already recorded, takes the price or asks for a receipt, grants the product and
 * records the purchase, in that order. The row in purchases is what stops the same payment from
 * being granted twice. Balances are changed in ctx.player and sent back with the reply.
 */
#include "server/commands/PaymentCommands.h"

#include <cmath>
#include <string>

#include "common/ProductTable.h"
#include "server/CommandRouter.h"
#include "server/Database.h"
#include "server/ReplyParts.h"
#include "server/Secrets.h"
#include "server/rules/Grants.h"

namespace gkserver {

namespace {

// The values are those the request sends as "usecoin", so they cannot be renumbered freely.
enum Method { kStore = 0, kGold = 1, kPieces = 2 };

constexpr size_t kLongestPaymentId = 256;
const int kGoldPacks[6] = {100, 310, 620, 1130, 2400, 6100};

// Sends the current balances along with the refusal.
bool refuseWithBalances(CommandContext& ctx, const std::string& reason) {
    ctx.reply.set("coin", ctx.player.coin);
    ctx.reply.set("piece", ctx.player.piece);
    return ctx.refuse(reason);
}

// Gold or pieces off the player's balance; false (nothing taken) when the product is not sold so
// or the player holds too little.
bool pay(CommandContext& ctx, const ProductRow& product, int method) {
    // A reference, so the subtraction below changes the player's own balance; both checks come
    // before it.
    int& balance = method == kGold ? ctx.player.coin : ctx.player.piece;
    const int price = method == kGold ? product.goldPrice : product.piecePrice;
    if (price <= 0) return refuseWithBalances(ctx, "This product is not sold so.");
    if (balance < price) return refuseWithBalances(ctx, "Not enough to pay for it.");
    balance -= price;
    return true;
}

// The position in kGoldPacks is also the position in buyCoin: 310 raises buyCoin[1]. An amount
// that is not in the table counts nowhere.
void countGoldPack(PlayerState& player, int amount) {
    for (int pack = 0; pack < 6; ++pack)
        if (kGoldPacks[pack] == amount) ++player.buyCoin[pack];
}

void grant(CommandContext& ctx, const ProductRow& product, int method) {
    PlayerState& player = ctx.player;
    switch (product.category) {
        case 2:
            // The maximum is raised first because the new maximum is then passed on as the amount:
            // 5 raised by 2 hands on 7.
            player.brushMax += product.amount;
            Grants::apply(player, 1, 0, player.brushMax, ctx.now);
            break;
        case 4:
            Grants::apply(player, 4, 0, product.amount + product.bonusAmount, ctx.now);
            // Counted without the bonus, as kGoldPacks is matched against the plain amount.
            countGoldPack(player, product.amount);
            break;
        case 8:
            ++(method == kStore ? player.oneMorePayment : player.oneMoreCount);
            break;
        default:
            Grants::apply(player, product.category, product.itemId, product.amount, ctx.now);
            break;
    }
    if (product.category == 1) ++player.brushCount;
    // Kept in hundredths of a dollar and rounded, since a price such as 19.99 has no exact binary
    // form and cutting could lose a cent.
    if (method == kStore) Grants::addClamped(player.totalPayment, std::lround(product.priceUsd * 100));
}

bool buyProduct(CommandContext& ctx) {
    const ProductRow* product = ProductTable::find(ctx.text("product_code"));
    const std::optional<int> method = ctx.number("usecoin");
    const std::string paymentId = ctx.text("payment_id");
    if (!method || *method < kStore || *method > kPieces) return ctx.badRequest("usecoin");
    if (paymentId.empty() || paymentId.size() > kLongestPaymentId) return ctx.badRequest("payment_id");
    if (!product) return refuseWithBalances(ctx, "This product is not sold.");
    // Checked before anything is paid or granted. Pieces are looked up as kGold, just as they are
    // stored below, so both places must map the method the same way.
    if (ctx.db.value("SELECT COUNT(*) FROM purchases WHERE method = ? AND payment_id = ?",
                     {int64_t(*method == kStore ? kStore : kGold), paymentId}) > 0)
        return refuseWithBalances(ctx, "This purchase was granted already.");
    const std::string receipt = ctx.text("receipt");
    if (*method == kStore) {
        if (product->priceUsd <= 0) return ctx.refuse("This product is not sold in the store.");
        if (receipt.empty()) return ctx.refuse("The store's receipt is missing.");
    } else if (!pay(ctx, *product, *method)) {
        // pay() has already written the refusal and taken nothing.
        return false;
    }
    grant(ctx, *product, *method);
    // Gold and piece payments share one space of ids; only a digest of a store receipt is kept.
    if (!ctx.db.run("INSERT INTO purchases (method, payment_id, player, product, receipt_hash, created_at)"
                    " VALUES (?, ?, ?, ?, ?, ?)",
                    {int64_t(*method == kStore ? kStore : kGold), paymentId, ctx.player.idx,
                     std::string(product->productId), receipt.empty() ? std::string() : Secrets::digest(receipt),
                     ctx.now}))
        return false;
    // The reply is filled after the grant, so the balances and brushmax are the new ones.
    ctx.reply.setText("category", std::to_string(product->category));
    ctx.reply.set("amount", product->amount);
    ctx.reply.set("coin", ctx.player.coin);
    ctx.reply.set("piece", ctx.player.piece);
    ctx.reply.set("brushmax", ctx.player.brushMax);
    if (product->category == 5) ReplyParts::counters(ctx);
    return true;
}

}  // namespace

void PaymentCommands::addTo(CommandRouter& router) {
    router.add("payment/postBuyProduct", Access::Session, buyProduct);
}

}  // namespace gkserver

/*
 * Runs purchases from the shop call to the changed balances, with a scripted store and a loopback
 * game server in place of the real ones. A store purchase yields a receipt, which is kept in the
 * settings, sent to the server and granted only by its answer; purchases for gold or pieces go
 * straight to the server. Receipts without an answer are sent again after a sign-in or sync, and
 * an order already dealt with is not sent twice. Tests script store and server first, then buy,
 * then pump frames until a notice or request appears.
 */
#include <string>
#include <vector>

#include "PurchaseTestFixture.h"
#include "core/DatabaseUtil.h"
#include "core/DeviceKey.h"
#include "core/GameManager.h"
#include "core/NetworkHandler.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/ProductKey.h"
#include "core/PurchaseEvent.h"
#include "core/PurchaseReceipt.h"
#include "foundation/AppActivityBridge.h"

namespace {

using gk::StandInActivity;

// The store and the server know a product by its code, the catalogue by its key; the tests name
// keys and translate them here.
std::string codeOf(const char* key) {
    return PaymentConfig::getPaymentInfo(key).productId;
}

// Adds a common starting balance and an offline purchase to PurchaseTest, which supplies the
// server, the user, the purchase object and the counters.
class IapUtilTest : public PurchaseTest {
protected:
    // Back to 100 gold, no pieces, 3 of 5 wands, nothing counted.
    void freshBalances() {
        // Expected values in the tables are worked out from these numbers: one wand more makes a
        // brush of 4, a hundred gold more makes 200.
        user->coin = 100;
        user->piece = 0;
        user->brushMax = 5;
        user->brush = 3;
        user->brushTime = 600;
        // Reloads, completions and events pile up over a test, so a table of cases has to start
        // each one from zero.
        reloads.modes.clear();
        completions = 0;
        events.clear();
    }
    // A store purchase with this receipt, made without a connection: the player hears it is kept.
    // The connection stays off.
    bool buyOffline(const std::string& orderId, const std::string& code, int offer = 0) {
        // Must be off before the purchase starts, or the receipt would be sent at once.
        StandInActivity::setNetworkConnected(false);
        StandInActivity::scriptPurchase(PURCHASE_DONE, receiptJson(orderId, code));
        buy(code, PAY_STORE, offer);
        // The order of the conditions matters: the notice has to be there before noticeClosed()
        // closes it. Callers assert the result, because the steps after it rely on a kept receipt
        // and a free screen.
        return pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_PENDING; }) && !iap->purchaseInProgress &&
               noticeClosed();
    }
};

// ------------------------------------------------------------------------------ store purchases

TEST_F(IapUtilTest, AStorePurchaseIsGrantedOnlyOnceTheServerAcceptsItsReceipt) {
    const std::string wandMax = codeOf(ProductKey::WAND_MAX_PLUS_1);
    // A held reply splits the purchase in two, so the test can look at the balances after the
    // store has charged and before the server has answered.
    server.script(kBuy, {ServerReply::heldBack(R"({"packet_status":0,"category":"2","brushmax":6})")});
    buy(wandMax, PAY_STORE, 2);
    EXPECT_TRUE(iap->purchaseInProgress);
    EXPECT_TRUE(progressShown());
    const auto asked = callsOf("buyInapp");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].texts, std::vector<std::string>{wandMax});

    // The server holds its answer: the receipt is kept, nothing is granted yet.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    ASSERT_EQ(pendingReceipts().size(), 1u);
    // Copied now because the grant removes the kept receipt; the request is compared with this
    // copy at the end.
    const PurchaseReceipt stored = pendingReceipts()[0].receipt;
    EXPECT_EQ(stored.productId, wandMax);
    EXPECT_EQ(pendingReceipts()[0].offerType, 2);
    EXPECT_FALSE(stored.orderId.empty());
    // The receipt alone changes nothing: wands and their maximum still have their starting values.
    EXPECT_EQ(user->brushMax, 5);
    EXPECT_EQ(user->brush, 3);
    EXPECT_TRUE(progressShown());

    server.release();
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    EXPECT_EQ(user->brushMax, 6);
    // A higher maximum also fills the wands up, from 3 to the new 6, and with nothing left to
    // refill the timer goes to -1.
    EXPECT_EQ(user->brush, 6);
    EXPECT_EQ(user->brushTime, -1);
    EXPECT_TRUE(pendingReceipts().empty());
    EXPECT_FALSE(iap->purchaseInProgress);
    EXPECT_FALSE(progressShown());
    EXPECT_GE(eventCount("update_userinfo"), 1);
    // The caller hears of it as the thank-you closes.
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(noticeClosed());
    EXPECT_EQ(completions, 1);

    const ReceivedRequest sent = buysSeen()[0];
    // Names and order of the parameters are both fixed here, so a parameter added, dropped or
    // moved will fail this test.
    EXPECT_EQ(sent.keys(),
              (std::vector<std::string>{"cmd", "deviceid", "playerid", "product_code", "payment_id",
                                        "receipt", "receiptCipheredPayload", "usecoin", "signed_request",
                                        "offertype", "restore", "sessionkey", "version", "devicetype"}));
    EXPECT_EQ(sent.param("deviceid"), getUniqueIdentifier());
    EXPECT_EQ(sent.param("product_code"), wandMax);
    // The order id of the store serves as payment id, which ties the server's answer to one kept
    // receipt.
    EXPECT_EQ(sent.param("payment_id"), stored.orderId);
    EXPECT_EQ(sent.param("receipt"), stored.payload);
    EXPECT_EQ(sent.param("receiptCipheredPayload"), stored.signature);
    EXPECT_EQ(sent.param("signed_request"), stored.token);
    EXPECT_EQ(sent.param("usecoin"), "0");
    // The offer passed to buy() is stored with the receipt and comes out again in the request.
    EXPECT_EQ(sent.param("offertype"), "2");
    EXPECT_EQ(sent.param("restore"), "0");
}

TEST_F(IapUtilTest, AGrantedStorePurchaseGivesWhatTheReplySays) {
    struct Case {
        const char* key;
        const char* reply;
        int coin, brush, brushMax;
        std::vector<int> reloads;
    };
    // Gold in a reply is the new total, not an increase. Wands are added and capped: 3 + 10 gives
    // 5, the maximum. An extra category is granted on top, so the offer gives gold and one wand.
    // Category 3 and a reply without a category still take the gold but also reload the user data
    // once.
    const Case cases[] = {
        {ProductKey::GOLD_100, R"({"packet_status":0,"category":"4","coin":200})", 200, 3, 5, {}},
        {ProductKey::WAND_FULL_SET,
         R"({"packet_status":0,"category":"1","amount":10,"coin":100})",
         100,
         5,
         5,
         {}},
        {ProductKey::ONE_MORE_CHANCE, R"({"packet_status":0,"category":"8"})", 100, 3, 5, {}},
        {ProductKey::OFFER_GOLD_100,
         R"({"packet_status":0,"category":"4","coin":300,"extra_category":"1","extra_amount":1})",
         300,
         4,
         5,
         {}},
        {ProductKey::GOLD_6100, R"({"packet_status":0,"category":"3","coin":6200})", 6200, 3, 5, {1}},
        {ProductKey::GOLD_310, R"({"packet_status":0,"coin":410})", 410, 3, 5, {1}},
    };
    // The server counts requests over the whole test, so each case waits for a running total and
    // not for one.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        freshBalances();
        server.script(kBuy, {ServerReply::json(c.reply)});
        buy(codeOf(c.key), PAY_STORE);
        ASSERT_TRUE(serverSawBuys(++sent));
        ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
        EXPECT_EQ(user->coin, c.coin);
        EXPECT_EQ(user->brush, c.brush);
        EXPECT_EQ(user->brushMax, c.brushMax);
        EXPECT_EQ(reloads.modes, c.reloads);
        EXPECT_TRUE(pendingReceipts().empty());
        EXPECT_GE(eventCount("update_userinfo"), 1);
        ASSERT_TRUE(noticeClosed());
        EXPECT_EQ(completions, 1);
    }
}

// What decides over the receipt is whether the server gave an answer. Any definite status other
// than success drops it and shows the failure; no connection, no server or repeated status 400
// keeps it for later and shows it as pending.
TEST_F(IapUtilTest, AStorePurchaseTheServerDidNotAcceptGrantsNothing) {
    struct Case {
        const char* name;
        std::vector<ServerReply> replies;
        bool offline;
        bool closedServer;
        bool receiptKept;  // and the player told the purchase is pending, not failed
    };
    // Two of the refusals carry a balance of 999 and one offers two wands, so a grant made by
    // mistake would be visible in the checks below. Status 400 is tried again, hence three
    // scripted replies.
    const Case cases[] = {
        {"refused", {ServerReply::json(R"({"packet_status":200,"coin":999})")}, false, false, false},
        {"an answer the game does not know",
         {ServerReply::json(R"({"packet_status":201,"category":"4","coin":999})")},
         false,
         false,
         false},
        {"a status that is no success",
         {ServerReply::json(R"({"packet_status":1,"category":"1","amount":2})")},
         false,
         false,
         false},
        {"no connection", {}, true, false, true},
        {"no server", {}, false, true, true},
        {"failing three times",
         {ServerReply::json(R"({"packet_status":400})"), ServerReply::json(R"({"packet_status":400})"),
          ServerReply::json(R"({"packet_status":400})")},
         false,
         false,
         true},
    };
    // Saved because the case without a server replaces the address, and the cases after it need
    // the working one back.
    const std::string serverEndpoint = server.endpoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBalances();
        // Receipts kept by the case before would otherwise be loaded again and counted here. The
        // settings are emptied first and the purchases restarted afterwards, since the restart
        // reads them.
        loom::Settings::getInstance()->setString(IapUtil::kPendingPurchaseKey, "");
        loom::Settings::getInstance()->flush();
        restartPurchases();
        StandInActivity::setNetworkConnected(!c.offline);
        // A closed endpoint differs from being offline: the device believes it is connected and
        // the request itself fails.
        NetworkHandler::getInstance()->endpointUrl =
            c.closedServer ? LoopbackGameServer::closedEndpoint() : serverEndpoint;
        if (!c.replies.empty()) server.script(kBuy, c.replies);
        buy(codeOf(ProductKey::GOLD_620), PAY_STORE);
        const int notice = c.receiptKept ? POPUP_PAYMENT_PENDING : POPUP_PAYMENT_CANCEL;
        ASSERT_TRUE(pumpUntil([&] { return noticeKind() == notice; }));
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_FALSE(progressShown());
        EXPECT_EQ(user->coin, 100);
        EXPECT_EQ(user->brush, 3);
        // Without a grant nothing tells the screens to refresh their balances.
        EXPECT_EQ(eventCount("update_userinfo"), 0);
        const std::vector<PendingReceipts::Entry> kept = pendingReceipts();
        ASSERT_EQ(kept.size(), c.receiptKept ? 1u : 0u);
        if (c.receiptKept) {
            EXPECT_EQ(kept[0].receipt.productId, codeOf(ProductKey::GOLD_620));
        }
        ASSERT_TRUE(noticeClosed());
        EXPECT_EQ(completions, 0);
        // A request still in the queue would run into the next case and use up its scripted reply.
        ASSERT_TRUE(pumpUntil([] { return !NetworkHandler::getInstance()->hasQueue(); }));
    }
}

TEST_F(IapUtilTest, StoreFailuresEndThePurchaseWithTheFailureNotice) {
    struct Case {
        const char* name;
        int code;
        const char* data;
    };
    // A purchase reported as done counts as failed when its receipt is unusable. The last text is
    // valid JSON, but an array has no fields to take an order from.
    const Case cases[] = {
        {"failed", PURCHASE_FAILED, ""},
        {"error", PURCHASE_ERROR, R"({"reason":"billing unavailable"})"},
        {"cancelled", PURCHASE_CANCELLED, ""},
        {"a receipt that cannot be read", PURCHASE_DONE, "not a receipt"},
        {"a receipt that is no object", PURCHASE_DONE, R"(["GPA.1"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completions = 0;
        StandInActivity::scriptPurchase(c.code, c.data);
        buy(codeOf(ProductKey::GOLD_100), PAY_STORE);
        ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_CANCEL; }));
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_FALSE(progressShown());
        EXPECT_TRUE(pendingReceipts().empty());
        ASSERT_TRUE(noticeClosed());
        EXPECT_EQ(completions, 0);
    }
    // Waits long enough for a request that should not exist to reach the server before the absence
    // is checked.
    frames(60);
    EXPECT_TRUE(buysSeen().empty());
}

TEST_F(IapUtilTest, ARestoreWithNothingToSendEndsWithoutANotice) {
    struct Case {
        const char* name;
        const char* restored;  // nullptr: nothing to restore, the store answers with a cancellation
    };
    const Case cases[] = {
        // No purchase since launch either, so the cancellation has nothing to report.
        {"nothing to restore", nullptr},
        {"a restored receipt that cannot be read", "not a receipt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the scripts and the call record, so exactly one restore call is expected in each
        // round.
        StandInActivity::reset();
        if (c.restored) StandInActivity::scriptRestore(PURCHASE_RESTORED, c.restored);
        // There is no caller to tell here; ending the restore has to cope with an empty callable.
        iap->restoreProduct(nullptr);
        EXPECT_TRUE(progressShown());
        frames(3);
        // The overlay goes away without a notice: the player pressed restore and there is simply
        // nothing to report.
        EXPECT_FALSE(progressShown());
        EXPECT_EQ(noticeOnScreen(), nullptr);
        EXPECT_EQ(callsOf("restoreInapp").size(), 1u);
    }
    frames(60);
    EXPECT_TRUE(buysSeen().empty());
}

TEST_F(IapUtilTest, TheStorePriceListFillsTheCatalogue) {
    StandInActivity::setPrice(codeOf(ProductKey::GOLD_100), "$0.99");
    // The literal is split because a hexadecimal escape takes in all hex digits that follow;
    // written in one piece, the 9 of the price would become part of the last escape.
    StandInActivity::setPrice(codeOf(ProductKey::WAND_MAX_PLUS_1),
                              "\xE2\x82\xA9"
                              "9,900");
    // This code is in the store's list but not in the catalogue. It turns up below under the key
    // made of "k_" and the code.
    StandInActivity::setPrice("0000000000000", "1,00 \xE2\x82\xAC");
    // init() asks the store for its prices, so they have to be set before it; the answer arrives
    // over the next frames.
    iap->init();
    frames(2);
    EXPECT_EQ(PaymentConfig::getPaymentInfo(ProductKey::GOLD_100).storePrice, "$0.99");
    EXPECT_EQ(PaymentConfig::getPaymentInfo(ProductKey::WAND_MAX_PLUS_1).storePrice,
              "\xE2\x82\xA9"
              "9,900");
    // The store named no price for this product, so its text stays empty.
    EXPECT_EQ(PaymentConfig::getPaymentInfo(ProductKey::GOLD_310).storePrice, "");
    // A code outside the catalogue gets an entry that holds only its price.
    const PaymentInfo& stray = PaymentConfig::getPaymentInfo("k_0000000000000");
    EXPECT_EQ(stray.storePrice, "1,00 \xE2\x82\xAC");
    EXPECT_EQ(stray.category, 0);
    EXPECT_EQ(stray.amount, 0);
    EXPECT_TRUE(stray.name.empty());
    EXPECT_EQ(noticeOnScreen(), nullptr);
}

// ------------------------------------------------------------------------ gold and piece purchases

TEST_F(IapUtilTest, GoldAndPiecePurchasesAreSoldByTheServer) {
    // One row is one purchase the server sells: how it is paid, what the server replies and which
    // balances, reloads and notice must follow.
    struct Case {
        const char* name;
        const char* key;
        int method;
        const char* reply;
        int coin, piece, brush, potions;
        int completions;
        std::vector<int> reloads;
        int notice;
    };
    // Replies state totals for gold, pieces and items, but an amount to add for wands. An item
    // reply without items is still a success, so the caller hears of it, and a reload fetches what
    // is missing. A refusal reloads once for each balance it carries: one for gold, two for gold
    // and pieces, none for neither. An unknown status changes nothing, even though it names 71
    // gold, and is the only one here with a notice.
    const Case cases[] = {
        {"potions for gold",
         ProductKey::POTION_3,
         PAY_GOLD,
         R"({"packet_status":0,"category":"5","coin":21,"items":{"I1":3,"U1":1}})",
         21,
         0,
         3,
         3,
         1,
         {},
         0},
        {"a wand for gold",
         ProductKey::WAND_1,
         PAY_GOLD,
         R"({"packet_status":0,"category":"1","amount":1,"coin":81})",
         81,
         0,
         4,
         0,
         1,
         {},
         0},
        {"gold for pieces",
         ProductKey::GOLD_100,
         PAY_PIECES,
         R"({"packet_status":0,"category":"4","coin":200,"piece":0})",
         200,
         0,
         3,
         0,
         1,
         {},
         0},
        {"an item reply without the items",
         ProductKey::STONE_1,
         PAY_GOLD,
         R"({"packet_status":0,"category":"5","coin":51})",
         51,
         0,
         3,
         0,
         1,
         {1},
         0},
        // Refused: the balances the server sends, read again silently.
        {"refused gold",
         ProductKey::POTION_1,
         PAY_GOLD,
         R"({"packet_status":200,"coin":10})",
         10,
         0,
         3,
         0,
         0,
         {1},
         0},
        {"refused pieces",
         ProductKey::GOLD_310,
         PAY_PIECES,
         R"({"packet_status":200,"coin":100,"piece":40})",
         100,
         40,
         3,
         0,
         0,
         {1, 1},
         0},
        {"refused without balances",
         ProductKey::POTION_1,
         PAY_GOLD,
         R"({"packet_status":200})",
         100,
         0,
         3,
         0,
         0,
         {},
         0},
        {"an answer the game does not know",
         ProductKey::POTION_1,
         PAY_GOLD,
         R"({"packet_status":300,"category":"5","coin":71,"items":{"I1":1}})",
         100,
         0,
         3,
         0,
         0,
         {},
         POPUP_PAYMENT_CANCEL},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBalances();
        // freshBalances() leaves the items alone, so potions from an earlier row would be counted
        // again.
        user->items[1]->count = 0;
        server.script(kBuy, {ServerReply::json(c.reply)});
        buy(codeOf(c.key), c.method);
        EXPECT_TRUE(progressShown());
        ASSERT_TRUE(serverSawBuys(++sent));
        // The request has been seen by the server at this point, but the reply is handled in the
        // game's own frames.
        frames(2);
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_FALSE(progressShown());
        EXPECT_EQ(user->coin, c.coin);
        EXPECT_EQ(user->piece, c.piece);
        EXPECT_EQ(user->brush, c.brush);
        EXPECT_EQ(user->items[1]->count, c.potions);
        EXPECT_EQ(reloads.modes, c.reloads);
        EXPECT_EQ(noticeKind(), c.notice);
        // No thank-you for gold: the caller hears at once.
        EXPECT_EQ(completions, c.completions);
        if (c.notice) {
            ASSERT_TRUE(noticeClosed());
        }
        // Checked again because a notice may have been closed in between, and closing it must not
        // tell the caller anything.
        EXPECT_EQ(completions, c.completions);

        const ReceivedRequest got = buysSeen().back();
        // Shorter than the list for a store purchase: there is no receipt to prove, so the device,
        // receipt, offer and restore fields are left out.
        EXPECT_EQ(got.keys(), (std::vector<std::string>{"cmd", "product_code", "payment_id", "usecoin",
                                                        "sessionkey", "version", "devicetype"}));
        EXPECT_EQ(got.param("product_code"), codeOf(c.key));
        EXPECT_EQ(got.param("usecoin"), std::to_string(c.method));
        // Such a purchase has no store order, so the id is built from the product code and more
        // parts. Only the beginning is compared; the rest is left open.
        EXPECT_EQ(got.param("payment_id").rfind(codeOf(c.key) + "|77|", 0), 0u) << got.param("payment_id");
    }
    // None of the purchases above may have asked the store for anything.
    EXPECT_TRUE(callsOf("buyInapp").empty());
}

// Unlike a store purchase nothing has been paid yet, so nothing is kept: the player gets the
// offline notice and has to buy again.
TEST_F(IapUtilTest, AGoldPurchaseWithoutAConnectionEndsWithTheOfflineNotice) {
    StandInActivity::setNetworkConnected(false);
    buy(codeOf(ProductKey::POTION_1), PAY_GOLD);
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_INTERNET_CHECK; }));
    EXPECT_FALSE(iap->purchaseInProgress);
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(user->coin, 100);
    ASSERT_TRUE(noticeClosed());
    EXPECT_EQ(completions, 0);

    // The next purchase is not held up.
    StandInActivity::setNetworkConnected(true);
    server.script(kBuy,
                  {ServerReply::json(R"({"packet_status":0,"category":"5","coin":71,"items":{"I1":1}})")});
    buy(codeOf(ProductKey::POTION_1), PAY_GOLD);
    ASSERT_TRUE(serverSawBuys(1));
    frames(2);
    EXPECT_EQ(user->coin, 71);
    // Only the second attempt reports to its caller; the failed one left no callable behind that
    // could fire now.
    EXPECT_EQ(completions, 1);
}

// The second and third attempts differ in product and method, to show that any running purchase
// blocks both kinds and that the code of the first one is not overwritten.
TEST_F(IapUtilTest, ASecondPurchaseWhileOneRunsIsIgnoredWithItsCallable) {
    int secondCompletions = 0;
    // Holding the answer keeps the first purchase running while the others are tried.
    server.script(kBuy, {ServerReply::heldBack(R"({"packet_status":0,"category":"4","coin":200})")});
    buy(codeOf(ProductKey::GOLD_100), PAY_STORE);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    iap->buyProduct(
        codeOf(ProductKey::POTION_1), [&] { ++secondCompletions; }, PAY_GOLD, 0);
    iap->buyProduct(
        codeOf(ProductKey::WAND_MAX_PLUS_1), [&] { ++secondCompletions; }, PAY_STORE, 0);
    EXPECT_EQ(iap->productCode, codeOf(ProductKey::GOLD_100));
    server.release();
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    ASSERT_TRUE(noticeClosed());
    // Time for a purchase that was put off instead of ignored to show itself.
    frames(60);
    EXPECT_EQ(buysSeen().size(), 1u);
    EXPECT_EQ(callsOf("buyInapp").size(), 1u);
    EXPECT_EQ(user->coin, 200);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(secondCompletions, 0);
}

// An empty product code is turned away for either kind of payment, and so are methods below and
// above the known ones.
TEST_F(IapUtilTest, APurchaseWithNoProductOrAnUnknownMethodStartsNothing) {
    const std::pair<std::string, int> cases[] = {{"", PAY_STORE},
                                                 {"", PAY_GOLD},
                                                 {codeOf(ProductKey::GOLD_100), 3},
                                                 {codeOf(ProductKey::GOLD_100), -1}};
    for (const auto& [code, method] : cases) {
        iap->buyProduct(
            code, [this] { ++completions; }, method, 0);
        EXPECT_FALSE(iap->purchaseInProgress);
        EXPECT_FALSE(progressShown());
    }
    frames(60);
    EXPECT_TRUE(callsOf("buyInapp").empty());
    EXPECT_TRUE(buysSeen().empty());
}

// ------------------------------------------------------------------------- granted once only

TEST_F(IapUtilTest, AStoreCallbackRepeatedIsSentAndGrantedOnce) {
    const std::string wands = codeOf(ProductKey::WAND_FULL_SET);
    // The same text is used for every callback, so they all carry one order id.
    const std::string receipt = receiptJson("GPA.5501", wands);
    server.script(kBuy, {ServerReply::heldBack(R"({"packet_status":0,"category":"1","amount":1})")});
    StandInActivity::scriptPurchase(PURCHASE_DONE, receipt);
    buy(wands, PAY_STORE);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // The store says it again while the server is still deciding...
    m_InappCallback(PURCHASE_DONE, receipt);
    // Also reported as a restore: the order is recognised whatever result code the store sends
    // with it.
    m_InappCallback(PURCHASE_RESTORED, receipt);
    server.release();
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    ASSERT_TRUE(noticeClosed());
    // ... and once more after the grant.
    m_InappCallback(PURCHASE_DONE, receipt);
    frames(90);
    EXPECT_EQ(buysSeen().size(), 1u);
    // 3 + 1: a second grant would show as 5, which is still within the maximum and therefore
    // visible.
    EXPECT_EQ(user->brush, 4);
    EXPECT_EQ(completions, 1);
    // Nobody is waiting any more, so a late repeat passes without a notice.
    EXPECT_EQ(noticeOnScreen(), nullptr);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(pendingReceipts().empty());
}

// The order was granted in the first round, so it is not sent again. Here a player is waiting for
// a result, though, and the purchase must end with the failure notice instead of staying open.
TEST_F(IapUtilTest, AStoreThatAnswersANewPurchaseWithAnOldReceiptSellsNothing) {
    const std::string wands = codeOf(ProductKey::WAND_FULL_SET);
    const std::string receipt = receiptJson("GPA.5502", wands);
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"1","amount":1})")});
    StandInActivity::scriptPurchase(PURCHASE_DONE, receipt);
    buy(wands, PAY_STORE);
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    ASSERT_TRUE(noticeClosed());

    // The script serves one purchase, so the old receipt has to be set up again for the second.
    StandInActivity::scriptPurchase(PURCHASE_DONE, receipt);
    buy(wands, PAY_STORE);
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_CANCEL; }));
    EXPECT_FALSE(iap->purchaseInProgress);
    EXPECT_FALSE(progressShown());
    ASSERT_TRUE(noticeClosed());
    EXPECT_EQ(buysSeen().size(), 1u);
    EXPECT_EQ(user->brush, 4);
    EXPECT_EQ(completions, 1);
}

// ------------------------------------------------------------------------- kept until answered

TEST_F(IapUtilTest, APurchaseMadeOfflineIsSentAfterTheNextSignInAndGrantedOnce) {
    const std::string wands = codeOf(ProductKey::WAND_FULL_SET);
    const std::string receipt = receiptJson("GPA.6601", wands);
    ASSERT_TRUE(buyOffline("GPA.6601", wands));

    // The app is closed and opened again, online now; the sign-in sends what is kept.
    restartPurchases();
    StandInActivity::setNetworkConnected(true);
    // After the restart this receipt can only have come from the settings, which shows that it was
    // written there and not just remembered.
    ASSERT_EQ(pendingReceipts().size(), 1u);
    EXPECT_EQ(pendingReceipts()[0].receipt.orderId, "GPA.6601");
    server.script(kBuy, {ServerReply::heldBack(R"({"packet_status":0,"category":"1","amount":1})")});
    // Signing in is the trigger; coming back online by itself is not what sends the receipt here.
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // The store brings the same unfinished purchase back on its own meanwhile.
    m_InappCallback(PURCHASE_DONE, receipt);
    // Released after the store's repeat, so the repeat arrives while the receipt is on its way and
    // must not cause a second request.
    server.release();
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    ASSERT_TRUE(noticeClosed());
    // Signed in once more, nothing is left to send.
    ASSERT_TRUE(signIn());
    // The total stays at one: a granted receipt is not sent by the next sign-in.
    ASSERT_TRUE(serverSawBuys(1));
    frames(90);

    ASSERT_EQ(buysSeen().size(), 1u);
    EXPECT_EQ(buysSeen()[0].param("payment_id"), "GPA.6601");
    EXPECT_EQ(buysSeen()[0].param("product_code"), wands);
    // The token has to come through storage and restart unchanged, or the server could not check
    // the purchase.
    EXPECT_EQ(buysSeen()[0].param("signed_request"), "dG9rZW4tGPA.6601");
    EXPECT_EQ(user->brush, 4);
    EXPECT_TRUE(pendingReceipts().empty());
    // Nobody was waiting for it.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(progressShown());
}

// Receipts are kept as a list. The second purchase must add to it, and one sync sends both, in the
// order they were bought.
TEST_F(IapUtilTest, TwoPurchasesMadeOfflineBothReachTheServerAfterTheNextSync) {
    const std::string wands = codeOf(ProductKey::WAND_FULL_SET);
    const std::string gold = codeOf(ProductKey::GOLD_100);
    ASSERT_TRUE(buyOffline("GPA.7701", wands));
    // The second purchase keeps the first one's receipt as well as its own.
    ASSERT_TRUE(buyOffline("GPA.7702", gold, 2));
    ASSERT_EQ(pendingReceipts().size(), 2u);
    EXPECT_TRUE(buysSeen().empty());

    // Back online: the next sync brings the kept receipts.
    StandInActivity::setNetworkConnected(true);
    // Replies are handed out in the order scripted, so the first belongs to the wands and the
    // second to the gold.
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"1","amount":1})"),
                         ServerReply::json(R"({"packet_status":0,"category":"4","coin":200})")});
    ASSERT_TRUE(syncWithServer());
    ASSERT_TRUE(serverSawBuys(2));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    EXPECT_EQ(user->brush, 4);
    EXPECT_EQ(user->coin, 200);
    EXPECT_TRUE(pendingReceipts().empty());

    // Another sync later sends neither again.
    ASSERT_TRUE(syncWithServer());
    // The total of two is unchanged after the second sync, and the frames after it leave room for
    // a late repeat.
    ASSERT_TRUE(serverSawBuys(2));
    frames(90);
    const std::vector<ReceivedRequest> buys = buysSeen();
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[0].param("payment_id"), "GPA.7701");
    EXPECT_EQ(buys[0].param("product_code"), wands);
    // Each receipt carries its own offer: the first was bought without one, and the second must
    // not lend it its 2.
    EXPECT_EQ(buys[0].param("offertype"), "0");
    EXPECT_EQ(buys[1].param("payment_id"), "GPA.7702");
    EXPECT_EQ(buys[1].param("product_code"), gold);
    EXPECT_EQ(buys[1].param("offertype"), "2") << "sent under the offer it was bought under";
    EXPECT_EQ(completions, 0);
}

TEST_F(IapUtilTest, AKeptReceiptStaysUntilItIsItselfAnswered) {
    const std::string wandMax = codeOf(ProductKey::WAND_MAX_PLUS_1);
    ASSERT_TRUE(buyOffline("GPA.7703", wandMax));
    StandInActivity::setNetworkConnected(true);

    // A gold purchase, refused and granted, leaves the kept receipt alone.
    server.script(kBuy,
                  {ServerReply::json(R"({"packet_status":200,"coin":100})"),
                   ServerReply::json(R"({"packet_status":0,"category":"5","coin":71,"items":{"I1":1}})")});
    // The first reply refuses and the second grants. Neither belongs to the kept receipt, so an
    // answer has to be matched to its request and not to whatever is kept.
    buy(codeOf(ProductKey::POTION_1), PAY_GOLD);
    ASSERT_TRUE(serverSawBuys(1));
    frames(2);
    buy(codeOf(ProductKey::POTION_1), PAY_GOLD);
    ASSERT_TRUE(serverSawBuys(2));
    frames(2);
    // The refused attempt does not count, the granted one does.
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(pendingReceipts().size(), 1u);
    EXPECT_EQ(pendingReceipts()[0].receipt.orderId, "GPA.7703");

    // Sent again at the sign-in, it names its own product, not the one bought last.
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"2","brushmax":6})")});
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(serverSawBuys(3));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    // The product comes from the receipt itself; taken from the last purchase it would be the
    // potion.
    EXPECT_EQ(buysSeen()[2].param("product_code"), wandMax);
    EXPECT_EQ(buysSeen()[2].param("payment_id"), "GPA.7703");
    EXPECT_EQ(user->brushMax, 6);
    EXPECT_TRUE(pendingReceipts().empty());
    ASSERT_TRUE(noticeClosed());
    // Still one: a kept receipt has no caller, and its grant must not call the one from the gold
    // purchase again.
    EXPECT_EQ(completions, 1);
}

TEST_F(IapUtilTest, AReceiptAnsweredOnItsOwnLeavesTheRunningPurchaseAlone) {
    ASSERT_TRUE(buyOffline("GPA.8801", codeOf(ProductKey::GOLD_100)));
    StandInActivity::setNetworkConnected(true);
    // The first reply is for the kept receipt, which the sync has already sent when the gold
    // purchase starts; the second is held so that the purchase is still open when the receipt is
    // granted.
    server.script(
        kBuy, {ServerReply::json(R"({"packet_status":0,"category":"4","coin":200})"),
               ServerReply::heldBack(R"({"packet_status":0,"category":"5","coin":171,"items":{"I1":1}})")});
    ASSERT_TRUE(syncWithServer());
    buy(codeOf(ProductKey::POTION_1), PAY_GOLD);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    frames(2);
    // The kept receipt is granted; the gold purchase still waits for its own answer.
    EXPECT_EQ(user->coin, 200);
    // Had the grant closed whatever purchase was running, the flag and the overlay would be gone
    // and the caller told too early.
    EXPECT_TRUE(iap->purchaseInProgress);
    EXPECT_TRUE(progressShown());
    EXPECT_EQ(completions, 0);
    server.release();
    ASSERT_TRUE(serverSawBuys(2));
    frames(2);
    // The potion costs 29 and the receipt has already raised the gold to 200, so the reply leaves
    // 171.
    EXPECT_EQ(user->coin, 171);
    EXPECT_FALSE(iap->purchaseInProgress);
    EXPECT_EQ(completions, 1);
    // This is the thank-you for the receipt. Closing it must not report the gold purchase a second
    // time.
    ASSERT_TRUE(noticeClosed());
    EXPECT_EQ(completions, 1);
}

TEST_F(IapUtilTest, AReceiptAnEarlierVersionKeptInClearIsTakenOverEnciphered) {
    PurchaseReceipt older;
    older.orderId = "GPA.8802";
    older.payload = "cGF5bG9hZA";
    older.signature = "c2ln";
    older.token = "dG9rZW4tb2xk";
    older.productId = codeOf(ProductKey::GOLD_100);
    // Puts a receipt in its plain stored form straight into the settings, as if it had been kept
    // there before the start.
    loom::Settings::getInstance()->setString(IapUtil::kPendingPurchaseKey, older.toStored());
    loom::Settings::getInstance()->flush();
    restartPurchases();
    // Loading alone already rewrites the entry, before anything is sent: the plain token can no
    // longer be found in it.
    EXPECT_EQ(storedPaymentInfo().find(older.token), std::string::npos);
    ASSERT_EQ(pendingReceipts().size(), 1u);
    // Compares the whole receipt, so a field lost in the conversion would be noticed.
    EXPECT_EQ(pendingReceipts()[0].receipt, older);

    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"4","coin":200})")});
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(serverSawBuys(1));
    EXPECT_EQ(buysSeen()[0].param("signed_request"), older.token);
    EXPECT_EQ(buysSeen()[0].param("product_code"), older.productId);
    EXPECT_TRUE(pendingReceipts().empty());
    // With no receipt left the entry is emptied, not stored as an empty list.
    EXPECT_EQ(storedPaymentInfo(), "");
}

TEST_F(IapUtilTest, RestoredPurchasesAreSentAsRestoresAndCompleteOnce) {
    const std::string wandMax = codeOf(ProductKey::WAND_MAX_PLUS_1);
    StandInActivity::scriptRestore(PURCHASE_RESTORED, receiptJson("GPA.9901", wandMax));
    // Both restores are scripted before the call, since one restore request brings back all the
    // purchases.
    StandInActivity::scriptRestore(PURCHASE_RESTORED, receiptJson("GPA.9902", codeOf(ProductKey::GOLD_100)));
    // The server already knew the first one.
    server.script(kBuy, {ServerReply::json(R"({"packet_status":200,"category":"2","brushmax":6})"),
                         ServerReply::heldBack(R"({"packet_status":0,"category":"4","coin":200})")});
    // One callable stands for the whole restore and must fire once, not once per receipt.
    iap->restoreProduct([this] { ++completions; });
    EXPECT_TRUE(iap->isRestoring);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // A status of 200 refuses a new purchase, but for a restore it still applies what the reply
    // names: the wand maximum goes to 6.
    frames(2);
    // The first answer takes away its own receipt only: the second one is still on its way.
    EXPECT_EQ(user->brushMax, 6);
    ASSERT_EQ(pendingReceipts().size(), 1u);
    EXPECT_EQ(pendingReceipts()[0].receipt.orderId, "GPA.9902");
    // The mark is stored with the receipt, so it would still be sent as a restore later.
    EXPECT_TRUE(pendingReceipts()[0].restore);
    server.release();
    ASSERT_TRUE(serverSawBuys(2));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    // Each request has to be marked, so the server can tell purchases brought back from new ones.
    for (const ReceivedRequest& sent : buysSeen()) EXPECT_EQ(sent.param("restore"), "1");
    EXPECT_EQ(buysSeen()[1].param("product_code"), codeOf(ProductKey::GOLD_100));
    EXPECT_EQ(user->coin, 200);
    EXPECT_TRUE(pendingReceipts().empty());
    ASSERT_TRUE(pumpUntil([&] { return noticeOnScreen() == nullptr; }, 1200));
    EXPECT_EQ(completions, 1);
}

// -------------------------------------------------------------------------------- safe forms

TEST_F(IapUtilTest, ReceiptsNeverReachTheLogTheScreenOrTheSettingsFileInClear) {
    // The receipt is built with known parts, so the test can search for exactly those texts later
    // on.
    const std::string receipt = receiptJson("GPA.4401", codeOf(ProductKey::GOLD_100));
    StandInActivity::setNetworkConnected(false);
    StandInActivity::scriptPurchase(PURCHASE_DONE, receipt);
    buy(codeOf(ProductKey::GOLD_100), PAY_STORE);
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_PENDING; }));
    // Taken while the pending notice is still up, since that is the moment when receipt details
    // might be on screen.
    const std::string dumpOffline = loom::dumpTree(GameManager::getInstance()->getCurrentScene());
    ASSERT_TRUE(noticeClosed());
    // Writes the settings out while the receipt is still kept; after the grant the file would no
    // longer hold it and the search would prove nothing.
    ASSERT_TRUE(loom::Settings::getInstance()->flush());
    const std::string settingsFile =
        loom::FileUtils::getInstance()->getStringFromFile(loom::Settings::getInstance()->getFilePath());
    // A search in an empty file finds nothing and would pass for the wrong reason.
    ASSERT_FALSE(settingsFile.empty());
    ASSERT_FALSE(storedPaymentInfo().empty()) << "kept for the next sign-in";
    const std::string deviceKey = DeviceKey::get();

    StandInActivity::setNetworkConnected(true);
    server.script(kBuy, {ServerReply::json(R"({"packet_status":0,"category":"4","coin":200})")});
    // Sends and grants the receipt, so the log and the second dump cover the successful path as
    // well as the offline one.
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(serverSawBuys(1));
    ASSERT_TRUE(pumpUntil([&] { return noticeKind() == POPUP_PAYMENT_SUCCESS; }));
    const std::string dump = loom::dumpTree(GameManager::getInstance()->getCurrentScene());
    // Parts of the receipt and the device key. Each is looked for in four places: the log, both
    // dumps of the scene and the settings file.
    for (const std::string& secret : {std::string("cGF5bG9hZC0GPA.4401"), std::string("c2lnbmF0dXJl"),
                                      std::string("dG9rZW4tGPA.4401"), deviceKey}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
        EXPECT_EQ(dumpOffline.find(secret), std::string::npos) << secret;
        EXPECT_EQ(settingsFile.find(secret), std::string::npos) << secret;
    }
    EXPECT_TRUE(pendingReceipts().empty());
}

}  // namespace

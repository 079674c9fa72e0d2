#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/PendingReceipts.h"
#include "core/PurchaseLedger.h"
#include "core/PurchaseReceipt.h"

// Carries out every purchase: products paid with money through the platform's store (billing runs
// in the Java activity) and products paid with gold or jigsaw pieces, which the game server sells
// directly. Shop, offer and item popups call `buyProduct`; nothing is granted before the server
// accepts it ("payment/postBuyProduct"). Every store receipt stays kept (`PendingReceipts`) until
// the server has answered it, and is sent again after each sign-in and synchronisation; each is
// granted once. One instance, created on first use.
class IapUtil {
public:
    static constexpr const char* kPendingPurchaseKey = PendingReceipts::kSettingKey;
    static constexpr const char* kBuyCommand = "payment/postBuyProduct";

    static IapUtil* getInstance();
    // Drops the one instance so the next getInstance starts afresh (tests).
    static void destroyInstance();
    virtual ~IapUtil() = default;

    // At launch: forgets the last purchase, reads the receipts still waiting for the server, starts
    // the store service with our callback and has the request queue call `inappCheck` after each
    // sign-in and synchronisation.
    virtual void init();

    // Sells the product (its store code) for money (PAY_STORE), gold or pieces. Does nothing while
    // another purchase runs. `done` runs once the purchase is granted.
    void buyProduct(const std::string& code, std::function<void()> done, int method, int offer);
    // The store's events.
    void onInappCallback(int code, const std::string& json);
    // Sends a store receipt to the server, keeping it stored until the server answers.
    void onBuyProduct(const std::string& orderId, const std::string& payload, const std::string& signature,
                      const std::string& token, const std::string& productId, bool restore);
    // Sends again every kept receipt that is not on its way to the server already.
    void inappCheck();
    // The receipts the server has not answered yet.
    const PendingReceipts& pendingReceipts() const { return pending; }
    // Asks the store for earlier purchases; `done` runs with the first one granted. Does nothing
    // while a purchase runs.
    void restoreProduct(std::function<void()> done);

    int paymentMethod = 0;  // PaymentMethod of the running purchase
    int offerType = 0;      // OfferType the product is bought under, 0 outside offers
    std::function<void()> purchaseDone;
    std::string productCode;  // store code of the product being bought
    std::string paymentId;    // the purchase's own id, for gold and piece purchases
    bool isRestoring = false;
    // While true, buyProduct does nothing. The request queue and the restart notice clear it too.
    bool purchaseInProgress = false;

protected:
    IapUtil() = default;

private:
    // What a reply to "payment/postBuyProduct" answers: which purchase, paid how, and the receipt
    // behind it (none for gold and piece purchases).
    struct BuyContext {
        int purchaseSerial = 0;
        int method = 0;
        bool restore = false;
        bool hasReceipt = false;
        PurchaseReceipt receipt;
    };
    using Params = std::vector<std::pair<std::string, std::string>>;

    void onBuyCallbackHandler(const BuyContext& context, bool ok, const rapidjson::Value& reply);
    void sendBuyRequest(const Params& params, bool offlineCapable, const BuyContext& context);
    void startStorePurchase();
    void startCoinPurchase();
    void sendReceipt(const PendingReceipts::Entry& entry, bool forRunningPurchase);
    bool answersRunningPurchase(const PurchaseReceipt& receipt, bool restore) const;
    void takePrices(const std::string& json);
    void endPurchase(bool showFailure);
    void grant(const rapidjson::Value& reply);
    void takeBalancesAndReload(const rapidjson::Value& reply);
    static void reloadPlayerState();
    void finishGranted(const BuyContext& context, bool belongs);
    bool belongsToRunning(const BuyContext& context) const;
    std::string makePaymentId() const;
    static void showNotice(int kind, std::function<void()> closeAction = nullptr);

    // Counts the purchases and restores started, so that a late answer finds out whether it is
    // the one running.
    int purchaseSerial = 0;
    PurchaseLedger ledger;
    PendingReceipts pending;

    static IapUtil* s_Instance;
};

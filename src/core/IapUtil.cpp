#include "core/IapUtil.h"

#include <cstdint>
#include <new>

#include "core/GameCenterUtil.h"
#include "core/GameManager.h"
#include "core/GameRanges.h"
#include "core/NetworkHandler.h"
#include "core/NetworkRequest.h"
#include "core/NoticePopup.h"
#include "core/PaymentConfig.h"
#include "core/PaymentMethod.h"
#include "core/PlayerStateLoader.h"
#include "core/PopupType.h"
#include "core/PurchaseEvent.h"
#include "core/PurchaseGrant.h"
#include "core/PurchaseReply.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/JsonUtil.h"

IapUtil* IapUtil::s_Instance = nullptr;

namespace {

const int kReloadWithoutExtras = 1;

bool isKnownMethod(int method) {
    return method == PAY_STORE || method == PAY_GOLD || method == PAY_PIECES;
}

}  // namespace

IapUtil* IapUtil::getInstance() {
    if (!s_Instance) s_Instance = new (std::nothrow) IapUtil();
    return s_Instance;
}

void IapUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void IapUtil::init() {
    productCode.clear();
    paymentId.clear();
    pending.load();
    // The store and the queue may call back long after any screen is gone: they find the live
    // instance, or none.
    initInapp([](int code, const std::string& json) {
        if (s_Instance) s_Instance->onInappCallback(code, json);
    });
    NetworkHandler* network = NetworkHandler::getInstance();
    network->clearPurchaseInProgress = [] {
        if (s_Instance) s_Instance->purchaseInProgress = false;
    };
    network->afterSignInOrSync = [] {
        if (s_Instance) s_Instance->inappCheck();
    };
}

// ------------------------------------------------------------------------------------ buying

void IapUtil::buyProduct(const std::string& code, std::function<void()> done, int method, int offer) {
    if (purchaseInProgress) return;
    if (code.empty() || !isKnownMethod(method)) return;
    isRestoring = false;
    purchaseDone = std::move(done);
    productCode = code;
    paymentMethod = method;
    offerType = offer;
    paymentId = makePaymentId();
    purchaseInProgress = true;
    ++purchaseSerial;
    GameManager::getInstance()->showProgress(false);
    if (method == PAY_STORE)
        startStorePurchase();
    else
        startCoinPurchase();
}

std::string IapUtil::makePaymentId() const {
    TimerUtil* clock = TimerUtil::getInstance();
    const int64_t stamp = clock->getCurrentTime() + clock->getTimer();
    return productCode + "|" + UserInfo::getInstance()->userIdx + "|" + std::to_string(stamp);
}

void IapUtil::startStorePurchase() {
    buyInapp(productCode);
}

void IapUtil::startCoinPurchase() {
    BuyContext context;
    context.purchaseSerial = purchaseSerial;
    context.method = paymentMethod;
    sendBuyRequest({{"product_code", productCode},
                    {"payment_id", paymentId},
                    {"usecoin", std::to_string(paymentMethod)}},
                   false, context);
}

void IapUtil::restoreProduct(std::function<void()> done) {
    // A purchase that is running keeps its own answer.
    if (purchaseInProgress) return;
    GameManager::getInstance()->showProgress(false);
    isRestoring = true;
    purchaseDone = std::move(done);
    ++purchaseSerial;
    restoreInapp();
}

// ------------------------------------------------------------------------------- store events

void IapUtil::onInappCallback(int code, const std::string& json) {
    switch (code) {
        case PURCHASE_FAILED:
        case PURCHASE_ERROR:
            endPurchase(true);
            break;
        case PURCHASE_CANCELLED:
            // Only a purchase started since launch has anything to report.
            endPurchase(!productCode.empty() && !paymentId.empty());
            break;
        case PURCHASE_DONE:
        case PURCHASE_RESTORED: {
            const bool restore = code == PURCHASE_RESTORED;
            PurchaseReceipt receipt;
            if (PurchaseReceipt::fromStoreJson(json, &receipt)) {
                onBuyProduct(receipt.orderId, receipt.payload, receipt.signature, receipt.token,
                             receipt.productId, restore);
            } else if (!restore && purchaseInProgress && paymentMethod == PAY_STORE) {
                // An answer that cannot be read would leave the purchase waiting for ever.
                endPurchase(true);
            } else if (restore && isRestoring) {
                GameManager::getInstance()->hideProgress();
            }
            break;
        }
        case PURCHASE_PRICES:
            takePrices(json);
            break;
        default:
            break;
    }
}

void IapUtil::endPurchase(bool showFailure) {
    GameManager::getInstance()->hideProgress();
    purchaseInProgress = false;
    if (showFailure) showNotice(POPUP_PAYMENT_CANCEL);
}

void IapUtil::takePrices(const std::string& json) {
    rapidjson::Document prices;
    prices.Parse(json.c_str(), json.size());
    if (prices.HasParseError() || !prices.IsArray()) return;
    for (const rapidjson::Value& price : prices.GetArray()) {
        const std::string productId = JsonUtil::getStr(price, "productid", "");
        if (productId.empty()) continue;
        PaymentConfig::getPaymentInfo(PaymentConfig::keyFor(productId)).storePrice =
            JsonUtil::getStr(price, "price", "");
    }
}

// ------------------------------------------------------------------------------ store receipts

void IapUtil::onBuyProduct(const std::string& orderId, const std::string& payload,
                           const std::string& signature, const std::string& token,
                           const std::string& productId, bool restore) {
    PendingReceipts::Entry entry;
    entry.receipt.orderId = orderId;
    entry.receipt.payload = payload;
    entry.receipt.signature = signature;
    entry.receipt.token = token;
    entry.receipt.productId = productId;
    entry.restore = restore;
    const bool forRunning = answersRunningPurchase(entry.receipt, restore);
    entry.offerType = forRunning ? offerType : 0;
    const std::string identity = entry.receipt.identity();
    switch (ledger.stateOf(identity)) {
        case PurchaseLedger::State::New:
            sendReceipt(entry, forRunning);
            break;
        case PurchaseLedger::State::InFlight:
            // Already on its way: its answer finishes the running purchase.
            if (forRunning) ledger.adopt(identity, purchaseSerial);
            break;
        case PurchaseLedger::State::Granted:
            // The store repeated a purchase the server already granted: nothing new was bought.
            if (forRunning && !restore) endPurchase(true);
            break;
    }
}

// A receipt answers the running purchase when a store purchase of that product, or a restore, is
// waiting for the store. Anything else is a receipt the store or a retry brings on its own.
bool IapUtil::answersRunningPurchase(const PurchaseReceipt& receipt, bool restore) const {
    if (restore) return isRestoring;
    if (!purchaseInProgress || paymentMethod != PAY_STORE) return false;
    return receipt.productId.empty() || receipt.productId == productCode;
}

void IapUtil::sendReceipt(const PendingReceipts::Entry& entry, bool forRunningPurchase) {
    const PurchaseReceipt& receipt = entry.receipt;
    GameManager::getInstance()->showProgress(false);
    // Kept before it goes: whatever becomes of the request, the receipt is not lost.
    pending.add(entry);

    // A receipt of its own names its own product; the running purchase's code is only its own.
    std::string code = forRunningPurchase ? productCode : receipt.productId;
    if (code.empty()) code = forRunningPurchase ? receipt.productId : productCode;

    BuyContext context;
    context.purchaseSerial = forRunningPurchase ? purchaseSerial : 0;
    context.method = PAY_STORE;
    context.restore = entry.restore;
    context.hasReceipt = true;
    context.receipt = receipt;
    ledger.markSent(receipt.identity(), {context.purchaseSerial, entry.restore});
    sendBuyRequest({{"deviceid", getUniqueIdentifier()},
                    {"playerid", GameCenterUtil::getInstance()->getPlayerId()},
                    {"product_code", code},
                    {"payment_id", receipt.orderId},
                    {"receipt", receipt.payload},
                    {"receiptCipheredPayload", receipt.signature},
                    {"usecoin", "0"},
                    {"signed_request", receipt.token},
                    {"offertype", std::to_string(entry.offerType)},
                    {"restore", entry.restore ? "1" : "0"}},
                   true, context);
}

void IapUtil::inappCheck() {
    // Copied: sending and answering change the list.
    const std::vector<PendingReceipts::Entry> kept = pending.entries();
    for (const PendingReceipts::Entry& entry : kept) {
        const std::string identity = entry.receipt.identity();
        switch (ledger.stateOf(identity)) {
            case PurchaseLedger::State::New:
                sendReceipt(entry, false);
                break;
            case PurchaseLedger::State::Granted:
                pending.remove(identity);
                break;
            case PurchaseLedger::State::InFlight:
                break;
        }
    }
}

void IapUtil::sendBuyRequest(const Params& params, bool offlineCapable, const BuyContext& context) {
    NetworkRequest* request = NetworkRequest::create(
        kBuyCommand,
        [context](bool ok, const rapidjson::Document& reply) {
            if (s_Instance) s_Instance->onBuyCallbackHandler(context, ok, reply);
        },
        offlineCapable);
    for (const auto& [key, value] : params) request->addParams(key, value);
    NetworkHandler::getInstance()->sendRequest(request);
}

// ------------------------------------------------------------------------------ server answer

bool IapUtil::belongsToRunning(const BuyContext& context) const {
    return context.purchaseSerial != 0 && context.purchaseSerial == purchaseSerial;
}

void IapUtil::onBuyCallbackHandler(const BuyContext& context, bool ok, const rapidjson::Value& reply) {
    const bool belongs = belongsToRunning(context);
    // A receipt answered on its own leaves a running purchase and its overlay alone.
    if (belongs || !purchaseInProgress) GameManager::getInstance()->hideProgress();
    if (belongs) purchaseInProgress = false;

    const PurchaseReply::Verdict verdict = PurchaseReply::judge(ok, reply, context.method, context.restore);
    if (context.hasReceipt)
        ledger.markAnswered(context.receipt.identity(), verdict == PurchaseReply::Verdict::Granted, nullptr);

    if (verdict == PurchaseReply::Verdict::NoAnswer) {
        // No connection: the receipt stays kept for the next sign-in or sync. The player who is
        // waiting hears that the purchase is not lost; a receipt sent again on its own stays quiet.
        if (belongs) showNotice(POPUP_PAYMENT_PENDING);
        return;
    }
    // The server has answered this receipt: it is not sent again.
    if (context.hasReceipt) pending.remove(context.receipt.identity());

    switch (verdict) {
        case PurchaseReply::Verdict::BalancesOnly:
            takeBalancesAndReload(reply);
            break;
        case PurchaseReply::Verdict::Refused:
            showNotice(POPUP_PAYMENT_CANCEL);
            break;
        case PurchaseReply::Verdict::Granted:
            grant(reply);
            finishGranted(context, belongs);
            break;
        default:
            break;
    }
}

// A refused gold or piece purchase: the server says what the player really holds.
void IapUtil::takeBalancesAndReload(const rapidjson::Value& reply) {
    UserInfo* user = UserInfo::getInstance();
    if (JsonUtil::findMember(reply, "coin")) {
        user->coin = JsonUtil::getInt(reply, "coin", 0, GameRanges::kCount);
        reloadPlayerState();
    }
    if (JsonUtil::findMember(reply, "piece")) {
        user->piece = JsonUtil::getInt(reply, "piece", 0, GameRanges::kCount);
        reloadPlayerState();
    }
}

// Through the game manager, which registers itself with the game clock for the same reloads.
void IapUtil::reloadPlayerState() {
    GameManager::getInstance();
    if (PlayerStateLoader* loader = TimerUtil::getPlayerStateLoader())
        loader->onLoadUserInfo(kReloadWithoutExtras);
}

void IapUtil::grant(const rapidjson::Value& reply) {
    UserInfo* user = UserInfo::getInstance();
    switch (PurchaseGrant::apply(reply, user)) {
        case PurchaseGrant::FollowUp::MergeReply:
            user->setUserInfo(reply);
            break;
        case PurchaseGrant::FollowUp::ReloadPlayerState:
            reloadPlayerState();
            break;
        case PurchaseGrant::FollowUp::None:
            break;
    }
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_userinfo");
}

// The caller's completion runs once, for its own purchase only.
void IapUtil::finishGranted(const BuyContext& context, bool belongs) {
    std::function<void()> done;
    if (belongs) done.swap(purchaseDone);
    if (context.method == PAY_STORE) {
        showNotice(POPUP_PAYMENT_SUCCESS, std::move(done));
    } else if (done) {
        done();
    }
}

void IapUtil::showNotice(int kind, std::function<void()> closeAction) {
    NoticePopup* notice = NoticePopup::create(static_cast<POPUP_TYPE>(kind), "", nullptr);
    if (!notice) {
        if (closeAction) closeAction();
        return;
    }
    notice->closeAction = closeAction;
    GameManager::getInstance()->showPopup(notice, true);
    // No screen to show it on: the caller's completion must still run.
    if (!notice->getParent() && closeAction) closeAction();
}

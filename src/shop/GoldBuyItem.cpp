/*
 * Builds one gold pack card and passes its clicks to ShopPurchase. initWithParams lays out the
 * pictures, the amount and one or two price buttons; a click takes the product key from the
 * button's user object and starts a payment in pieces or money. The completion given to that
 * payment calls onBuyCallbackHandler, which runs purchaseDone if it has been set.
 */
#include "shop/GoldBuyItem.h"

#include <new>

#include "core/PaymentInfo.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/ShopButton.h"
#include "shop/ShopPictures.h"
#include "shop/ShopPurchase.h"

namespace {
const int kCaptionSize = 24;
const int kCaptionLeft = 20;
const float kIconFromLeft = 20;
const float kPieceIconY = 2;
}  // namespace

GoldBuyItem* GoldBuyItem::create(PaymentInfo* product) {
    auto* card = new (std::nothrow) GoldBuyItem();
    // Stops at the first failure: no allocation, a failed init, or a card that cannot be filled.
    return loom::finishCreate(card, card && card->init() && card->initWithParams(product));
}

GoldBuyItem::~GoldBuyItem() {
    // A button kept alive elsewhere must not call into a card that has gone.
    if (pieceButton) pieceButton->onClick = nullptr;
    if (priceButton) priceButton->onClick = nullptr;
}

bool GoldBuyItem::initWithParams(PaymentInfo* given) {
    if (!given) return false;
    // The card shows the values of the entry returned here, not those of the argument.
    const PaymentInfo& product = ShopPurchase::catalogueEntry(*given);
    addPicture("images/popup/shop/cbg_golditem.png", 0, 0);
    addAmount(product.amount);
    addPicture(ShopPictures::goldPicture(product.amount), 0, kGoldY);
    addPicture(ShopPictures::goldTag(product.productKey), kTagX, kTagY);
    return addButtons(product);
}

void GoldBuyItem::addPicture(const std::string& path, int x, int y) {
    // An empty path or a missing picture is left out without failing the card, while a button that
    // cannot be made does fail it.
    if (path.empty()) return;
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setPosition(static_cast<float>(x), static_cast<float>(y));
    addChild(picture);
}

void GoldBuyItem::addAmount(int amount) {
    TextBox* box = TextBox::create(100, 35, "popup_txt_001", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!box) return;
    box->setText(StringUtil::getItoS(amount));
    box->addIcon(ImageManager::getSprite("images/common/icon/icon_coin.png"), 5, true);
    box->setPosition(0, static_cast<float>(kAmountY));
    addChild(box);
}

bool GoldBuyItem::addButtons(const PaymentInfo& product) {
    ShopButton::Look money;
    money.icon = "images/common/icon/icon_dollar.png";
    money.iconX = kIconFromLeft;
    money.fontSize = kCaptionSize;
    money.leftMargin = kCaptionLeft;
    const std::string price = ShopButton::usdText(product.priceUsd);

    // The money button sits alone at -83; with a piece price of 1 or more it moves to -101, under
    // the piece button at -57.
    int moneyY = kMoneyAloneY;
    money.picture = "images/common/btn/br_s2.png";
    if (product.piecePrice >= 1) {
        ShopButton::Look pieces = money;
        pieces.picture = "images/common/btn/bg_s.png";
        pieces.icon = "images/common/icon/icon_puzzle_s.png";
        pieces.iconY = kPieceIconY;
        // Judged once, when the card is built; 30 pieces for a price of 30 are enough.
        const bool affordable = UserInfo::getInstance()->piece >= product.piecePrice;
        pieceButton = ShopButton::create(pieces, StringUtil::getItoS(product.piecePrice), product.productKey,
                                         affordable);
        if (!pieceButton) return false;
        pieceButton->setName("piece_button");
        pieceButton->setPosition(0, static_cast<float>(kPieceY));
        // Captures a bare this, so the button holds no reference to the card; the destructor
        // clears the handler.
        pieceButton->onClick = [this](loom::Ref* key) { onPieceBuyHandler(key); };
        addChild(pieceButton.get());
        money.picture = "images/common/btn/br_s.png";
        moneyY = kMoneyUnderPiecesY;
    }
    priceButton = ShopButton::create(money, price, product.productKey, true);
    if (!priceButton) return false;
    priceButton->setName("price_button");
    priceButton->setPosition(0, static_cast<float>(moneyY));
    priceButton->onClick = [this](loom::Ref* key) { onPriceBuyHandler(key); };
    addChild(priceButton.get());
    return true;
}

std::function<void()> GoldBuyItem::completion() {
    // The reference keeps the card alive until the payment drops the completion, however long that
    // takes.
    loom::RefPtr<GoldBuyItem> self(this);
    return [self] { self->onBuyCallbackHandler(); };
}

void GoldBuyItem::onPieceBuyHandler(loom::Ref* userObject) {
    if (!ShopPurchase::mayBuyFrom(this)) return;
    ShopPurchase::payWithPieces(ShopButton::productKeyOf(userObject), completion());
}

void GoldBuyItem::onPriceBuyHandler(loom::Ref* userObject) {
    if (!ShopPurchase::mayBuyFrom(this)) return;
    ShopPurchase::payWithMoney(ShopButton::productKeyOf(userObject), completion());
}

void GoldBuyItem::onBuyCallbackHandler() {
    if (!purchaseDone) return;
    // purchaseDone may take the card off the screen.
    loom::RefPtr<GoldBuyItem> keep(this);
    // Called through a copy, so the running function stays whole even if purchaseDone is
    // reassigned meanwhile.
    auto done = purchaseDone;
    done();
}

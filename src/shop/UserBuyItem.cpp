/*
 * Builds one product card and carries its clicks on to payment. The card is sized first, then
 * filled by product category, then given its buttons, which are enabled or not from the player's
 * values at that moment. A press goes to ShopPurchase or to the ad service with a callback that
 * holds a reference to the card. Both ways back end in onBuyCallbackHandler, which runs
 * purchaseDone.
 */
#include "shop/UserBuyItem.h"

#include <new>

#include "core/AdsUtil.h"
#include "core/PaymentInfo.h"
#include "core/ProductCategory.h"
#include "core/UserInfo.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/ShopButton.h"
#include "shop/ShopPictures.h"
#include "shop/ShopPurchase.h"
#include "shop/WandShopRules.h"
#include "stage/OverlayArt.h"

namespace {
const int kPriceCaptionSize = 24;
const int kPriceCaptionLeft = 25;
const int kWatchCaptionSize = 20;
const int kWatchCaptionLeft = 35;
const float kIconFromLeft = 25;
const char* const kWandPicture = "images/common/item/item_wand.png";

// Copies the three values the rules need, so that WandShopRules can decide without reading
// UserInfo itself.
WandShopRules::WandFacts playerFacts() {
    const UserInfo* user = UserInfo::getInstance();
    WandShopRules::WandFacts facts;
    facts.brush = user->brush;
    facts.brushMax = user->brushMax;
    facts.membershipType = user->membershipType;
    return facts;
}
}  // namespace

UserBuyItem* UserBuyItem::create(int layout, PaymentInfo* product) {
    auto* card = new (std::nothrow) UserBuyItem();
    // The nothrow new gives null when memory runs out, so the card is tested before either init,
    // and the content is built only on a node whose init succeeded.
    return loom::finishCreate(card, card && card->init() && card->initWithParams(layout, product));
}

// The handlers set in addButtons capture a bare this, and the card's own references to the buttons
// need not be the last ones.
UserBuyItem::~UserBuyItem() {
    // A button kept alive elsewhere must not call into a card that has gone.
    for (SpriteButton* button : {goldButton.get(), moneyButton.get(), watchButton.get()})
        if (button) button->onClick = nullptr;
}

bool UserBuyItem::initWithParams(int layout, PaymentInfo* product) {
    // A missing product fails the whole card, while a missing background picture further down only
    // leaves the card without one.
    if (!product) return false;
    cardLayout = layout;
    const WandShopRules::CardSize size = WandShopRules::cardSize(layout);
    loom::Node* background =
        OverlayArt::stretchedFace("images/common/cbg/cbg1.png", loom::Rect(20, 20, 60, 60), size.width, size.height);
    if (background) {
        background->setPosition(0, 0);
        addChild(background);
    }
    // Has to come before createItemContent, because addButton works out the height of the buttons
    // from getContentSize.
    setContentSize(loom::Size2(static_cast<float>(size.width), static_cast<float>(size.height)));
    createItemContent(product);
    return true;
}

void UserBuyItem::createItemContent(PaymentInfo* given) {
    if (!given) return;
    // This refers either to the catalogue's entry or to the given product, and is used only during
    // this call. The click handlers go by the key instead, so the card keeps no pointer to a
    // product.
    const PaymentInfo& product = ShopPurchase::catalogueEntry(*given);
    switch (product.category) {
        case PRODUCT_WAND:
            addWandContent(product);
            break;
        case PRODUCT_WAND_MAX:
            addWandMaxContent();
            break;
        case PRODUCT_PIECE:
            addPieceContent(product);
            break;
        // A product of another category gets no title or picture but still receives the buttons
        // its prices call for.
        default:
            break;
    }
    addButtons(product);
}

// ----------------------------------------------------------------------------------- content

void UserBuyItem::addTitle(const std::string& text) {
    TextBox* title = TextBox::create(200, 35, "popup_txt_001", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!title) return;
    title->setText(text);
    title->setPosition(0, static_cast<float>(kTitleY));
    addChild(title);
}

void UserBuyItem::addCount(const std::string& text) {
    TextBox* count = TextBox::create(100, 30, "popup_txt_002", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!count) return;
    count->setText(text);
    count->setPosition(static_cast<float>(kCountX), static_cast<float>(kCountY));
    addChild(count);
}

void UserBuyItem::addPicture(const std::string& path, int x, int y, float scale) {
    // An empty path is how ShopPictures says there is no picture, as for a pack of more than 400
    // pieces; the card then shows the rest of its content.
    if (path.empty()) return;
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setScale(scale);
    picture->setPosition(static_cast<float>(x), static_cast<float>(y));
    addChild(picture);
}

void UserBuyItem::addWandContent(const PaymentInfo& product) {
    const LanguageManager* texts = LanguageManager::getInstace();
    // An amount of 1 reads "+1" in the title and "X 1" beside the wand; from 2 on the card shows
    // the full set texts without a number. WandShopRules::priceEnabled splits single wands from
    // the full set at the same amount, so the two limits belong together.
    if (product.amount < 2) {
        addTitle("+" + StringUtil::getItoS(product.amount) + " " + texts->getText("shop_title_wand"));
        addCount("X " + StringUtil::getItoS(product.amount));
    } else {
        addTitle(texts->getText("common_txt_fullsetwand"));
        addCount(texts->getText("common_txt_shopfull"));
    }
    addPicture(kWandPicture, kWandX, kWandY);
}

void UserBuyItem::addWandMaxContent() {
    addTitle(LanguageManager::getInstace()->getText("shop_title_max_wand"));
    // The row shows the wand maximum the player has now, not a figure from the product, which is
    // why this method takes none.
    const WandShopRules::WandRow row = WandShopRules::wandRow(UserInfo::getInstance()->brushMax);
    for (int x : row.xs) addPicture(kWandPicture, x, kWandY, kRowWandScale);
    if (row.package) {
        // The wand the purchase adds, wrapped.
        addPicture(kWandPicture, WandShopRules::kPackageX, kWandY, kRowWandScale);
        addPicture("images/popup/shop/package.png", WandShopRules::kPackageX, kWandY);
    } else {
        addPicture("images/popup/shop/icon_max.png", WandShopRules::kMaxPictureX, WandShopRules::kMaxPictureY);
    }
}

void UserBuyItem::addPieceContent(const PaymentInfo& product) {
    addTitle(StringUtil::getItoS(product.amount) + " " + LanguageManager::getInstace()->getText("shop_title_piece"));
    addPicture(ShopPictures::piecePicture(product.amount), 0, 0);
}

// ----------------------------------------------------------------------------------- buttons

SpriteButton* UserBuyItem::addButton(const std::string& picture, const std::string& icon, const std::string& caption,
                                     int fontSize, int leftMargin, int x, bool enabled, const std::string& productKey) {
    ShopButton::Look look;
    look.picture = picture;
    look.icon = icon;
    look.iconX = kIconFromLeft;
    look.fontSize = fontSize;
    look.leftMargin = leftMargin;
    SpriteButton* button = ShopButton::create(look, caption, productKey, enabled);
    // The card goes on without a button that could not be built; addButtons tests for null before
    // it sets a name and handler.
    if (!button) return nullptr;
    button->setPosition(static_cast<float>(x),
                        static_cast<float>(WandShopRules::buttonY(static_cast<int>(getContentSize().height))));
    addChild(button);
    return button;
}

void UserBuyItem::addButtons(const PaymentInfo& product) {
    // The set settles which buttons exist and where they stand, the facts whether they can be
    // pressed. A button that is not allowed at the moment is therefore shown disabled rather than
    // left out.
    const WandShopRules::ButtonSet set = WandShopRules::buttonsFor(product);
    const WandShopRules::WandFacts facts = playerFacts();
    if (set.gold) {
        // The price in the caption is only for display. The click hands back the product key, and
        // ShopPurchase reads the price from the catalogue again.
        goldButton = addButton("images/common/btn/bb_s.png", "images/common/icon/icon_coin.png",
                               StringUtil::getItoS(product.goldPrice), kPriceCaptionSize, kPriceCaptionLeft, set.goldX,
                               WandShopRules::priceEnabled(product, false, facts), product.productKey);
        if (goldButton) {
            goldButton->setName("gold_button");
            goldButton->onClick = [this](loom::Ref* key) { onGoldBuyHandler(key); };
        }
    }
    if (set.money) {
        moneyButton = addButton("images/common/btn/br_s.png", "images/common/icon/icon_dollar.png",
                                ShopButton::usdText(product.priceUsd), kPriceCaptionSize, kPriceCaptionLeft, set.moneyX,
                                WandShopRules::priceEnabled(product, true, facts), product.productKey);
        if (moneyButton) {
            moneyButton->setName("money_button");
            moneyButton->onClick = [this](loom::Ref* key) { onPriceBuyHandler(key); };
        }
    }
    if (set.watch) {
        // The order of the two tests matters: with 5 of 5 wands the first is false and isReady is
        // not called at all.
        const bool adReady =
            WandShopRules::watchNeedsAd(facts) && AdsUtil::getInstance()->isReady(AdsUtil::kRewardedVideo);
        watchButton = addButton("images/common/btn/bp_s.png", "images/common/icon/icon_play.png",
                                LanguageManager::getInstace()->getText("common_button_watch"), kWatchCaptionSize,
                                kWatchCaptionLeft, set.watchX, WandShopRules::watchEnabled(facts, adReady),
                                product.productKey);
        if (watchButton) {
            watchButton->setName("watch_button");
            // ShopButton::create returns a repeatable button; the price buttons stay that way,
            // this one does not.
            watchButton->setRepeatable(false);
            watchButton->onClick = [this](loom::Ref* key) { onWatchAdHandler(key); };
        }
    }
}

// ----------------------------------------------------------------------------------- buying

std::function<void()> UserBuyItem::completion() {
    // The lambda owns a counted reference, so the card outlives its popup if the answer comes
    // late, and is let go when the callback itself is destroyed.
    loom::RefPtr<UserBuyItem> self(this);
    return [self] { self->onBuyCallbackHandler(); };
}

void UserBuyItem::onGoldBuyHandler(loom::Ref* userObject) {
    if (!ShopPurchase::mayBuyFrom(this)) return;
    // The outcome is not needed: if the click was ignored or the gold shop opened, completion is
    // never handed on and this card stays as it was.
    ShopPurchase::payWithGold(ShopButton::productKeyOf(userObject), completion());
}

void UserBuyItem::onPriceBuyHandler(loom::Ref* userObject) {
    if (!ShopPurchase::mayBuyFrom(this)) return;
    ShopPurchase::payWithMoney(ShopButton::productKeyOf(userObject), completion());
}

void UserBuyItem::onWatchAdHandler(loom::Ref*) {
    if (!ShopPurchase::mayBuyFrom(this)) return;
    AdsUtil* ads = AdsUtil::getInstance();
    // One video at a time: a second one would take over the first one's reward.
    if (ads->isPlaying() || !ads->isReady(AdsUtil::kRewardedVideo)) return;
    // The video may end after the shop has gone; the wand it earned is still the player's.
    loom::RefPtr<UserBuyItem> self(this);
    // The handler's own reference ends on return; the copy captured here is what keeps the card
    // until the video reports back.
    ads->showVideo(AdsUtil::kRewardedVideo, [self](bool rewarded) { self->onWatchCallback(rewarded); });
}

void UserBuyItem::onWatchCallback(bool rewarded) {
    if (!rewarded) return;
    UserInfo* user = UserInfo::getInstance();
    // The count is read when the video ends, not when it started, so wands used or won meanwhile
    // are kept: 2 held now become 3. Only this route adds the wand in the card itself; after a
    // paid purchase the card just runs purchaseDone.
    user->setUserBrush(user->brush + 1);
    onBuyCallbackHandler();
}

void UserBuyItem::onBuyCallbackHandler() {
    // A card whose owner has set no callback simply does nothing more.
    if (!purchaseDone) return;
    // purchaseDone closes the shop, which may drop the card while this method is still running.
    // The reference keeps the card until the end, and the copy keeps the function alive even if
    // the member is cleared during the call.
    loom::RefPtr<UserBuyItem> keep(this);
    auto done = purchaseDone;
    done();
}

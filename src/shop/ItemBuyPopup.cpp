/*
 * Offers two packs of one item kind for gold and keeps a label of the player's gold up to date.
 * Creation looks up the packs, builds a card for each of the first two, then adds the gold bar,
 * picture and close button, and subscribes to the gold event. A price button passes its product
 * key to onGoldBuyHandler, which hands the payment to ShopPurchase. The success callback returns
 * through a shared PopupLink, marks the result confirmed and closes the popup.
 */
#include "shop/ItemBuyPopup.h"

#include <new>
#include <vector>

#include "core/PaymentConfig.h"
#include "core/PaymentInfo.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/PopupLink.h"
#include "shop/ShopButton.h"
#include "shop/ShopPictures.h"
#include "shop/ShopPurchase.h"
#include "stage/OverlayArt.h"

namespace {
const int kPackCount = 2;
// Cards are 156 wide and placed 164 apart, which leaves a gap of 8 between them.
const int kFirstCardX = -39;
const int kSecondCardX = 125;
const int kCardY = 18;
const int kCloseSpareSide = 60;
const float kItemScale = 0.8f;
}  // namespace

ItemBuyPopup* ItemBuyPopup::create(int kind) {
    auto* popup = new (std::nothrow) ItemBuyPopup();
    return loom::finishCreate(popup, popup && popup->initWithParams(kind));
}

// The listener and the buttons call back through a bare this, and other owners may still hold
// them, so their handlers are removed here. Purchase callbacks go through the link, which is cut
// for the same reason. A failed creation can leave the link or the listener unset, hence the
// checks.
ItemBuyPopup::~ItemBuyPopup() {
    if (link) link->cut();
    if (goldListener) goldListener->onEvent = nullptr;
    OverlayArt::silenceButtons(getContent());
}

bool ItemBuyPopup::initWithParams(int kind) {
    if (!BasePopup::init(0, false, TWEEN_DROP, kDimOpacity, false)) return false;
    itemKind = kind;
    link = PopupLink::create(this);
    setContentSize(static_cast<float>(kWidth), static_cast<float>(kHeight));
    addFrameAndTitle();

    std::vector<PaymentInfo> packs = PaymentConfig::getPaymentList(PRODUCT_ITEM, kind, ProductKey::TYPE_SHOP);
    // Both packs are indexed below, so a shorter list fails the whole creation instead of being
    // read past its end. Of a longer list, the first two entries are shown.
    if (static_cast<int>(packs.size()) < kPackCount) return false;
    if (loom::Node* first = createItem(&packs[0])) addContent(first, kFirstCardX, kCardY, 0);
    if (loom::Node* second = createItem(&packs[1])) addContent(second, kSecondCardX, kCardY, 0);

    addGoldBar();
    OverlayArt::addPicture(this, "images/common/avatar/intro.png", -204, -40, 212, 356);
    addCloseButton();
    listenForGold();
    return true;
}

void ItemBuyPopup::addFrameAndTitle() {
    OverlayArt::addPicture(this, "images/common/frame/frame_m.png", 47, 3, 456, 435);
    OverlayArt::addPlainText(this, 320, 50, "popup_title_001", 36, TEXT_CENTER,
                             LanguageManager::getInstace()->getItemText(itemKind), 44, 149);
}

void ItemBuyPopup::addGoldBar() {
    OverlayArt::addPanel(this, "images/popup/puzzle/cbg_current.png", loom::Rect(20, 10, 322, 28), 321, 46, 44, -126);
    TextBox* caption = TextBox::create(158, 55, "popup_txt_007", 28, TEXT_MIDDLE_LEFT, TEXT_OVERFLOW_SHRINK);
    if (caption) {
        caption->setCode("popup_txt_current_gold");
        addContent(caption, -30, -126, 0);
    }
    goldLabel = TextBox::create(130, 55, "popup_txt_009", 24, TEXT_MIDDLE_RIGHT, TEXT_OVERFLOW_SHRINK);
    if (goldLabel) {
        goldLabel->addIcon(ImageManager::getSprite("images/common/icon/icon_coin.png"), 15, true);
        addContent(goldLabel.get(), 124, -126, 0);
        // The event reports later changes, so the amount held at opening has to be written here.
        onBuyGoldUpdate();
    }
}

void ItemBuyPopup::addCloseButton() {
    OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x.png", kCloseSpareSide, kCloseSpareSide),
                          262, 210, [this] { onClose(); });
}

void ItemBuyPopup::listenForGold() {
    goldListener = loom::CustomListener::create("update_userinfo", [this](loom::CustomEvent*) { onBuyGoldUpdate(); });
    loom::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(goldListener.get(), this);
}

loom::Node* ItemBuyPopup::createItem(PaymentInfo* given) {
    if (!given) return nullptr;
    // Amount, price, picture and key all come from this one entry, so the card shows the same
    // product that its button buys.
    const PaymentInfo& product = ShopPurchase::catalogueEntry(*given);
    loom::Node* card = loom::Node::create();
    if (!card) return nullptr;

    loom::Node* background =
        OverlayArt::stretchedFace("images/common/cbg/cbg1.png", loom::Rect(20, 20, 60, 60), 156, 206);
    if (background) card->addChild(background);

    const std::string picturePath = ShopPictures::itemPicture(product.itemId);
    // Without a path or a picture the card is still built, and its count and price button work as
    // usual.
    if (loom::Sprite* picture = picturePath.empty() ? nullptr : ImageManager::getSprite(picturePath)) {
        picture->setScale(kItemScale);
        picture->setPosition(-10, 20);
        card->addChild(picture);
    }

    if (TextBox* count = TextBox::create(55, 40, "popup_txt_002", 30, TEXT_CENTER, TEXT_OVERFLOW_SHRINK)) {
        count->setText("X " + StringUtil::getItoS(product.amount));
        count->setPosition(34, -15);
        card->addChild(count);
    }

    ShopButton::Look look;
    look.picture = "images/common/btn/bb_s.png";
    look.icon = "images/common/icon/icon_coin.png";
    look.iconX = 25;
    look.fontSize = 24;
    look.leftMargin = 25;
    // The product key travels as the button's user object and comes back as the argument of
    // onClick, so one handler serves both cards.
    if (SpriteButton* price = ShopButton::create(look, StringUtil::getItoS(product.goldPrice), product.productKey, true)) {
        price->setName("price_button");
        price->setPosition(-2, -74);
        price->onClick = [this](loom::Ref* key) { onGoldBuyHandler(key); };
        card->addChild(price);
    }
    return card;
}

void ItemBuyPopup::onBuyGoldUpdate() {
    if (goldLabel) goldLabel->setText(StringUtil::getStringToPrice(UserInfo::getInstance()->coin));
}

void ItemBuyPopup::onGoldBuyHandler(loom::Ref* userObject) {
    // A tap while the popup is closing would otherwise start another purchase. The payment
    // callback holds the link, not this, so it may arrive after the popup has gone and then does
    // nothing.
    if (isClosing()) return;
    loom::RefPtr<PopupLink> shop = link;
    ShopPurchase::payWithGold(ShopButton::productKeyOf(userObject), [shop] {
        if (auto* open = static_cast<ItemBuyPopup*>(shop ? shop->openPopup() : nullptr)) open->onBuyCallbackHandler();
    });
}

void ItemBuyPopup::onBuyCallbackHandler() {
    // Must be set before onClose: the close button calls onClose too, and this flag is what tells
    // a purchase from a plain close.
    result.confirmed = true;
    onClose();
}

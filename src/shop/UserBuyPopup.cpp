/*
 * Builds the wand shop or the piece shop from the catalogue and closes it once a card reports
 * success. The link is made before the cards, because createShop copies it into every card's
 * purchaseDone. Cards reach the popup only through that link, which the destructor cuts.
 */
#include "shop/UserBuyPopup.h"

#include <new>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "shop/PopupLink.h"
#include "shop/UserBuyItem.h"
#include "shop/WandShopRules.h"
#include "stage/OverlayArt.h"

namespace {
const int kCloseSpareSide = 60;
}  // namespace

UserBuyPopup* UserBuyPopup::create(POPUP_TYPE type) {
    auto* popup = new (std::nothrow) UserBuyPopup();
    return loom::finishCreate(popup, popup && popup->initWithParams(type));
}

UserBuyPopup* UserBuyPopup::open(POPUP_TYPE type, std::function<void(Result)> onClosed) {
    UserBuyPopup* shop = create(type);
    if (!shop) return nullptr;
    // Stored before showPopup, so that the callback is in place by the time the shop is on screen.
    shop->closeCallback = std::move(onClosed);
    GameManager::getInstance()->showPopup(shop, false);
    return shop;
}

UserBuyPopup::~UserBuyPopup() {
    // A card held by a running purchase or video can still run purchaseDone after the popup has
    // gone. The link is null if BasePopup::init failed.
    if (link) link->cut();
    OverlayArt::silenceButtons(getContent());
}

bool UserBuyPopup::initWithParams(POPUP_TYPE type) {
    if (!BasePopup::init(kContentOffset, true, TWEEN_DROP, kDimOpacity, false)) return false;
    popupType = type;
    link = PopupLink::create(this);
    if (loom::Sprite* frame = OverlayArt::addPicture(this, "images/common/frame/frame_big.png", 0, 0))
        setContentSize(frame->getContentSize());
    OverlayArt::addPicture(this, "images/common/cbg/cbg_title.png", 0, kTitleBarY);
    // Any other kind gets the frame and the close button but no title text or cards.
    if (type == POPUP_BUY_PUZZLE)
        createBuyPuzzle();
    else if (type == POPUP_BUY_WAND)
        createBuyWand();
    addCloseButton();
    return true;
}

void UserBuyPopup::createBuyWand() {
    createShop("item_txt_wand", PRODUCT_WAND, WandShopRules::wandShopSlots());
}

void UserBuyPopup::createBuyPuzzle() {
    createShop("popup_title_puzzle_piece", PRODUCT_PIECE, WandShopRules::pieceShopSlots());
}

template <class Slots>
void UserBuyPopup::createShop(const std::string& titleKey, int category, const Slots& slots) {
    OverlayArt::addKeyText(this, 320, 55, "popup_title_001", 40, titleKey, kTitleX, kTitleY);
    // The cards are given pointers into this local list, which ends with the method; that works
    // because a card reads its product only while it is created.
    std::vector<PaymentInfo> products = PaymentConfig::getPaymentList(category, 0, ProductKey::TYPE_SHOP);
    loom::RefPtr<PopupLink> shop = link;
    // The shorter list sets the end: five products on four slots show the first four, and two
    // products leave two slots empty. A card that fails leaves its slot empty too, without moving
    // the later ones.
    for (std::size_t i = 0; i < products.size() && i < slots.size(); ++i) {
        UserBuyItem* card = UserBuyItem::create(slots[i].layout, &products[i]);
        if (!card) continue;
        card->purchaseDone = [shop] {
            if (auto* open = static_cast<UserBuyPopup*>(shop ? shop->openPopup() : nullptr)) open->onBuyCallback();
        };
        addContent(card, slots[i].x, slots[i].y, 0);
    }
}

void UserBuyPopup::addCloseButton() {
    OverlayArt::addButton(this, OverlayArt::pictureFace("images/common/btn/btn_x.png", kCloseSpareSide, kCloseSpareSide),
                          kCloseX, kCloseY, [this] { onClose(); });
}

void UserBuyPopup::onBuyCallback() {
    onClose();
}

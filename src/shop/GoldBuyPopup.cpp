/*
 * Shows a panel of gold cards and animates it between a collapsed and an expanded size.
 * GoldShopLayout does the arithmetic; the code here applies its results to the nodes.
 * onChangeResize rebuilds the cards and the settled layout at the end of init, after a screen
 * change and when a resize finishes. A tap on the more button flips expanded, empties the card
 * layer and schedules onUpdateResize, which moves the panel until the layout says it has settled.
 * Purchases report back through a shared PopupLink, which the destructor cuts.
 */
#include "shop/GoldBuyPopup.h"

#include <new>
#include <vector>

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/PaymentConfig.h"
#include "core/ProductCategory.h"
#include "core/ProductKey.h"
#include "engine/core/Director.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "shop/GoldBuyItem.h"
#include "shop/GoldShopLayout.h"
#include "shop/PopupLink.h"
#include "shop/ShopButton.h"
#include "stage/OverlayArt.h"

namespace {
const char* const kMoreCaption = "%s >";
// Buttons keep a tappable area when their picture is missing.
const int kCloseSpareSide = 60;
const int kMoreSpareWidth = 77;
const int kMoreSpareHeight = 190;

int wholePoints(float value) {
    return static_cast<int>(value);
}
}  // namespace

GoldBuyPopup* GoldBuyPopup::create() {
    auto* popup = new (std::nothrow) GoldBuyPopup();
    return loom::finishCreate(popup, popup && popup->init());
}

GoldBuyPopup* GoldBuyPopup::open() {
    GoldBuyPopup* shop = create();
    if (shop) GameManager::getInstance()->showPopup(shop, false);
    return shop;
}

// Card callbacks hold the link and can outlive the popup, so it is cut here. The two button
// handlers capture a bare this and are cleared in case something else still holds a button. The
// null checks are needed because init can fail before these members are set.
GoldBuyPopup::~GoldBuyPopup() {
    if (link) link->cut();
    if (moreButton) moreButton->onClick = nullptr;
    if (closeButton) closeButton->onClick = nullptr;
}

bool GoldBuyPopup::init() {
    if (!BasePopup::init(0, false, TWEEN_NONE, kDimOpacity, false)) return false;
    link = PopupLink::create(this);
    buildPanel();
    buildTitleBar();
    itemLayer = loom::Node::create();
    itemLayer->setCascadeOpacityEnabled(true);
    itemLayer->setCascadeColorEnabled(true);
    addContent(itemLayer.get(), 0, 0, 0);
    buildButtons();
    onChangeResize();
    return true;
}

void GoldBuyPopup::buildPanel() {
    // With expanded false the other two arguments are not read, so the panel starts at 660 x 325
    // on every screen.
    const GoldShopLayout::PanelSize size = GoldShopLayout::panelSize(false, false, 0);
    background = OverlayArt::stretchedFace("images/popup/shop/cbg_gold.png", loom::Rect(20, 20, 60, 60),
                                           size.width, size.height);
    addContent(background.get(), 0, 0, 0);
}

void GoldBuyPopup::buildTitleBar() {
    titleBar = OverlayArt::pictureFace("images/common/cbg/cbg_title.png", 0, 0);
    addContent(titleBar.get(), 0, kTitleBarY, 0);
    TextBox* title = TextBox::create(265, 55, "popup_title_001", 40, TEXT_CENTER, TEXT_OVERFLOW_SHRINK);
    if (!title) return;
    title->setCode("common_txt_gold");
    const loom::Size2& bar = titleBar->getContentSize();
    title->setPosition(bar.width / 2, bar.height / 2);
    titleBar->addChild(title);
}

void GoldBuyPopup::buildButtons() {
    closeButton = SpriteButton::create(
        OverlayArt::pictureFace("images/common/btn/btn_x.png", kCloseSpareSide, kCloseSpareSide), true);
    if (closeButton) {
        closeButton->onClick = [this](loom::Ref*) { onClose(); };
        addContent(closeButton.get(), 0, 0, 0);
    }
    avatar = ImageManager::getSprite("images/common/avatar/happy.png");
    if (avatar) {
        CommonUtil::scaleImage(avatar.get(), 165, 342);
        addContent(avatar.get(), kAvatarX, kAvatarY, 0);
    }
    moreButton = SpriteButton::create(
        OverlayArt::pictureFace("images/common/btn/blue_b.png", kMoreSpareWidth, kMoreSpareHeight), true);
    if (moreButton) {
        // The caption starts empty; onChangeResize writes the translated more or less text into
        // it.
        moreButton->setTextBox("popup_txt_003", 28, "", 2, 0, 2);
        moreButton->onClick = [this](loom::Ref*) { onChangeExpand(); };
        addContent(moreButton.get(), 0, 0, 0);
    }
    placeCorners();
}

bool GoldBuyPopup::landscape() {
    return GameConfig::getInstance()->isLandscape();
}

void GoldBuyPopup::placeCorners() {
    const GameConfig* config = GameConfig::getInstance();
    if (closeButton) {
        const loom::Size2& size = closeButton->getContentSize();
        closeButton->setPosition(GoldShopLayout::topRightCorner(config->contentWidth, config->contentHeight,
                                                                wholePoints(size.width), wholePoints(size.height)));
    }
    if (moreButton) {
        const loom::Size2& size = moreButton->getContentSize();
        moreButton->setPosition(GoldShopLayout::bottomRightCorner(
            config->contentWidth, config->contentHeight, wholePoints(size.width), wholePoints(size.height)));
    }
}

// ------------------------------------------------------------------------------------ layout

void GoldBuyPopup::updateResize() {
    BasePopup::updateResize();
    onChangeResize();
}

void GoldBuyPopup::onChangeResize() {
    // Old cards go first, or each relayout would stack another set on top. setPanelSize must come
    // before addCards, which reads the width back from the background to scale an expanded
    // landscape row.
    if (itemLayer) itemLayer->removeAllChildrenWithCleanup(true);
    if (moreButton) {
        const char* key = expanded ? "common_button_less" : "common_button_more";
        ShopButton::setCaption(moreButton.get(),
                               StringUtil::fillPlaceholder(kMoreCaption, LanguageManager::getInstace()->getText(key)));
    }
    const GoldShopLayout::PanelSize size =
        GoldShopLayout::panelSize(expanded, landscape(), GameConfig::getInstance()->contentWidth);
    setPanelSize(size.width, size.height);
    addCards();
    placeCorners();
}

void GoldBuyPopup::addCards() {
    if (!itemLayer) return;
    std::vector<PaymentInfo> packs = PaymentConfig::getPaymentList(
        PRODUCT_GOLD, 0, expanded ? ProductKey::TYPE_SHOP : ProductKey::TYPE_TOPPANEL);
    const int panelWidth = background ? wholePoints(background->getContentSize().width) : 0;
    const int count = static_cast<int>(packs.size());
    // Each callback keeps a counted reference to the link instead of this, so a purchase that
    // completes after the popup has gone finds no popup and does nothing. The cast below holds
    // because init made the link from this object.
    loom::RefPtr<PopupLink> shop = link;
    for (int i = 0; i < count; ++i) {
        GoldBuyItem* card = GoldBuyItem::create(&packs[i]);
        if (!card) continue;
        const GoldShopLayout::CardPlace place = GoldShopLayout::cardPlace(expanded, landscape(), panelWidth, i, count);
        card->setScale(place.scale);
        card->setPosition(static_cast<float>(place.x), static_cast<float>(place.y));
        card->purchaseDone = [shop] {
            if (auto* open = static_cast<GoldBuyPopup*>(shop ? shop->openPopup() : nullptr)) open->onGlodBuyHandler();
        };
        itemLayer->addChild(card, 0);
    }
}

// Also runs during a resize, so the avatar and the title bar travel with the panel's edges. Only
// their y changes: a height of 605 puts them at -448 and 350.
void GoldBuyPopup::setPanelSize(int width, int height) {
    if (background) background->setContentSize(loom::Size2(static_cast<float>(width), static_cast<float>(height)));
    if (avatar) avatar->setPositionY(static_cast<float>(GoldShopLayout::avatarY(height)));
    if (titleBar) titleBar->setPositionY(static_cast<float>(GoldShopLayout::titleBarY(height)));
}

// ------------------------------------------------------------------------------------ resize

void GoldBuyPopup::onChangeExpand() {
    // A second start during a resize would take a half-way size as its starting point, hence this
    // check besides the disabled button. expanded flips before the resize begins: the frames work
    // from stored sizes, and onChangeResize reads the new value at the end.
    if (resizing || isClosing()) return;
    if (moreButton) moreButton->setEnabled(false);
    const bool wasExpanded = expanded;
    expanded = !expanded;
    if (wasExpanded)
        onChangeTopGold();
    else
        onChangeAllGold();
}

void GoldBuyPopup::onChangeAllGold() {
    startResize(GoldShopLayout::resizeTarget(true, landscape(), GameConfig::getInstance()->contentWidth));
}

void GoldBuyPopup::onChangeTopGold() {
    startResize(GoldShopLayout::resizeTarget(false, landscape(), GameConfig::getInstance()->contentWidth));
}

void GoldBuyPopup::startResize(int target) {
    // The panel resizes empty; the cards come back when it has its new size.
    if (itemLayer) itemLayer->removeAllChildrenWithCleanup(true);
    duration = GoldShopLayout::kResizeSeconds;
    elapsed = 0;
    sizeOffset = 0;
    resizeLandscape = landscape();
    const loom::Size2 current = background ? background->getContentSize() : loom::Size2();
    startSize = wholePoints(resizeLandscape ? current.width : current.height);
    // Negative when the panel shrinks. In portrait, expanding gives 605 - 325 = 280 and collapsing
    // gives -280.
    sizeDelta = target - startSize;
    resizing = true;
    const float interval = static_cast<float>(loom::Director::getInstance()->getAnimationInterval());
    schedule([this](float dt) { onUpdateResize(dt); }, interval, kResizeKey);
}

void GoldBuyPopup::onUpdateResize(float dt) {
    // elapsed is used before dt is added, so the first frame has offset 0. If a portrait expansion
    // is still running at 0.3 of its 0.6 seconds, t is -0.5, the ease about 1.088 and the offset
    // 304: the panel stands at 629, past its target of 605, and then falls back.
    sizeOffset = GoldShopLayout::resizeOffset(sizeDelta, elapsed, duration);
    if (!GoldShopLayout::resizeEnds(sizeDelta, sizeOffset, elapsed, duration)) {
        const int size = startSize + sizeOffset;
        if (resizeLandscape)
            setPanelSize(size, GoldShopLayout::kPanelHeight);
        else
            setPanelSize(GoldShopLayout::kPanelWidth, size);
    } else {
        // The last offset may be a few points off the target; onChangeResize sets the exact size.
        // It also reads the orientation afresh, so a screen turned during the resize ends with the
        // right layout.
        resizing = false;
        if (moreButton) moreButton->setEnabled(true);
        unschedule(kResizeKey);
        onChangeResize();
    }
    elapsed += dt;
}

void GoldBuyPopup::onGlodBuyHandler() {
    onClose();
}

float GoldBuyPopup::easeBackOut(float x) {
    return GoldShopLayout::backOut(x - 1);
}

float GoldBuyPopup::easeBackIn(float x) {
    // The ends are returned unchanged, so rounding cannot shift them. In between, the curve first
    // dips below zero: x = 0.5 gives (1.35079 - 1.70158) * 0.25, about -0.088.
    if (x == 0 || x == 1) return x;
    return static_cast<float>((x * 2.70158 - 1.70158) * x * x);
}

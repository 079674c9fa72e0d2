#include "map/NavigatePanel.h"

#include "core/GameConfig.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/NineSliceSprite.h"
#include "foundation/ButtonGroup.h"
#include "foundation/ImageManager.h"
#include "foundation/SelectButton.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/MapPanelHooks.h"
#include "map/NavigateContent.h"
#include "map/NavigateRules.h"
#include "map/NavigateTab.h"

namespace {
const uint8_t kDimAlpha = 102;
const float kBackgroundX = 89;
const int kBackgroundWidth = 551;
const int kLandscapeExtraHeight = 40;
const float kTitleX = 384;
const float kTitleY = -65;
const int kTabGap = 7;
const int kColumn = 2;
const float kTabsX = 67;
const float kTabsY = -58;
const float kContentY = -25;
const float kBadgeX = -30;
const float kBadgeY = -18;

struct TabPictures {
    const char* normal;
    const char* selected;
};
const TabPictures kTabs[] = {
    {"images/navigate/tab_map.png", "images/navigate/tab_map_select.png"},
    {"images/navigate/tab_message.png", "images/navigate/tab_message_select.png"},
    {"images/navigate/tab_rank.png", "images/navigate/tab_rank_select.png"},
};
const int kMessagesTabIndex = 1;

struct Screen {
    int width;
    int height;
    int top;
    int side;
    bool landscape;
};
Screen screen() {
    const GameConfig* config = GameConfig::getInstance();
    return {config->contentWidth, config->contentHeight, config->topInset, config->sideInset,
            config->isLandscape()};
}
}  // namespace

NavigatePanel* NavigatePanel::create() {
    auto* panel = new (std::nothrow) NavigatePanel();
    return loom::finishCreate(panel, panel && panel->init());
}

NavigatePanel::~NavigatePanel() {
    if (touchListener) {
        touchListener->onTouchBegan = nullptr;
        touchListener->onTouchEnded = nullptr;
    }
    if (closeListener) closeListener->onEvent = nullptr;
    if (inboxListener) inboxListener->onEvent = nullptr;
    if (tabGroup) tabGroup->onGroupSelect = nullptr;
}

bool NavigatePanel::init() {
    return loom::Node::init();
}

void NavigatePanel::onEnter() {
    loom::Node::onEnter();
    if (drawerBuilt) return;
    drawerBuilt = true;
    buildDrawer();
    listen();
    onResize();
    onUpdateInboxCount(nullptr);
}

// ------------------------------------------------------------------------------------ building

void NavigatePanel::buildDrawer() {
    const Screen s = screen();
    dimLayer = loom::ColorLayer::create(loom::Rgba8(0, 0, 0, kDimAlpha));
    if (dimLayer) {
        dimLayer->setVisible(false);
        addChild(dimLayer.get());
    }
    drawer = loom::Node::create();
    drawer->setPosition(static_cast<float>(NavigateRules::closedX(s.width, 0)), static_cast<float>(s.height));
    addChild(drawer.get());

    background = loom::NineSliceSprite::create(kBackground, loom::Rect(0, 50, 551, 855));
    if (background) {
        background->setAnchorPoint(loom::Vec2(0, 1));
        background->setContentSize(loom::Size2(kBackgroundWidth, static_cast<float>(s.height)));
        background->setPosition(kBackgroundX, 0);
        background->setVisible(s.landscape);
        drawer->addChild(background.get());
    }
    titleLabel = TextBox::create(400, 100, "popup_title_001", 30, TEXT_CENTER);
    if (titleLabel) {
        titleLabel->setCode("popup_title_map");
        titleLabel->setPosition(kTitleX, kTitleY);
        drawer->addChild(titleLabel.get());
    }
    contentNode = loom::Node::create();
    contentNode->setPosition(0, kContentY);
    drawer->addChild(contentNode.get());
    addTabs();
}

void NavigatePanel::addTabs() {
    tabGroup = ButtonGroup::create(kTabGap, kColumn);
    if (!tabGroup) return;
    int index = 0;
    for (const TabPictures& pictures : kTabs) {
        loom::Sprite* normal = ImageManager::getSprite(pictures.normal);
        loom::Sprite* selected = ImageManager::getSprite(pictures.selected);
        SelectButton* tab =
            normal && selected ? SelectButton::create(normal, selected, true, false, 0) : nullptr;
        if (tab) {
            tabGroup->addButton(tab);
            if (index == kMessagesTabIndex) {
                inboxBadge = loom::Node::create();
                inboxBadge->setPosition(kBadgeX, kBadgeY);
                tab->addChild(inboxBadge.get(), 2);
            }
        }
        ++index;
    }
    tabGroup->setAnchorPoint(loom::Vec2(0, 1));
    tabGroup->setPosition(kTabsX, kTabsY);
    tabGroup->onGroupSelect = [this](int tab) { openNavivagte(tab); };
    drawer->addChild(tabGroup.get());
}

void NavigatePanel::listen() {
    loom::EventDispatcher* dispatcher = getEventDispatcher();
    touchListener = loom::TouchOneListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](loom::Touch* touch, loom::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchEnded = [this](loom::Touch* touch, loom::Event* event) {
        onTouchEnded(touch, event);
    };
    dispatcher->addListenerWithSceneGraphPriority(touchListener.get(), this);
    closeListener = loom::CustomListener::create(
        "close_navigate", [this](loom::CustomEvent* event) { onCloseNavigate(event); });
    dispatcher->addListenerWithSceneGraphPriority(closeListener.get(), this);
    inboxListener = loom::CustomListener::create(
        "update_inbox_count", [this](loom::CustomEvent* event) { onUpdateInboxCount(event); });
    dispatcher->addListenerWithSceneGraphPriority(inboxListener.get(), this);
}

// ------------------------------------------------------------------------------------- resize

void NavigatePanel::onResize() {
    if (!drawer) return;
    loom::RefPtr<NavigatePanel> keep(this);
    const Screen s = screen();
    if (dimLayer)
        dimLayer->setContentSize(loom::Size2(static_cast<float>(s.width), static_cast<float>(s.height)));
    // A slide begun for the old size would carry the drawer to the old place.
    drawer->stopActionByTag(kSlideTag);
    drawer->setPosition(static_cast<float>(NavigateRules::closedX(s.width, s.side)),
                        static_cast<float>(s.height - s.top));
    if (background) {
        const int height = s.landscape ? s.height + kLandscapeExtraHeight : s.height;
        background->setContentSize(
            loom::Size2(static_cast<float>(s.side + kBackgroundWidth), static_cast<float>(height)));
        background->setVisible(s.landscape);
    }
    if (tabGroup) tabGroup->setSelectIndex(-1, false);
}

// ---------------------------------------------------------------------------- open and close

bool NavigatePanel::isSliding() const {
    return drawer && drawer->getActionByTag(kSlideTag) != nullptr;
}

void NavigatePanel::openNavivagte(int tab) {
    if (!drawer) return;
    loom::RefPtr<NavigatePanel> keep(this);
    if (!isSliding()) {
        const Screen s = screen();
        isOpen = NavigateRules::openAfter(tab, currentTab, isOpen);
        slideTo(static_cast<float>(isOpen ? NavigateRules::openX(s.width, s.side)
                                          : NavigateRules::closedX(s.width, s.side)));
    }
    if (isOpen) {
        if (dimLayer) dimLayer->setVisible(true);
        if (background) background->setVisible(true);
    }
    if (tab == currentTab) {
        // The open tab again: it lets go of its selection; its page stays until the slide ends.
        if (tabGroup) tabGroup->setSelectIndex(-1, true);
        currentTab = -1;
        return;
    }
    contentNode->removeAllChildrenWithCleanup(true);
    if (tab == NAVIGATE_MAP)
        createMapList();
    else if (tab == NAVIGATE_MESSAGES)
        createInboxList();
    else if (tab == NAVIGATE_RANKING)
        createRankList();
    currentTab = tab;
}

void NavigatePanel::slideTo(float x) {
    if (drawer->getPositionX() == x) {
        // Already there: no slide, so the next tab tap is not taken for one in progress.
        moveComplete();
        return;
    }
    loom::Action* slide = loom::Sequence::create(
        loom::MoveTo::create(NavigateRules::kSlideTime, loom::Vec2(x, drawer->getPositionY())),
        loom::Call::create([this] { moveComplete(); }));
    slide->setTag(kSlideTag);
    drawer->runAction(slide);
}

void NavigatePanel::moveComplete() {
    const Screen s = screen();
    if (isOpen || drawer->getPositionX() <= s.width - s.side - NavigateRules::kClosedEndOffset) return;
    contentNode->removeAllChildrenWithCleanup(true);
    if (dimLayer) dimLayer->setVisible(false);
    if (background && !s.landscape) background->setVisible(false);
    // A tab chosen while the drawer was closing must not stay selected over a shut, empty drawer:
    // tapping it would open the drawer without its page.
    if (currentTab > 0 && tabGroup) {
        tabGroup->setSelectIndex(-1, true);
        currentTab = -1;
    }
}

void NavigatePanel::showContent(loom::Node* page, const char* titleKey) {
    if (titleLabel) titleLabel->setCode(titleKey);
    if (page) contentNode->addChild(page);
}

void NavigatePanel::createMapList() {
    showContent(NavigateContent::create(), "popup_title_map");
}

void NavigatePanel::createInboxList() {
    showContent(MapPanelHooks::inboxContent ? MapPanelHooks::inboxContent() : nullptr,
                "popup_title_messages");
}

void NavigatePanel::createRankList() {
    showContent(MapPanelHooks::rankContent ? MapPanelHooks::rankContent() : nullptr, "popup_title_ranking");
}

void NavigatePanel::onCloseNavigate(loom::CustomEvent*) {
    if (tabGroup) tabGroup->setSelectIndex(-1, false);
}

// ----------------------------------------------------------------------------------- touches

loom::Rect NavigatePanel::openRect() const {
    const Screen s = screen();
    loom::Rect box = background ? background->getBoundingBox() : loom::Rect();
    box.origin.x += static_cast<float>(s.width - NavigateRules::kOpenOffset);
    box.origin.y += static_cast<float>(s.height);
    return box;
}

bool NavigatePanel::onTouchBegan(loom::Touch* touch, loom::Event*) {
    const Screen s = screen();
    if (!dimLayer || !dimLayer->isVisible()) return false;
    if (drawer->getPositionX() >= s.width - NavigateRules::kOpenTouchOffset) return false;
    // Each touch answers for itself: an earlier tap beside the drawer says nothing of this one.
    touchBeganOutside = !openRect().containsPoint(convertTouchToNodeSpace(touch));
    // Claimed and swallowed: nothing under the open drawer hears it.
    return true;
}

void NavigatePanel::onTouchEnded(loom::Touch* touch, loom::Event*) {
    const Screen s = screen();
    if (!dimLayer || !dimLayer->isVisible()) return;
    if (drawer->getPositionX() > s.width - NavigateRules::kOpenTouchOffset) return;
    if (openRect().containsPoint(convertTouchToNodeSpace(touch)) || !touchBeganOutside) return;
    closeFromOutside();
}

void NavigatePanel::closeFromOutside() {
    loom::RefPtr<NavigatePanel> keep(this);
    if (tabGroup) tabGroup->setSelectIndex(-1, false);
}

// --------------------------------------------------------------------------------- inbox badge

void NavigatePanel::onUpdateInboxCount(loom::CustomEvent*) {
    if (!inboxBadge) return;
    inboxBadge->removeAllChildrenWithCleanup(true);
    const int entries = UserInfo::getInstance()->inboxCount;
    const int width = NavigateRules::badgeWidth(entries);
    if (width <= 0) return;
    loom::NineSliceSprite* plate = loom::NineSliceSprite::create(kBadge, loom::Rect(10, 10, 9, 9));
    if (plate) {
        plate->setContentSize(loom::Size2(static_cast<float>(width), NavigateRules::kBadgeHeight));
        inboxBadge->addChild(plate);
    }
    if (TextBox* count = TextBox::create(40, 30, "stage_txt_003", 20, TEXT_CENTER)) {
        count->setText(StringUtil::getItoS(entries));
        inboxBadge->addChild(count, 1);
    }
}

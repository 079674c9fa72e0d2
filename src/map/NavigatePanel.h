#pragma once

#include "engine/core/Node.h"
#include "engine/events/EventListener.h"

namespace loom {
class ColorLayer;
class NineSliceSprite;
}  // namespace loom
class ButtonGroup;
class TextBox;

// The navigation drawer along the right edge of the episode map: a column of three tabs (episode
// list, messages, rankings) that slides the drawer in with that tab's page; the open tab again, a
// tap outside the drawer or "close_navigate" slides it out. The messages tab carries a badge with
// the inbox count. The map adds it and calls onResize after a screen-size change.
class NavigatePanel : public loom::Node {
public:
    static constexpr const char* kBackground = "images/navigate/cbg.png";
    static constexpr const char* kBadge = "images/navigate/cbg_count.png";
    static constexpr int kSlideTag = 1;

    static NavigatePanel* create();
    ~NavigatePanel() override;
    const char* typeName() const override { return "NavigatePanel"; }
    bool init() override;
    void onEnter() override;

    // The tab group's selection: 1 map, 2 messages, 3 ranking, 0 close.
    void openNavivagte(int tab);
    void onCloseNavigate(loom::CustomEvent* event);
    void onUpdateInboxCount(loom::CustomEvent* event);
    void onResize();
    void moveComplete();
    void createMapList();
    void createInboxList();
    void createRankList();

    bool onTouchBegan(loom::Touch* touch, loom::Event* event);
    void onTouchEnded(loom::Touch* touch, loom::Event* event);
    // A slide of the drawer is running.
    bool isSliding() const;

    bool isOpen = false;
    int currentTab = 0;
    loom::RefPtr<loom::NineSliceSprite> background;
    loom::RefPtr<ButtonGroup> tabGroup;
    loom::RefPtr<TextBox> titleLabel;
    loom::RefPtr<loom::Node> contentNode;
    loom::RefPtr<loom::Node> drawer;
    loom::RefPtr<loom::ColorLayer> dimLayer;
    bool touchBeganOutside = false;
    loom::RefPtr<loom::Node> inboxBadge;

protected:
    NavigatePanel() = default;

private:
    void buildDrawer();
    void addTabs();
    void listen();
    void slideTo(float x);
    void closeFromOutside();
    void showContent(loom::Node* page, const char* titleKey);
    // The drawer's background rectangle in the panel's space, where it rests open.
    loom::Rect openRect() const;

    loom::RefPtr<loom::TouchOneListener> touchListener;
    loom::RefPtr<loom::CustomListener> closeListener;
    loom::RefPtr<loom::CustomListener> inboxListener;
    bool drawerBuilt = false;
};

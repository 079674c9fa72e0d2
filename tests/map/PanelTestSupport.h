/*
 * Gives the panel tests a map built from the real panels, while shop screens are answered by
 * recorders and the inbox and rank pages by bare named nodes. SetUp fills the hook tables, a test
 * then prepares the player and opens the map through the base fixture, and the typed accessors
 * reach whatever panels the open map holds. Tests drive those panels by writing player fields and
 * announcing them, by tapping nodes and by letting simulated time pass. The hook tables are shared
 * static state, so TearDown empties the panel hooks again.
 */
#pragma once

#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "foundation/StringUtil.h"
#include "foundation/TextBox.h"
#include "map/MapPanelHooks.h"
#include "map/NavigatePanel.h"
#include "map/OfferPanel.h"
#include "map/PagerPanel.h"
#include "map/UserPanel.h"

namespace maptest {

// The map with its real panels and drawer, the screens behind them answered by stand-ins that
// write down what was opened.
class PanelTest : public MapTest {
protected:
    // The base runs first, so the hooks assigned here replace any it has set.
    void SetUp() override {
        MapTest::SetUp();
        EpisodeMainHooks::userPanel = [](int gameState) -> loom::Node* {
            return UserPanel::create(gameState);
        };
        EpisodeMainHooks::offerPanel = []() -> loom::Node* { return OfferPanel::create(); };
        EpisodeMainHooks::pagerPanel = []() -> loom::Node* { return PagerPanel::create(); };
        EpisodeMainHooks::navigatePanel = []() -> loom::Node* { return NavigatePanel::create(); };
        // The hook gets a plain node; the cast ignores null and every other kind of panel.
        EpisodeMainHooks::updateOfferPanel = [](loom::Node* panel) {
            if (auto* offer = dynamic_cast<OfferPanel*>(panel)) offer->onUpdateContent();
        };
        EpisodeMainHooks::resizeNavigatePanel = [](loom::Node* panel) {
            if (auto* drawer = dynamic_cast<NavigatePanel*>(panel)) drawer->onResize();
        };
        // The shop hooks capture this fixture and must not outlive it, which is why TearDown
        // clears them before the base tears down.
        MapPanelHooks::goldShop = [this] { return standIn("gold_shop", 0, 0); };
        MapPanelHooks::userBuyShop = [this](POPUP_TYPE type) { return standIn("user_buy_shop", type, 0); };
        MapPanelHooks::seasonalOffer = [this](int offerType) {
            return standIn("seasonal_offer", offerType, 0);
        };
        MapPanelHooks::inboxContent = [] {
            loom::Node* page = loom::Node::create();
            page->setName("inbox_page");
            return page;
        };
        MapPanelHooks::rankContent = [] {
            loom::Node* page = loom::Node::create();
            page->setName("rank_page");
            return page;
        };
    }
    void TearDown() override {
        MapPanelHooks::clear();
        MapTest::TearDown();
    }

    // Looked up afresh on each call, and null both without a map and when the slot holds another
    // type.
    UserPanel* userPanel() const {
        return map() ? dynamic_cast<UserPanel*>(map()->userPanel.get()) : nullptr;
    }
    OfferPanel* offerPanel() const {
        return map() ? dynamic_cast<OfferPanel*>(map()->offerPanel.get()) : nullptr;
    }
    PagerPanel* pagerPanel() const {
        return map() ? dynamic_cast<PagerPanel*>(map()->pagerPanel.get()) : nullptr;
    }
    NavigatePanel* drawer() const {
        return map() ? dynamic_cast<NavigatePanel*>(map()->navigatePanel.get()) : nullptr;
    }

    static void announceUserInfo() { dispatcher()->dispatchCustomEvent("update_userinfo", nullptr); }
    static std::string text(const TextBox* box) { return box ? box->getText() : "<none>"; }
    static std::string english(const char* key) { return LanguageManager::getInstace()->getText(key); }
    // The assertion leaves only this helper: on a null node the failure is recorded and the
    // calling test carries on.
    void tapNode(const loom::Node* node) {
        ASSERT_NE(node, nullptr);
        input()->tap(worldCentre(node));
        frames(1);
    }
    // A tap is a click only once the button's repeat guard has passed.
    static void afterGuard() { seconds(0.25); }

    // Children of a kind, in order.
    template <class T>
    static std::vector<T*> childrenOf(const loom::Node* parent) {
        // Looks at direct children only; subclasses of T match too, and a null parent gives an
        // empty list.
        std::vector<T*> found;
        if (!parent) return found;
        for (loom::Node* child : parent->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }
};

}  // namespace maptest

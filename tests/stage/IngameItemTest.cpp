/*
 * Drives the item bar as a player would, from single badges and buttons up to clicks, purchases
 * and recommendations on a running board. Stock and unlock flags are written into the shared user
 * record, a click on a button raises an "item_use" event, and the fixture records that event while
 * the bar and board react to it. Stock and stage have to be set before the bar is built, since an
 * item takes its free state from them. Animated results are read only after enough frames have
 * been run.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "core/BasePopup.h"
#include "core/NetworkHandler.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Settings.h"
#include "foundation/LanguageManager.h"
#include "foundation/SpriteButton.h"
#include "foundation/TextBox.h"
#include "stage/IngameItem.h"
#include "stage/IngameItemCount.h"
#include "stage/IngameItemPanel.h"
#include "stage/ItemBuyHooks.h"
#include "stage/ItemEventPair.h"
#include "stage/ItemKind.h"
#include "stage/ItemRecommend.h"

namespace {

using boardtest::quadrantDefinition;

const std::vector<std::string> kQuadrant = {"11011", "00000", "11100", "10101", "01110"};
constexpr int kPlainStage = 12;

// What the item purchase popup answers, standing in for the shop.
class FakeBuyPopup : public BasePopup {
public:
    static FakeBuyPopup* create() {
        auto* popup = new FakeBuyPopup();
        return loom::finishCreate(popup, popup->init(0, false, TWEEN_NONE, 0.4f, false));
    }
};

class IngameItemTest : public hudtest::HudFixture {
protected:
    // Each "item_use" is kept as "kind:flag": a row broom taken from stock reads "2:0", a free
    // potion "1:1". The strings are copied out during the call because the event only carries a
    // pointer to the sender's pair.
    void SetUp() override {
        HudFixture::SetUp();
        ItemBuyHooks::clear();
        log.watch({"update_items"});
        loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
            "item_use", [this](loom::CustomEvent* e) {
                // The event data is untyped, so the cast holds only while the senders of this
                // event pass an ItemEventPair.
                const auto* pair = static_cast<const ItemEventPair*>(e->getUserData());
                uses.push_back(pair->first + ":" + pair->second);
            });
    }
    void TearDown() override {
        ItemBuyHooks::clear();
        // Without this the member would hold the bar until the fixture is destroyed, which is
        // after the base class has taken its scene down.
        bar = nullptr;
        HudFixture::TearDown();
    }

    // The kind is the index itself, with no shift by one, and the reference writes straight into
    // the shared user record.
    static ItemInfo& record(int kind) { return *UserInfo::getInstance()->items[kind]; }
    static void stock(int kind, int count, bool unlocked = true) {
        record(kind).count = count;
        record(kind).unlock = unlocked;
    }

    // A playing board of the stage and the bar below it.
    void playing(int stage = kPlainStage) {
        // The stage comes before the bar because the items compare it with their unlock stage when
        // they are created. The ASSERT macros return from the enclosing function, which is why
        // these helpers return void.
        startBoard(stage, quadrantDefinition(kQuadrant));
        ASSERT_EQ(board->getBoardState(), BOARD_PAINTING);
        addBar();
    }
    void addBar() {
        bar = IngameItemPanel::create();
        ASSERT_NE(bar, nullptr);
        bar->setPosition(100, 100);
        scene->addChild(bar.get());
    }
    // The tap goes through the real input path, and the quarter second after it lets a second
    // click on the same button count.
    void click(int kind) { tapNode(bar->getItem(kind)->getButton()); }

    // This reference keeps the bar alive when a test removes it from the scene.
    loom::RefPtr<IngameItemPanel> bar;
    std::vector<std::string> uses;
};

// The table fixes which state wins. A lock hides everything unless the item is free, then a tick
// beats both the free text and the number, and a count of zero or less shows the plus. So 12
// unlocked shows "12", the same 12 ticked shows the tick, and 3 locked stays a lock even when
// ticked.
TEST_F(IngameItemTest, BadgeFaces) {
    const struct {
        const char* name;
        int count;
        bool unlocked;
        bool free;
        bool ticked;
        IngameItemCount::Face face;
        const char* text;  // what a text face shows
    } cases[] = {
        {"locked", 3, false, false, false, IngameItemCount::FACE_LOCK, nullptr},
        {"locked, ticked", 3, false, false, true, IngameItemCount::FACE_LOCK, nullptr},
        {"free on its stage", 0, false, true, false, IngameItemCount::FACE_FREE, "Free"},
        {"free and picked", 0, false, true, true, IngameItemCount::FACE_TICK, nullptr},
        {"none held", 0, true, false, false, IngameItemCount::FACE_PLUS, nullptr},
        {"less than none held", -1, true, false, false, IngameItemCount::FACE_PLUS, nullptr},
        {"some held", 12, true, false, false, IngameItemCount::FACE_COUNT, "12"},
        {"some held, picked", 12, true, false, true, IngameItemCount::FACE_TICK, nullptr},
    };
    for (const auto& c : cases) {
        IngameItemCount* badge = IngameItemCount::create(c.count, c.unlocked, c.free);
        ASSERT_NE(badge, nullptr) << c.name;
        badge->check(c.ticked);
        EXPECT_EQ(badge->getFace(), c.face) << c.name;
        EXPECT_GE(badge->count, 0) << c.name;
        // The badge has already had one face from create and may get another from check, so a
        // single child proves that the old face was taken out.
        ASSERT_EQ(badge->getHolder()->getChildrenCount(), 1u) << c.name;
        loom::Node* shown = badge->getHolder()->getChildren().front();
        if (c.text) {
            ASSERT_STREQ(shown->typeName(), "TextBox") << c.name;
            EXPECT_EQ(static_cast<TextBox*>(shown)->getText(), c.text) << c.name;
        }
        // Only the lock picture is expected to be scaled down.
        if (c.face == IngameItemCount::FACE_LOCK) {
            EXPECT_FLOAT_EQ(shown->getScaleX(), 0.6f) << c.name;
        }
    }
}

TEST_F(IngameItemTest, BadgeFollowsTheCount) {
    IngameItemCount* badge = IngameItemCount::create(2, true, false);
    badge->onUpdate(0);
    EXPECT_EQ(badge->getFace(), IngameItemCount::FACE_PLUS);
    badge->onUpdate(-3);
    EXPECT_EQ(badge->count, 0) << "never below none";
    // Going from the plus back to a number has to put a text node in the holder again, which the
    // cast relies on.
    badge->onUpdate(4);
    EXPECT_EQ(static_cast<TextBox*>(badge->getHolder()->getChildren().front())->getText(), "4");
}

// Potions unlock on stage 5. An item is free only when it is still locked and the stage is its
// unlock stage, so owning it on stage 5 gives the normal count instead. The button works when the
// item is free or unlocked; zero stock keeps it enabled because a click then leads to the purchase
// popup.
TEST_F(IngameItemTest, ButtonStatesByStageAndStock) {
    const struct {
        const char* name;
        int stage;
        bool unlocked;
        int count;
        bool free;
        bool enabled;
        IngameItemCount::Face face;
    } cases[] = {
        {"potion still locked on its unlock stage", 5, false, 0, true, true, IngameItemCount::FACE_FREE},
        {"potion still locked on the next stage", 6, false, 0, false, false, IngameItemCount::FACE_LOCK},
        {"potion unlocked without stock", 6, true, 0, false, true, IngameItemCount::FACE_PLUS},
        {"potion unlocked with stock on its unlock stage", 5, true, 3, false, true,
         IngameItemCount::FACE_COUNT},
    };
    for (const auto& c : cases) {
        stock(ITEM_POTION, c.count, c.unlocked);
        makeStage(c.stage, quadrantDefinition(kQuadrant));
        IngameItem* item = IngameItem::create(ITEM_POTION, &record(ITEM_POTION));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->free, c.free) << c.name;
        EXPECT_EQ(item->getButton()->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(item->getBadge()->getFace(), c.face) << c.name;
        EXPECT_EQ(item->getGlow()->getOpacity(), 0) << c.name;
        EXPECT_EQ(item->getBadge()->getPosition(), loom::Vec2(30, -28)) << c.name;
    }
    // Valid kinds run from 1 to 5, so 0 and 6 are the nearest values outside. Both must give null,
    // as must a missing user record.
    EXPECT_EQ(IngameItem::create(0, &record(ITEM_POTION)), nullptr);
    EXPECT_EQ(IngameItem::create(6, &record(ITEM_POTION)), nullptr);
    EXPECT_EQ(IngameItem::create(ITEM_POTION, nullptr), nullptr);
}

// Picking and putting down send the same "2:0" event, so the pair alone does not tell a listener
// which of the two happened. The selected flag, the badge, the picture and the board's
// selectedItem have to agree after each click, with -1 on the board for no item.
TEST_F(IngameItemTest, ClickWithStockPicksAndPutsDown) {
    stock(ITEM_ROW_BROOM, 2);
    playing();
    IngameItem* broom = bar->getItem(ITEM_ROW_BROOM);
    click(ITEM_ROW_BROOM);
    EXPECT_EQ(uses, std::vector<std::string>{"2:0"});
    EXPECT_TRUE(broom->selected);
    EXPECT_EQ(broom->getBadge()->getFace(), IngameItemCount::FACE_TICK);
    EXPECT_NE(broom->getButton()->getChildByTag(1), nullptr) << "the selection picture";
    EXPECT_EQ(log.count("unitem_recommend"), 1);
    EXPECT_EQ(board->selectedItem, ITEM_ROW_BROOM);

    click(ITEM_ROW_BROOM);
    EXPECT_EQ(uses, (std::vector<std::string>{"2:0", "2:0"}));
    EXPECT_FALSE(broom->selected);
    EXPECT_EQ(broom->getButton()->getChildByTag(1), nullptr);
    EXPECT_EQ(log.count("unitem_recommend"), 1) << "only a pick puts the recommendation off";
    EXPECT_EQ(board->selectedItem, -1);
    EXPECT_EQ(board->getBoardState(), BOARD_PAINTING);
}

// One round is a click that starts aiming, a tap on a cell, and three seconds for the effect to
// end. The next click can only start aiming again if the item was put down and the board is back
// in play. The stock stays at 0 throughout, and the "1" after the colon marks the free use.
TEST_F(IngameItemTest, FreeItemIsUsedAsOftenAsWantedOnItsUnlockStage) {
    stock(ITEM_POTION, 0, false);
    playing(5);
    for (int use = 0; use < 3; ++use) {
        click(ITEM_POTION);
        ASSERT_EQ(board->getBoardState(), BOARD_ITEM_AIMING);
        tap(use, 0);
        seconds(3);
        EXPECT_TRUE(board->getCell(use, 0)->finished);
    }
    EXPECT_EQ(uses, (std::vector<std::string>{"1:1", "1:1", "1:1"}));
    EXPECT_TRUE(NetworkHandler::getInstance()->queue.empty()) << "nothing reported";
    EXPECT_FALSE(bar->getItem(ITEM_POTION)->selected) << "put down after each use";
}

// Stone has stock and would be picked, while the potion has none and would open the popup.
// Clicking both in each case covers the two ways a click could get through.
TEST_F(IngameItemTest, ClicksWhileTheBoardTakesNoItemsDoNothing) {
    const struct {
        const char* name;
        int boardState;
        bool board;
    } cases[] = {
        {"the step intro runs", BOARD_NOT_READY, true},
        {"an item effect runs", BOARD_ITEM_EFFECT, true},
        {"paused", BOARD_LOCKED, true},
        {"no board", BOARD_PAINTING, false},
    };
    int shown = 0;
    // The hook counts calls through a reference to a local, so it must not be called once the test
    // body has ended; TearDown clears it.
    ItemBuyHooks::itemBuyPopup = [&shown](int) {
        ++shown;
        return FakeBuyPopup::create();
    };
    stock(ITEM_STONE, 2);
    stock(ITEM_POTION, 0);
    for (const auto& c : cases) {
        uses.clear();
        shown = 0;
        playing();
        // Set directly after playing(), which itself insists on the painting state.
        board->boardState = c.boardState;
        // The state stays at painting here, so the missing board is the only reason left for the
        // clicks to do nothing.
        if (!c.board) {
            scene->removeChild(board.get());
            board = nullptr;
        }
        click(ITEM_STONE);
        click(ITEM_POTION);
        EXPECT_TRUE(uses.empty()) << c.name;
        EXPECT_EQ(shown, 0) << c.name;
        EXPECT_FALSE(bar->getItem(ITEM_STONE)->selected) << c.name;
        // The old board and bar leave the scene so that the next playing() starts with just its
        // own pair.
        if (board) scene->removeChild(board.get());
        bar->removeFromParent();
    }
}

// A click on an item without stock asks the hook for a popup, shows it through the game manager
// and sends no "item_use". What happens next is settled on closing: a confirmed purchase picks the
// item at once, except for the random view, which takes effect without aiming and so is left for
// the player to click.
TEST_F(IngameItemTest, EmptyItemOpensThePurchasePopup) {
    const struct {
        const char* name;
        int kind;
        bool bought;
        bool pickedAfter;
    } cases[] = {
        {"a bought row broom is picked at once", ITEM_ROW_BROOM, true, true},
        {"a bought random view waits for the player", ITEM_RANDOM_VIEW, true, false},
        {"closed without buying", ITEM_ROW_BROOM, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stock(c.kind, 0);
        std::vector<int> asked;
        loom::RefPtr<FakeBuyPopup> popup;
        // The lambda holds references to locals of this pass, so every pass installs its own. The
        // outer reference keeps the popup alive for the checks and for onClose after the click has
        // returned.
        ItemBuyHooks::itemBuyPopup = [&](int kind) {
            asked.push_back(kind);
            popup = FakeBuyPopup::create();
            return popup.get();
        };
        uses.clear();
        playing();
        click(c.kind);
        EXPECT_EQ(asked, std::vector<int>{c.kind});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(newestPopup(), popup.get());
        EXPECT_TRUE(uses.empty());
        frames(30);
        // Stock and the confirmed flag are both in place before onClose, because the outcome of
        // the purchase is read when the popup closes.
        if (c.bought) {
            stock(c.kind, 1);  // what the purchase reply brings
            popup->result.confirmed = true;
        }
        popup->onClose();
        frames(30);
        EXPECT_EQ(bar->getItem(c.kind)->selected, c.pickedAfter);
        EXPECT_EQ(board->selectedItem, c.pickedAfter ? c.kind : -1);
        scene->removeChild(board.get());
        bar->removeFromParent();
    }
}

// An "item_unused" event with a kind puts down that item alone; without data, or with 0, it puts
// down all five. Expected flags are stored at kind - 1, so stone, kind 4, is the fourth entry.
TEST_F(IngameItemTest, BarKeepsOneItemPicked) {
    const struct {
        const char* name;
        const char* event;
        int payload;  // INT_MIN for none
        std::vector<bool> pickedAfter;
    } cases[] = {
        {"the board gives the stone back", "item_unused", ITEM_STONE, {true, true, true, false, true}},
        {"the board gives everything back",
         "item_unused",
         boardtest::EventLog::kNone,
         {false, false, false, false, false}},
        {"no item named", "item_unused", 0, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        addBar();
        // All five are marked picked at once, which clicking would not allow, so that the flags
        // afterwards show exactly which items the event touched.
        for (auto& item : bar->getItems()) {
            item->selected = true;
            item->getBadge()->check(true);
        }
        if (c.payload == boardtest::EventLog::kNone)
            send(c.event);
        else
            send(c.event, c.payload);
        for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind)
            EXPECT_EQ(bar->getItem(kind)->selected, c.pickedAfter[kind - 1]) << c.name << " kind " << kind;
        bar->removeFromParent();
    }

    // Picking an item puts the others down.
    addBar();
    for (auto& item : bar->getItems()) item->selected = true;
    // Kind 3 is the column broom and "0" means it comes from stock. The pair may live on the stack
    // because the listeners run before the dispatch returns.
    ItemEventPair pick{"3", "0"};
    loom::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("item_use", &pick);
    for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind)
        EXPECT_EQ(bar->getItem(kind)->selected, kind == ITEM_COLUMN_BROOM) << kind;
}

// The bar is built while the count is 1, so a "6" can only appear if the event makes the badge
// read the user record again.
TEST_F(IngameItemTest, BadgesFollowTheStock) {
    stock(ITEM_STONE, 1);
    addBar();
    stock(ITEM_STONE, 6);
    send("update_items");
    EXPECT_EQ(static_cast<TextBox*>(bar->getItem(ITEM_STONE)->getBadge()->getHolder()->getChildren().front())
                  ->getText(),
              "6");
}

// Places are relative to the bar. In landscape, neighbours are 98 apart and the second row lies 97
// lower, starting at 54. In portrait the step is 92 except for the last one, which is 88.
TEST_F(IngameItemTest, LayoutByScreen) {
    const struct {
        const char* name;
        int width;
        int height;
        std::vector<loom::Vec2> places;
    } cases[] = {
        {"landscape: three above two", 1100, 640, {{0, 0}, {98, 0}, {196, 0}, {54, -97}, {152, -97}}},
        {"portrait: one row", 640, 1136, {{0, 0}, {92, 0}, {184, 0}, {276, 0}, {364, 0}}},
    };
    // One bar goes through both shapes, so onResize has to move existing items and not depend on a
    // fresh layout.
    addBar();
    for (const auto& c : cases) {
        setScreen(c.width, c.height, false);
        bar->onResize();
        for (int kind = ITEM_POTION; kind <= ITEM_RANDOM_VIEW; ++kind)
            EXPECT_EQ(bar->getItem(kind)->getPosition(), c.places[kind - 1]) << c.name << " kind " << kind;
    }
}

TEST_F(IngameItemTest, RecommendedItemGlowsUnderABouncingArrow) {
    addBar();
    bar->onItemRecommend(9);
    EXPECT_EQ(bar->getArrow(), nullptr) << "unknown kinds are ignored";

    bar->onItemRecommend(ITEM_COLUMN_BROOM);
    loom::Sprite* arrow = bar->getArrow();
    ASSERT_NE(arrow, nullptr);
    const loom::Vec2 button = bar->getItem(ITEM_COLUMN_BROOM)->getPosition();
    EXPECT_EQ(arrow->getPosition(), button + loom::Vec2(0, 40));
    EXPECT_EQ(arrow->getAnchorPoint(), loom::Vec2(0.5f, 0));
    // By now the arrow has dropped from 40 to 25 above the button while the glow is near its
    // brightest.
    seconds(0.8f);
    EXPECT_GT(bar->getItem(ITEM_COLUMN_BROOM)->getGlow()->getOpacity(), 200);
    EXPECT_NEAR(arrow->getPosition().y, button.y + 25, 1);
    EXPECT_EQ(bar->getItem(ITEM_POTION)->getGlow()->getOpacity(), 0);
    seconds(8);
    EXPECT_EQ(arrow->getParent(), nullptr) << "gone after five bounces";
    EXPECT_EQ(bar->getItem(ITEM_COLUMN_BROOM)->getGlow()->getOpacity(), 0);

    bar->onItemRecommend(ITEM_POTION);
    // Stops in the middle of a blink, when the glow is partly up.
    seconds(0.4f);
    bar->onUnItemRecommend();
    EXPECT_EQ(bar->getArrow(), nullptr);
    EXPECT_EQ(bar->getItem(ITEM_POTION)->getGlow()->getOpacity(), 0);
    // A blink left running would raise the opacity again within this second, so the check is
    // repeated after it.
    seconds(1);
    EXPECT_EQ(bar->getItem(ITEM_POTION)->getGlow()->getOpacity(), 0) << "the blinking stopped";
}

// The toast fades in while sliding 200 to the left, from 400 to 200, waits, then slides another
// 200 to 0 and removes itself. It is still attached after 5.6 seconds and gone by 6.0. The RefPtr
// lets its position be read after it has left the scene.
TEST_F(IngameItemTest, ToastSlidesInStaysAndGoes) {
    loom::RefPtr<ItemRecommend> toast(ItemRecommend::create());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText()->getText(), LanguageManager::getInstace()->getText("item_txt_recommend"));
    toast->setPosition(400, 300);
    scene->addChild(toast.get());
    EXPECT_EQ(toast->getOpacity(), 0);
    seconds(0.6f);
    EXPECT_EQ(toast->getOpacity(), 255);
    EXPECT_NEAR(toast->getPosition().x, 200, 1);
    seconds(5);
    EXPECT_NE(toast->getParent(), nullptr);
    seconds(0.4f);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_NEAR(toast->getPosition().x, 0, 1);
}

}  // namespace

/*
 * Puts ListScrollView on a running scene and checks which rows it builds, shows, centres and
 * selects. Rows carry tags from 1 up, and ListTestRow records its builds and its selection, so the
 * tests can read the list's effect from the rows. Scrolling, by jump, over time or by touch, moves
 * a window over the tags: rows entering it are built and rows left behind are hidden. Picks take
 * another path, from a row's onCheckHandler through a custom event to the lists that follow it.
 * Time passes only when a test calls frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ListTestRow.h"
#include "engine/Engine.h"
#include "foundation/ListItemCheck.h"
#include "foundation/ListScrollView.h"
#include "support/TestEnvironment.h"

namespace {

using Direction = ListScrollView::Direction;

class ListScrollViewTest : public ::testing::Test {
protected:
    // The scene runs before a test adds a list to it, because many checks read the built rows
    // right after addChild, with no frame in between.
    void SetUp() override {
        scene = loom::Scene::create();
        loom::Director::getInstance()->runWithScene(scene);
    }

    // A plain vertical list of `count` rows of 68 in a view 300 high, on screen.
    ListScrollView* showPlainList(int count) {
        // The list gets its rows before it joins the scene, so the first window already finds them
        // there.
        ListScrollView* list = ListScrollView::create(300, 300, 68, count, Direction::Vertical, 1, 0);
        fillRows(list, count, 68);
        scene->addChild(list);
        return list;
    }

    // Asks for each tag up to the total count. rowOf gives null for a missing tag and for a child
    // of another type, so both are skipped, and the tags come back in rising order.
    static std::vector<int> builtTags(ListScrollView* list) {
        std::vector<int> tags;
        for (int tag = 1; tag <= list->getTotalCount(); ++tag)
            if (ListTestRow* row = rowOf(list, tag); row && row->isBuilt()) tags.push_back(tag);
        return tags;
    }
    static std::vector<int> visibleTags(ListScrollView* list) {
        std::vector<int> tags;
        for (int tag = 1; tag <= list->getTotalCount(); ++tag)
            if (ListTestRow* row = rowOf(list, tag); row && row->isVisible()) tags.push_back(tag);
        return tags;
    }
    static std::vector<int> pickedTags(ListScrollView* list) {
        std::vector<int> tags;
        for (int tag = 1; tag <= list->getTotalCount(); ++tag)
            if (ListTestRow* row = rowOf(list, tag); row && row->picked) tags.push_back(tag);
        return tags;
    }

    // Steps the main loop by a given time instead of the real clock: 30 frames at the default are
    // half a second on a machine of any speed.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) loom::Director::getInstance()->mainLoop(dt);
    }

    TestEnvironment env;
    loom::Scene* scene = nullptr;
};

// The inner length is lines * itemSize + endMargin, but not less than the view. Ten rows at 3 a
// line need 4 lines, 4 * 140 = 560; the pots need 12 * 250 + 500 = 3500. Two rows at 2 a line need
// just 49, so the view's 148 stays.
TEST_F(ListScrollViewTest, InnerLengthHoldsEveryLinePlusTheEndMargin) {
    struct Case {
        const char* name;
        int width, height, itemSize, count;
        Direction direction;
        int perLine, endMargin;
        loom::Size2 inner;
    } cases[] = {
        {"10 rows at 3 a line", 480, 350, 140, 10, Direction::Vertical, 3, 0, {480, 560}},
        {"9 rows at 3 a line", 480, 350, 140, 9, Direction::Vertical, 3, 0, {480, 420}},
        {"plain list with an end margin", 485, 300, 68, 20, Direction::Vertical, 1, 40, {485, 1400}},
        {"map of pots", 640, 500, 250, 12, Direction::Horizontal, 1, 500, {3500, 500}},
        {"short list keeps the view's size", 362, 148, 49, 2, Direction::Vertical, 2, 0, {362, 148}},
        {"no rows per line is a plain list", 300, 300, 68, 5, Direction::Vertical, 0, 0, {300, 340}},
    };
    for (const Case& c : cases) {
        ListScrollView* list = ListScrollView::create(c.width, c.height, c.itemSize, c.count, c.direction,
                                                      c.perLine, c.endMargin);
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(list->getInnerContainerSize(), c.inner) << c.name;
        EXPECT_EQ(list->getContentSize(), loom::Size2(c.width, c.height)) << c.name;
        EXPECT_EQ(list->getDirection(), c.direction) << c.name;
        EXPECT_TRUE(list->isBounceEnabled()) << c.name;
        EXPECT_TRUE(list->isClippingEnabled()) << c.name;
        EXPECT_FALSE(list->isScrollBarEnabled()) << c.name;
        EXPECT_EQ(list->getTotalCount(), c.count) << c.name;
    }
}

TEST_F(ListScrollViewTest, ANewListShowsItsStart) {
    ListScrollView* list = ListScrollView::create(300, 300, 68, 20, Direction::Vertical, 1, 0);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
    // Here y grows upwards, so showing the top of content that is 1060 longer than the view means
    // placing the inner container 1060 below the view's origin.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300 - 1360);
}

// The no-argument create makes an object that has no sizes yet, so initWithParams must come before
// the rows, whose positions are taken from the inner height. The last check calls Node's own
// getChildrenCount by its qualified name, which bypasses an override and counts the view's direct
// children.
TEST_F(ListScrollViewTest, TwoStepCreationGivesTheSameList) {
    ListScrollView* list = ListScrollView::create();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->initWithParams(300, 300, 68, 20, Direction::Vertical, 1, 0));
    EXPECT_EQ(list->getInnerContainerSize(), loom::Size2(300, 1360));
    fillRows(list, 20, 68);
    scene->addChild(list);
    EXPECT_EQ(builtTags(list), tagRange(1, 7));
    // The inner container is the only child of the view itself.
    EXPECT_EQ(static_cast<loom::Node*>(list)->loom::Node::getChildrenCount(), 1u);
}

// Half way the scroll is 530. Row 8 is the first in view and row 7 before it stays visible; the
// lower edge at 830 cuts row 13, and two more are built ahead, up to 15. The steps depend on their
// order, since built rows add up from one to the next.
TEST_F(ListScrollViewTest, RowsAreBuiltWhenTheyComeNearTheViewAndHiddenWhenTheyLeave) {
    ListScrollView* list = showPlainList(20);
    struct Step {
        const char* name;
        std::function<void()> move;
        std::vector<int> built;
        std::vector<int> visible;
    } steps[] = {
        {"at its start", [] {}, tagRange(1, 7), tagRange(1, 7)},
        {"half way", [&] { list->jumpToPercentVertical(50); }, tagRange(1, 15), tagRange(7, 15)},
        {"at the end", [&] { list->jumpToBottom(); }, tagRange(1, 20), tagRange(15, 20)},
        {"back at the start", [&] { list->jumpToTop(); }, tagRange(1, 20), tagRange(1, 7)},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_EQ(builtTags(list), step.built) << step.name;
        EXPECT_EQ(visibleTags(list), step.visible) << step.name;
    }
    // Rows 1 to 7 left the view and came back, yet were built once: leaving hides a row but keeps
    // what it built.
    for (int tag = 1; tag <= 20; ++tag) EXPECT_EQ(rowOf(list, tag)->builds, 1) << "row " << tag;
}

TEST_F(ListScrollViewTest, AScrollOverTimeBuildsTheRowsItPasses) {
    ListScrollView* list = showPlainList(40);
    list->scrollToPercentVertical(100, 1.0f);
    frames(30);
    // The bounds are loose because the exact count half way depends on the scroll's pace. They
    // still rule out a list that builds nothing on the way or builds all 40 rows at once.
    const std::vector<int> halfWay = builtTags(list);
    EXPECT_GT(halfWay.size(), 7u);
    EXPECT_LT(halfWay.size(), 40u);
    // Brings the total to 70 frames, about 1.17 seconds, so the scroll of one second has surely
    // ended.
    frames(40);
    EXPECT_EQ(builtTags(list), tagRange(1, 40));
    EXPECT_EQ(visibleTags(list), tagRange(35, 40));
}

TEST_F(ListScrollViewTest, ADraggedListBuildsAndHidesAsTheFingerMoves) {
    ListScrollView* list = showPlainList(20);
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    loom::Vec2 at(150, 100);
    input->began(1, at);
    for (int i = 0; i < 20; ++i) {
        // Each move gets its own frame, so the list follows the finger in steps of 20 instead of
        // one leap of 400.
        frames(1);
        at.y += 20;
        input->moved(1, at);
    }
    // The finger rests before it lifts, and no frame runs between the release and the checks, so
    // the scroll stays at 400. The lower edge at 700 cuts row 11, and with two rows ahead the
    // window ends at 13.
    frames(10);
    input->ended(1, at);
    // 400 points up: the first line at the top of the view is the sixth.
    EXPECT_EQ(builtTags(list), tagRange(1, 13));
    EXPECT_EQ(visibleTags(list), tagRange(5, 13));
}

// The window ends two tags past the lines that the view touches. The 350 high grid touches 3 lines
// of 140, so 3 * 3 + 2 = 11; the map touches 3 pots, so 3 + 2 = 5. The language grid would reach
// 10 but has 8 rows.
TEST_F(ListScrollViewTest, GridsAndHorizontalListsBuildWholeLinesAhead) {
    struct Case {
        const char* name;
        int width, height, itemSize, count;
        Direction direction;
        int perLine, endMargin;
        std::vector<int> built;
    } cases[] = {
        {"grid of three", 480, 350, 140, 30, Direction::Vertical, 3, 0, tagRange(1, 11)},
        {"map of pots", 600, 500, 250, 12, Direction::Horizontal, 1, 500, tagRange(1, 5)},
        {"language grid", 362, 148, 49, 8, Direction::Vertical, 2, 0, tagRange(1, 8)},
    };
    for (const Case& c : cases) {
        ListScrollView* list = ListScrollView::create(c.width, c.height, c.itemSize, c.count, c.direction,
                                                      c.perLine, c.endMargin);
        // These rows get no size or position, so what is built follows from their tags and the
        // list's item size.
        for (int tag = 1; tag <= c.count; ++tag) list->addChild(ListTestRow::create(), 1, tag);
        scene->addChild(list);
        EXPECT_EQ(builtTags(list), c.built) << c.name;
    }
}

// Each tag without a real row moves the end of the window on by one. The window would end at 7,
// and the gaps at 3 and 5 push it to 9.
TEST_F(ListScrollViewTest, TagsWithoutARowWidenTheWindow) {
    ListScrollView* list = ListScrollView::create(300, 300, 68, 20, Direction::Vertical, 1, 0);
    for (int tag = 1; tag <= 20; ++tag) {
        if (tag == 5) continue;  // no child at all
        if (tag == 3) {
            list->addChild(loom::Node::create(), 1, tag);  // a child that is no row
            continue;
        }
        list->addChild(ListTestRow::create(), 1, tag);
    }
    scene->addChild(list);
    EXPECT_EQ(builtTags(list), (std::vector<int>{1, 2, 4, 6, 7, 8, 9}));
}

// The index counts from 0, unlike the tags. Row 10 has its centre at 10 * 68 + 34 = 714; less half
// the view that is 564, out of 1060 that can scroll, or about 53.2 percent. Row 0 would give a
// negative offset and row 19 gives 1176, so they stop at 0 and 100.
TEST_F(ListScrollViewTest, CentringALineScrollsWithinTheEnds) {
    struct Case {
        const char* name;
        int count;
        int index;
        float seconds;
        float percent;  // where it ends, from the top
    } cases[] = {
        {"first row", 20, 0, 0, 0},
        {"middle row", 20, 10, 0, 56400.0f / 1060},
        {"last row", 20, 19, 0, 100},
        {"past the last row", 20, 40, 0, 100},
        {"middle row over a second", 20, 10, 1.0f, 56400.0f / 1060},
    };
    for (const Case& c : cases) {
        ListScrollView* list = showPlainList(c.count);
        list->setMoveTo(c.index, c.seconds);
        // A move with no duration must be finished when setMoveTo returns, so just the timed case
        // gets frames.
        if (c.seconds > 0) {
            EXPECT_TRUE(list->isAutoScrolling()) << c.name;
            frames(30);
            EXPECT_LT(list->getScrolledPercentVertical(), c.percent) << c.name;
            frames(40);
        }
        EXPECT_FALSE(list->isAutoScrolling()) << c.name;
        EXPECT_NEAR(list->getScrolledPercentVertical(), c.percent, 0.01) << c.name;
        list->removeFromParent();
    }
}

// The third case has 8 * 49 = 392 of rows but 2 lines of 4, which is 98 in a view of 148. Judging
// by rows instead of lines would start a scroll with no distance to cover.
TEST_F(ListScrollViewTest, CentringDoesNothingWhenNothingCanScroll) {
    struct Case {
        const char* name;
        int width, height, itemSize, count;
        Direction direction;
        int perLine;
    } cases[] = {
        {"all rows fit", 300, 300, 68, 4, Direction::Vertical, 1},
        {"all pots fit", 1000, 500, 250, 3, Direction::Horizontal, 1},
        {"rows overflow but their lines fit", 400, 148, 49, 8, Direction::Vertical, 4},
    };
    for (const Case& c : cases) {
        ListScrollView* list =
            ListScrollView::create(c.width, c.height, c.itemSize, c.count, c.direction, c.perLine, 0);
        scene->addChild(list);
        int moves = 0;
        // Counts move events as well as comparing positions, so a move to the same place would be
        // noticed too. The listener is added after the list joins the scene, which leaves out
        // moves made while it was set up.
        list->addEventListener([&](loom::ScrollView*, loom::ScrollView::EventType type) {
            if (type == loom::ScrollView::EventType::ContainerMoved) ++moves;
        });
        const loom::Vec2 before = list->getInnerContainerPosition();
        list->setMoveTo(3, 0);
        list->setMoveTo(3, 1.0f);
        EXPECT_FALSE(list->isAutoScrolling()) << c.name;
        EXPECT_EQ(moves, 0) << c.name;
        EXPECT_EQ(list->getInnerContainerPosition(), before) << c.name;
    }
}

TEST_F(ListScrollViewTest, CentringAPotOfAHorizontalMap) {
    ListScrollView* list = ListScrollView::create(600, 500, 250, 12, Direction::Horizontal, 1, 500);
    fillRows(list, 12, 250, true);
    scene->addChild(list);
    list->setMoveTo(5, 0);
    // Pot 5's line centre (125 + 1250) sits in the middle of the 600 wide view.
    EXPECT_FLOAT_EQ(-list->getInnerContainerPosition().x, 125 + 1250 - 300);
    // Index 5 is the pot tagged 6, because setMoveTo counts from 0 and tags from 1.
    EXPECT_TRUE(rowOf(list, 6)->isBuilt());
    EXPECT_FALSE(rowOf(list, 1)->isVisible());
}

TEST_F(ListScrollViewTest, OnlyAFollowingListAnswersItsRowsPicks) {
    struct Case {
        const char* name;
        bool follow;
        std::vector<int> picked;
    } cases[] = {
        {"following after setSelectIndex(3, false)", true, {5}},
        {"never told to follow", false, {}},
    };
    for (const Case& c : cases) {
        ListScrollView* list = showPlainList(8);
        if (c.follow) {
            list->setSelectIndex(3, false);
            EXPECT_EQ(pickedTags(list), std::vector<int>{3}) << c.name;
        }
        // The row only announces its pick. A following list answers by clearing row 3 and
        // selecting row 5; without one even the picked row stays unselected.
        rowOf(list, 5)->onCheckHandler();
        EXPECT_EQ(pickedTags(list), c.picked) << c.name;
        list->removeFromParent();
    }
}

// Passing true still selects the row, but it also ends the following begun by the call before, so
// the later pick of row 6 leaves row 4 selected.
TEST_F(ListScrollViewTest, SelectingWithIgnoreSetStopsFollowing) {
    ListScrollView* list = showPlainList(8);
    list->setSelectIndex(2, false);
    list->setSelectIndex(4, true);
    rowOf(list, 6)->onCheckHandler();
    EXPECT_EQ(pickedTags(list), std::vector<int>{4});
}

// Both lists follow and both hold a row tagged 5, and the event goes through one shared
// dispatcher. The tag alone cannot tell whose pick it is, so a list has to check that the row is
// its own.
TEST_F(ListScrollViewTest, APickIsObeyedOnlyByTheListHoldingTheRow) {
    ListScrollView* languages = showPlainList(8);
    ListScrollView* friends = showPlainList(8);
    languages->setSelectIndex(3, false);
    friends->setSelectIndex(2, false);
    rowOf(friends, 5)->onCheckHandler();
    EXPECT_EQ(pickedTags(languages), std::vector<int>{3});
    EXPECT_EQ(pickedTags(friends), std::vector<int>{5});
}

TEST_F(ListScrollViewTest, ThePickCarriesTheRowsTagFirst) {
    ListScrollView* list = showPlainList(8);
    int seenTag = 0;
    // Reads the user data as a pointer to int, so the tag must remain the first thing in whatever
    // the row sends.
    loom::Director::getInstance()->getEventDispatcher()->addCustomListener(
        ListViewItem::kCheckEvent,
        [&](loom::CustomEvent* event) { seenTag = *static_cast<int*>(event->getUserData()); });
    rowOf(list, 6)->onCheckHandler();
    EXPECT_EQ(seenTag, 6);
}

TEST_F(ListScrollViewTest, SelectAllTakesTheFirstRowsUpToTheLimit) {
    struct Case {
        const char* name;
        bool flag;
        int max;
        int missingTag;  // 0 for none
        std::vector<int> picked;
    } cases[] = {
        {"fifty of sixty", true, 50, 0, tagRange(1, 50)},
        {"limit above the count", true, 100, 0, tagRange(1, 60)},
        {"clear all", false, 50, 0, {}},
        {"a missing tag is not counted", true, 50, 10,
         [] {
             // With tag 10 missing, the limit of 50 is met by 9 rows before the gap and 41 after
             // it, 11 to 51.
             std::vector<int> tags = tagRange(1, 9);
             for (int tag = 11; tag <= 51; ++tag) tags.push_back(tag);
             return tags;
         }()},
    };
    for (const Case& c : cases) {
        ListScrollView* list = ListScrollView::create(300, 300, 68, 60, Direction::Vertical, 3, 0);
        for (int tag = 1; tag <= 60; ++tag)
            if (tag != c.missingTag) list->addChild(ListTestRow::create(), 1, tag);
        // Selects a row past the limit of 50 beforehand, so the test also shows that
        // setAllSelected clears the rows it does not take.
        list->setSelectIndex(55, true);
        list->setAllSelected(c.flag, c.max);
        EXPECT_EQ(pickedTags(list), c.picked) << c.name;
        EXPECT_EQ(list->getSelectedList(), c.picked) << c.name;
        EXPECT_EQ(list->getSelectedIndex(), c.picked.empty() ? -1 : c.picked.front()) << c.name;
    }
}

TEST_F(ListScrollViewTest, NothingSelectedGivesMinusOne) {
    ListScrollView* list = showPlainList(5);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_TRUE(list->getSelectedList().empty());
    // Tags start at 1, so index 0 matches no row and the selection stays empty.
    list->setSelectIndex(0, true);
    EXPECT_EQ(list->getSelectedIndex(), -1);
}

TEST_F(ListScrollViewTest, AGoneListStopsListeningAndItsRowsCanStillPick) {
    loom::EventDispatcher* dispatcher = loom::Director::getInstance()->getEventDispatcher();
    loom::RefPtr<ListTestRow> survivor;
    {
        ListScrollView* list = showPlainList(4);
        list->setSelectIndex(1, false);
        EXPECT_EQ(dispatcher->countCustomListeners(ListViewItem::kCheckEvent), 1u);
        // Keeps one row alive after its list is gone, so that it can still send a pick below.
        survivor = rowOf(list, 2);
        list->removeFromParent();
        frames(1);  // the autorelease pool lets it go
    }
    // The listener has to go with the list; if it stayed, the survivor's pick would call into a
    // destroyed object.
    EXPECT_EQ(dispatcher->countCustomListeners(ListViewItem::kCheckEvent), 0u);
    survivor->onCheckHandler();
    EXPECT_FALSE(survivor->picked);
}

}  // namespace

/*
 * Drives SelectButton and ButtonGroup on the live scene of ButtonTest, through simulated taps as
 * well as direct calls. One helper builds tabs from plain sized nodes, another lines three of them
 * up in a group whose callback appends to a shared list of reported indexes. Tests then compare
 * picture visibility, positions, the chosen index and that list. The list is not cleared between
 * steps, so expected values hold the whole history so far. The last two tests cover lifetime: a
 * group removed from inside its own callback, and a tab that outlives its group.
 */
#include <new>
#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "foundation/ButtonGroup.h"
#include "foundation/SelectButton.h"

namespace {

using loom::Vec2;

class ButtonGroupTest : public ButtonTest {
protected:
    // A negative selected size means the same size as the normal picture, so selecting such a tab
    // does not move its neighbours.
    SelectButton* tab(float width, float height, float selectedWidth = -1, float selectedHeight = -1) {
        return SelectButton::create(
            picture(width, height),
            picture(selectedWidth < 0 ? width : selectedWidth, selectedHeight < 0 ? height : selectedHeight),
            true);
    }

    // A row of three tabs, 100 wide with a gap of 10, at (100, 500): their centres are at x 100, 210, 320.
    ButtonGroup* showRow() {
        // Direction 1 lays out a row and 2 a column. Positions start at 0 inside the group, so the
        // third tab sits at 2 * (100 + 10) = 220, or x 320 in the scene.
        ButtonGroup* group = ButtonGroup::create(10, 1);
        for (int i = 0; i < 3; ++i) group->addButton(tab(100, 50));
        group->setPosition(100, 500);
        group->onGroupSelect = [this](int index) { reports.push_back(index); };
        scene->addChild(group);
        return group;
    }
    // The step of 110 is the tab width plus the gap of showRow. It holds while a tab is selected
    // too, because both pictures of these tabs are 100 wide.
    static Vec2 centreOf(int i) { return Vec2(100 + 110 * i, 500); }

    std::vector<int> reports;
};

TEST_F(ButtonGroupTest, SelectButtonPlacesItsSelectedPictureByType) {
    struct Case {
        int type;
        Vec2 anchor;
        // Position inside the sheet holder. With a selected picture 40 high, type 1 hangs from its
        // top edge at -40 and covers -80 to -40, while type 2 stands on its bottom edge at -20 and
        // covers -20 to 20. The unlisted type 7 is placed like type 0.
        float y;
    } cases[] = {{0, {0.5f, 0.5f}, 0}, {1, {0.5f, 1.0f}, -40}, {2, {0.5f, 0.0f}, -20}, {7, {0.5f, 0.5f}, 0}};
    for (const Case& c : cases) {
        SelectButton* button = SelectButton::create(picture(100, 30), picture(110, 40), true, false, c.type);
        ASSERT_NE(button, nullptr);
        loom::Node* selected = button->getSelectedSheet();
        EXPECT_EQ(selected->getAnchorPoint(), c.anchor) << c.type;
        EXPECT_FLOAT_EQ(selected->getPositionY(), c.y) << c.type;
        EXPECT_FALSE(selected->isVisible()) << c.type;
        EXPECT_EQ(selected->getParent(), button->getSheetHolder()) << c.type;
    }
}

TEST_F(ButtonGroupTest, SelectingSwapsThePictureAndItsSize) {
    SelectButton* button = SelectButton::create(picture(100, 30), picture(130, 44), true);
    struct Case {
        bool flag;
        bool normalVisible;
        float width, height;
    } cases[] = {{true, false, 130, 44}, {false, true, 100, 30}, {true, false, 130, 44}};
    // The same button goes through all steps, so the third one shows that returning to the
    // selected picture gives the same result as the first time.
    for (const Case& c : cases) {
        button->selected(c.flag);
        EXPECT_EQ(button->isSelected(), c.flag);
        EXPECT_EQ(button->getSheet()->isVisible(), c.normalVisible);
        EXPECT_EQ(button->getSelectedSheet()->isVisible(), !c.normalVisible);
        EXPECT_FLOAT_EQ(button->width(), c.width);
        EXPECT_FLOAT_EQ(button->height(), c.height);
    }
    // Half the difference of the picture widths: (130 - 100) / 2 = 15.
    EXPECT_FLOAT_EQ(button->sheetGap(), 15);
    // A tab without a selected picture is refused as a whole instead of being created with one
    // picture.
    EXPECT_EQ(SelectButton::create(picture(10, 10), nullptr, true), nullptr);
}

// The running position grows by the shown size of a tab plus the gap, and fractions are cut toward
// zero: the row gives 100 + 7 = 107, then 107 + 80.5 + 7 = 194.5, placed at 194. A column runs
// downwards, so 102.7 becomes -102 and not -103. A selected tab is also shifted by its sheet gap,
// which the running position does not carry on: with a first tab 120 wide, it sits at 10 and the
// next at 120 + 7 = 127.
TEST_F(ButtonGroupTest, LayoutTruncatesTheRunningPosition) {
    struct Case {
        const char* name;
        int gap, direction;
        std::vector<float> sizes;  // widths of a row, heights of a column
        int selected;
        float selectedExtra;  // the selected picture is this much larger along the layout
        std::vector<float> positions;
    } cases[] = {
        {"row", 7, 1, {100, 80.5f, 60}, -1, 0, {0, 107, 194}},
        {"column", 6, 2, {40, 50.7f, 30}, -1, 0, {0, -46, -102}},
        {"row with a wider selected first tab", 7, 1, {100, 80}, 0, 20, {10, 127}},
        {"row with a wider selected second tab", 7, 1, {100, 80}, 1, 20, {0, 117}},
        // The gap is half the width difference, in a column too.
        {"column with a selected tab", 6, 2, {40, 50}, 0, 10, {-5, -56}},
    };
    for (const Case& c : cases) {
        ButtonGroup* group = ButtonGroup::create(c.gap, c.direction);
        for (float size : c.sizes) {
            const bool row = c.direction == 1;
            // A column tab grows in width as well as height, because the shift comes from the
            // widths: (100 - 90) / 2 = 5, hence -5. The next tab follows from the height, 50 + 6 =
            // 56.
            SelectButton* button = row ? tab(size, 40, size + c.selectedExtra, 40)
                                       : tab(90, size, 90 + c.selectedExtra, size + c.selectedExtra);
            // The offset across the layout, 12 or 33, is set before adding, so the checks below
            // can show that the group moves tabs along its own axis and leaves the other
            // coordinate alone.
            button->setPosition(row ? 0 : 33, row ? 12 : 0);
            group->addButton(button);
        }
        // Selecting after all tabs are in place must lay the group out again, since the selected
        // picture may be larger.
        if (c.selected >= 0) group->setSelectIndex(c.selected, true);
        const auto& buttons = group->getButtons();
        ASSERT_EQ(buttons.size(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (c.direction == 1) {
                EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), c.positions[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(buttons[i]->getPositionY(), 12) << c.name << " " << i;
            } else {
                EXPECT_FLOAT_EQ(buttons[i]->getPositionY(), c.positions[i]) << c.name << " " << i;
                EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), 33) << c.name << " " << i;
            }
        }
    }
}

// The second tab moves from 100 + 7 = 107 to 100 + 20 = 120 without any further call.
TEST_F(ButtonGroupTest, ChangingTheGapLaysTheGroupOutAgain) {
    ButtonGroup* group = ButtonGroup::create(7, 1);
    group->addButton(tab(100, 40));
    group->addButton(tab(80, 40));
    group->changeGap(20);
    EXPECT_FLOAT_EQ(group->getButtons()[1]->getPositionX(), 120);
}

TEST_F(ButtonGroupTest, AddedButtonsCarryTheirIndexAndStayRepeatable) {
    ButtonGroup* group = ButtonGroup::create(7, 1);
    for (int i = 0; i < 3; ++i) {
        SelectButton* button = tab(50, 50);
        // Turned off on purpose: addButton has to turn it on again, or a second tap on the same
        // tab could go unreported.
        button->setRepeatable(false);
        group->addButton(button);
    }
    EXPECT_EQ(group->getSelectIndex(), -1);
    for (int i = 0; i < 3; ++i) {
        SelectButton* button = group->getButtons()[i].get();
        // The group stores the zero-based index as text in the user object of the tab, so a number
        // type here would make the cast fail.
        auto* index = dynamic_cast<loom::RefValue<std::string>*>(button->getUserObject());
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index->value(), std::to_string(i));
        EXPECT_TRUE(button->isRepeatable());
        EXPECT_EQ(button->getParent(), group);
    }
}

// Callbacks get the index plus one, leaving 0 to mean that nothing is selected: tapping index 1
// reports 2, and clearing with -1 reports 0. Choosing the current tab again still reports. A
// silent call changes the selection and leaves the list as it was.
TEST_F(ButtonGroupTest, TapsAndSelectionsReportTheOneBasedIndex) {
    struct Step {
        const char* name;
        int tapIndex;  // -1: none, the step calls setSelectIndex instead
        int selectIndex;
        bool silent;
        std::vector<int> reports;
        int selected;
    } steps[] = {
        {"tap the second tab", 1, 0, false, {2}, 1},
        {"tap it again", 1, 0, false, {2, 2}, 1},
        {"tap the third tab", 2, 0, false, {2, 2, 3}, 2},
        {"select the first silently", -1, 0, true, {2, 2, 3}, 0},
        {"select the first again aloud", -1, 0, false, {2, 2, 3, 1}, 0},
        {"clear aloud", -1, -1, false, {2, 2, 3, 1, 0}, -1},
        {"clear silently", -1, -1, true, {2, 2, 3, 1, 0}, -1},
    };
    ButtonGroup* group = showRow();
    for (const Step& step : steps) {
        if (step.tapIndex >= 0) {
            tap(centreOf(step.tapIndex));
            // Puts game time between one tap and the next, which matters for the repeated tap on
            // the same tab.
            wait(0.3);
        } else {
            group->setSelectIndex(step.selectIndex, step.silent);
        }
        EXPECT_EQ(reports, step.reports) << step.name;
        EXPECT_EQ(group->getSelectIndex(), step.selected) << step.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group->getButtons()[i]->isSelected(), i == step.selected) << step.name << " " << i;
    }
}

// A tab that counts how often its group asks it to redraw.
class CountingTab : public SelectButton {
public:
    // The steps short-circuit: a failed allocation skips both init calls, and the pictures are set
    // only once the base init has succeeded.
    static CountingTab* create(loom::Node* normal, loom::Node* selectedPicture) {
        auto* tab = new (std::nothrow) CountingTab();
        return loom::finishCreate(
            tab, tab && tab->init() && tab->initWithPictures(normal, selectedPicture, true, false, 0, false));
    }
    // Counts without calling the base version, so the number reflects requests alone.
    void onUpdate() override { ++updates; }
    int updates = 0;
};

TEST_F(ButtonGroupTest, SelectItemIndexAndUpdateTouchOneTab) {
    ButtonGroup* group = ButtonGroup::create(10, 1);
    std::vector<CountingTab*> tabs;
    for (int i = 0; i < 3; ++i) {
        tabs.push_back(CountingTab::create(picture(100, 50), picture(120, 50)));
        group->addButton(tabs.back());
    }
    group->onGroupSelect = [this](int index) { reports.push_back(index); };
    scene->addChild(group);
    // Selected silently so that the report list starts empty. The first tab is now 120 wide, which
    // puts the tabs at 10, 130 and 240.
    group->setSelectIndex(0, true);
    const std::vector<float> laidOut = {tabs[0]->getPositionX(), tabs[1]->getPositionX(), tabs[2]->getPositionX()};

    struct Step {
        const char* name;
        int index;
        bool flag;
        std::vector<bool> selected;
    } steps[] = {
        {"mark the third", 2, true, {true, false, true}},
        {"clear the first", 0, false, {false, false, true}},
        {"no such tab", 5, true, {false, false, true}},
        {"below the first", -1, true, {false, false, true}},
    };
    // Steps build on each other. A new layout would show at once: marking the third tab, also 120
    // wide, would shift it by 10. Indexes outside the group, 5 and -1, change nothing.
    for (const Step& step : steps) {
        group->setSelectItemIndex(step.index, step.flag);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs[i]->isSelected(), step.selected[i]) << step.name << " " << i;
        // One tab only: the group's own choice, its layout and its report stay as they were.
        EXPECT_EQ(group->getSelectIndex(), 0) << step.name;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(tabs[i]->getPositionX(), laidOut[i]) << step.name << " " << i;
        EXPECT_TRUE(reports.empty()) << step.name;
    }

    group->update();
    group->update();
    // Exactly two also means that adding, selecting and marking the tabs did not ask for a redraw.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs[i]->updates, 2) << i;
    EXPECT_TRUE(reports.empty());
}

TEST_F(ButtonGroupTest, AGroupMayBeRemovedByItsOwnReport) {
    ButtonGroup* group = showRow();
    // The handler clears itself and then removes the group while the group is still reporting, so
    // the group must not rely on its callback or its place in the scene once the call returns.
    group->onGroupSelect = [&](int index) {
        reports.push_back(index);
        group->onGroupSelect = nullptr;
        group->removeFromParent();
    };
    wait(0.1);  // only the scene holds the group now
    tap(centreOf(0));
    EXPECT_EQ(reports, std::vector<int>{1});
}

TEST_F(ButtonGroupTest, ATabKeptAfterItsGroupIsGoneReportsNothing) {
    loom::RefPtr<SelectButton> kept;
    {
        ButtonGroup* group = showRow();
        // This reference keeps the tab alive on its own. The frame after the removal lets the
        // group go, so the later tap reaches a tab whose group no longer exists and must not call
        // back into it.
        kept = group->getButtons()[0];
        group->removeFromParent();
        wait(0.1);
    }
    tapAlone(kept.get(), {100, 500});
    EXPECT_TRUE(reports.empty());
}

}  // namespace

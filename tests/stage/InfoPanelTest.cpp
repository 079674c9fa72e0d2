/*
 * Checks the stage label in two ways: the text built from a stage and step, then a live panel
 * whose label starts at step A and is rewritten by each update.
 */
#include <gtest/gtest.h>

#include "HudTestSupport.h"
#include "foundation/TextBox.h"
#include "stage/InfoPanel.h"

namespace {

// Steps 1 to 4 map to A to D, and a step outside that range falls back to A, so 0, 5 and -1 all
// give "7 - A".
TEST(InfoPanelText, StepLetters) {
    const struct {
        int stage;
        int step;
        const char* expected;
    } cases[] = {
        {12, 1, "12 - A"}, {12, 2, "12 - B"}, {12, 3, "12 - C"}, {12, 4, "12 - D"},
        {7, 0, "7 - A"},   {7, 5, "7 - A"},   {7, -1, "7 - A"},  {700, 4, "700 - D"},
    };
    for (const auto& c : cases) EXPECT_EQ(InfoPanel::labelText(c.stage, c.step), c.expected);
}

class InfoPanelTest : public hudtest::HudFixture {};

TEST_F(InfoPanelTest, ShowsTheFirstStepThenFollows) {
    loom::RefPtr<InfoPanel> panel(InfoPanel::create(31));
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel.get());
    TextBox* label = panel->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "31 - A");
    EXPECT_EQ(label->getPosition(), loom::Vec2(3, -2));
    EXPECT_EQ(label->getBoxWidth(), 124);
    EXPECT_EQ(label->getBoxHeight(), 50);
    panel->onUpdate(3);
    EXPECT_EQ(label->getText(), "31 - C");
    panel->onUpdate(9);
    EXPECT_EQ(label->getText(), "31 - A");
}

}  // namespace

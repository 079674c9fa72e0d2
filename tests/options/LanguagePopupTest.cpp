/*
 * Opens the language popup on a chosen language and drives it by taps, checking its layout, the
 * ticked row, the scroll position and what applying or closing does. A test goes through
 * openLanguages, ticks rows by tag, then taps apply or close and waits for the popup to leave the
 * scene. The results are read from the language manager, the stored settings and the request
 * queue. That state is shared and outlives a popup, so the looped tests remove the popup of the
 * case before.
 */
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "engine/nodes/ClippingNode.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ListScrollView.h"
#include "shop/LanguageItem.h"
#include "shop/LanguagePopup.h"

namespace {

using optionstest::OptionsTest;

class LanguagePopupTest : public OptionsTest {
protected:
    // The code is set before the popup is created, so the popup finds it as the language in use.
    // Writing the field directly stores nothing, so a later look at the settings sees just what
    // the popup itself saved.
    LanguagePopup* openLanguages(const std::string& code) {
        LanguageManager::getInstace()->languageCode = code;
        return showOpened(LanguagePopup::create());
    }
    // Gives null when no child has the tag or the child is not a language row. The helpers tick
    // and inWindow use the result unchecked, so they need a tag from 1 to 8.
    static LanguageItem* row(LanguagePopup* popup, int tag) {
        return dynamic_cast<LanguageItem*>(popup->getLanguageList()->getChildByTag(tag));
    }
    static std::vector<int> ticked(LanguagePopup* popup) {
        return popup->getLanguageList()->getSelectedList();
    }
    static SpriteButton* apply(LanguagePopup* popup) {
        return dynamic_cast<SpriteButton*>(
            popup->getContent()->getChildByTag(LanguagePopup::kApplyButtonTag));
    }
    // The tap goes to the button inside the row's check box, not to the row itself, and click then
    // waits long enough for the next tap to count.
    static void tick(LanguagePopup* popup, int tag) {
        click(row(popup, tag)->getCheckBox()->getBackgroundButton());
    }
    // The row lies inside the list's window on screen.
    static bool inWindow(LanguagePopup* popup, int tag) {
        ListScrollView* list = popup->getLanguageList();
        // Both the window and the row are compared in world coordinates, because scrolling moves
        // the rows but leaves the list's own frame where it is.
        const loom::Vec2 origin = list->convertToWorldSpace(loom::Vec2(0, 0));
        const loom::Rect window(origin.x, origin.y, list->getContentSize().width,
                                list->getContentSize().height);
        LanguageItem* item = row(popup, tag);
        // About the middle of a 181 by 49 row. The middle alone decides, so a row cut at its edge
        // still counts as in view.
        const loom::Vec2 middle = item->convertToWorldSpace(loom::Vec2(90, 25));
        return window.containsPoint(middle);
    }
};

TEST_F(LanguagePopupTest, ListsTheEightLanguagesTwoToALine) {
    LanguagePopup* popup = openLanguages("en");
    const std::vector<std::string> art = {
        "picture images/common/frame/frame_notice.png 506x405 at 0,0",
        "text 'Language' 360x50 at -3,124",
        "panel images/popup/setting/cbg.png 362x153 at -3,14",
        "ClippingNode at 0,0",
        "button images/common/btn/red_b.png 250x57 'Apply' at -2,-108",
        "button images/common/btn/btn_x.png 60x60 '' at 237,191",
    };
    // The whole description is compared, so an extra, missing or reordered piece fails as well as
    // a wrong size or place.
    EXPECT_EQ(overlaytest::describeArt(popup), art);

    auto* clipping =
        dynamic_cast<loom::ClippingNode*>(popup->getContent()->getChildByTag(LanguagePopup::kClippingTag));
    ASSERT_NE(clipping, nullptr);
    EXPECT_FLOAT_EQ(clipping->getAlphaThreshold(), 0.2f);
    ASSERT_NE(clipping->getStencil(), nullptr);
    EXPECT_EQ(clipping->getStencil()->getContentSize(), loom::Size2(358, 149));
    EXPECT_EQ(clipping->getStencil()->getPosition(), loom::Vec2(-3, 14));

    ListScrollView* list = popup->getLanguageList();
    ASSERT_NE(list, nullptr);
    // The list has to hang under the clipping node, or rows scrolled past the window would be
    // drawn over the rest of the card.
    EXPECT_EQ(list->getParent(), clipping);
    EXPECT_EQ(list->getPosition(), loom::Vec2(-181, -59));
    EXPECT_EQ(list->getContentSize(), loom::Size2(362, 148));
    // Four lines of 49 in a 148-high window: the last line is reached by scrolling.
    EXPECT_EQ(list->getInnerContainerSize(), loom::Size2(362, 196));
    EXPECT_EQ(list->getTotalCount(), 8);

    struct RowCase {
        int tag;
        const char* code;
        const char* flag;
        float x;
        float y;
    };
    // With the anchor at the top left, y is the row's upper edge. Row 8 at y 49 therefore fills
    // the inner container down to 0, and row 1 starts at its top, 196.
    const RowCase rows[] = {
        {1, "en", "images/popup/setting/en.png", 0, 196}, {2, "de", "images/popup/setting/de.png", 181, 196},
        {3, "fr", "images/popup/setting/fr.png", 0, 147}, {4, "es", "images/popup/setting/es.png", 181, 147},
        {5, "pt", "images/popup/setting/pt.png", 0, 98},  {6, "ko", "images/popup/setting/kr.png", 181, 98},
        {7, "ja", "images/popup/setting/ja.png", 0, 49},  {8, "zh", "images/popup/setting/zh.png", 181, 49},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        LanguageItem* item = row(popup, r.tag);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getCode(), r.code);
        EXPECT_EQ(item->getPosition(), loom::Vec2(r.x, r.y));
        EXPECT_EQ(item->getAnchorPoint(), loom::Vec2(0, 1));
        EXPECT_EQ(item->getContentSize(), loom::Size2(181, 49));
        EXPECT_EQ(picturePath(dynamic_cast<loom::Sprite*>(item->getFlag())), r.flag);
        EXPECT_EQ(item->getFlag()->getPosition(), loom::Vec2(125, 25));
        EXPECT_EQ(item->getCheckBox()->getPosition(), loom::Vec2(40, 25));
    }
    // One stripe behind each line.
    int stripes = 0;
    // Stripes and rows are children of the same list, so the cast picks out the stripes. A stripe
    // is as wide as the list and serves both rows of its line, which makes four for eight rows.
    for (loom::Node* child : list->getChildren())
        if (auto* stripe = dynamic_cast<loom::NineSliceSprite*>(child)) {
            ++stripes;
            EXPECT_EQ(stripe->getContentSize(), loom::Size2(362, 49));
            EXPECT_EQ(stripe->getPositionX(), 0);
        }
    EXPECT_EQ(stripes, 4);
}

TEST_F(LanguagePopupTest, TheLanguageInUseIsTickedAndInView) {
    struct OpenCase {
        const char* code;
        int row;
    };
    // "ko" and "kr" both tick row 6, and an unknown or empty code ticks row 1. Rows 7 and 8 are in
    // the last line, so those cases pass only if the popup scrolls to the ticked row on opening.
    const OpenCase cases[] = {{"en", 1}, {"de", 2}, {"ko", 6}, {"kr", 6},
                              {"ja", 7}, {"zh", 8}, {"it", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        manager->removeAllPopup();
        LanguagePopup* popup = openLanguages(c.code);
        EXPECT_EQ(popup->getCurrentLanguageIndex(), c.row);
        EXPECT_EQ(ticked(popup), std::vector<int>{c.row});
        EXPECT_TRUE(inWindow(popup, c.row));
    }
    // Opened on English, the last line waits below the window.
    manager->removeAllPopup();
    LanguagePopup* popup = openLanguages("en");
    // At the top of the list the window shows heights 48 to 196 of the inner container. Rows 7 and
    // 8 fill 0 to 49, so their middles at 25 are below it.
    EXPECT_FALSE(inWindow(popup, 7));
    EXPECT_FALSE(inWindow(popup, 8));
}

TEST_F(LanguagePopupTest, TickingARowLeavesItAloneTicked) {
    struct TickCase {
        const char* name;
        std::vector<int> taps;
        int ticked;
    };
    // Exactly one row stays ticked whatever is tapped. A tap on the ticked row must not clear it,
    // or there would be no language left to apply. The popup opens on English, so row 1 is the
    // ticked row at the start.
    const TickCase cases[] = {
        {"another row", {3}, 3},
        {"the ticked row again", {1}, 1},
        {"two rows in turn", {4, 2}, 2},
        {"a row twice", {5, 5}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->removeAllPopup();
        LanguagePopup* popup = openLanguages("en");
        for (int tag : c.taps) tick(popup, tag);
        EXPECT_EQ(ticked(popup), std::vector<int>{c.ticked});
    }
}

TEST_F(LanguagePopupTest, ApplyingTheSameLanguageOnlyCloses) {
    // French is ticked from the start, so apply finds the ticked row equal to the language in use:
    // no episode request may be queued.
    LanguagePopup* popup = openLanguages("fr");
    LanguageManager::getInstace()->changeLanguage("fr");
    click(apply(popup));
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(queued("getUserEpisode"), 0);
    EXPECT_EQ(LanguageManager::getInstace()->languageCode, "fr");
}

TEST_F(LanguagePopupTest, ApplyingAnotherLanguageKeepsItAndReloadsTheEpisodeOnce) {
    struct ApplyCase {
        int row;
        const char* code;
        const char* title;
        int applyTaps;
    };
    // An empty title means the translated title is not checked for that case. The last case taps
    // apply three times, and still one episode request may be queued.
    const ApplyCase cases[] = {{2, "de", "Sprache", 1}, {6, "ko", "", 1}, {8, "zh", "", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        manager->removeAllPopup();
        // The count of requests further down must cover this case alone.
        NetworkHandler::getInstance()->queue.clear();
        // From the second case on, the choice stored by the case before wins over "en" here. It is
        // openLanguages that puts the language in use back to English.
        LanguageManager::getInstace()->init("en");
        LanguagePopup* popup = openLanguages("en");
        // The last line is scrolled into view first.
        if (!inWindow(popup, c.row)) {
            popup->getLanguageList()->jumpToBottom();
            frames(2);
        }
        ASSERT_TRUE(inWindow(popup, c.row));
        tick(popup, c.row);
        for (int i = 0; i < c.applyTaps; ++i) {
            // A bare tap with three frames after it, instead of click with its fifteen, so the
            // repeated taps arrive in quick succession while the popup is still going away.
            tap(apply(popup));
            frames(3);
        }
        frames(kCloseFrames);
        EXPECT_FALSE(onScene(popup));
        EXPECT_EQ(LanguageManager::getInstace()->languageCode, c.code);
        EXPECT_EQ(queued("getUserEpisode"), 1);
        // Killed and started again: the choice is still there and wins over the device's language.
        loom::Settings::getInstance()->reload();
        EXPECT_EQ(loom::Settings::getInstance()->getString("language_code", ""), c.code);
        // The argument plays the device's language, and the stored code has to win over it.
        LanguageManager::getInstace()->init("en");
        EXPECT_EQ(LanguageManager::getInstace()->languageCode, c.code);
        if (*c.title) {
            EXPECT_EQ(LanguageManager::getInstace()->getText("popup_title_select_language"), c.title);
        }
    }
}

TEST_F(LanguagePopupTest, TheCloseButtonChangesNothing) {
    LanguagePopup* popup = openLanguages("en");
    // A row other than the one in use is ticked first, so the test shows that a tick alone has no
    // effect until apply is tapped.
    tick(popup, 4);
    click(dynamic_cast<SpriteButton*>(popup->getContent()->getChildByTag(LanguagePopup::kCloseButtonTag)));
    frames(kCloseFrames);
    EXPECT_FALSE(onScene(popup));
    EXPECT_EQ(LanguageManager::getInstace()->languageCode, "en");
    EXPECT_EQ(queued("getUserEpisode"), 0);
}

}  // namespace

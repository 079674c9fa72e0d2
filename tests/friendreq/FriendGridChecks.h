#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/CustomCheckBox.h"
#include "map/FriendGridPopup.h"

namespace friendreq {

// The check-all line of a friend-grid popup, tapped twice: cleared, no cell is marked; marked
// again, the first fifty are (of `cells` in the grid).
inline void expectCheckAllClearsAndMarksTheFirstFifty(FriendGridPopup* popup, int cells,
                                                      const std::function<void(loom::Node*)>& tap) {
    ASSERT_NE(popup, nullptr);
    CustomCheckBox* box = popup->getCheckAllBox();
    ASSERT_NE(box, nullptr);
    tap(box->getBackgroundButton());
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(popup->getFriendGrid()->getSelectedList().empty());
    tap(box->getBackgroundButton());
    EXPECT_TRUE(box->isChecked());
    std::vector<int> firstFifty;
    for (int tag = 1; tag <= cells && tag <= 50; ++tag) firstFifty.push_back(tag);
    EXPECT_EQ(popup->getFriendGrid()->getSelectedList(), firstFifty);
}

}  // namespace friendreq

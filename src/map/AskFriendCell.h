#pragma once

#include "core/FriendInfo.h"
#include "foundation/CustomCheckBox.h"
#include "foundation/ListViewItem.h"

// The plain friend cell of the ask-for-wands popup: the cell picture, a check box that holds the
// selection and the friend's first name. SendRequest shows it when no other cell is plugged into
// SendRequestHooks.
class AskFriendCell : public ListViewItem {
public:
    static AskFriendCell* create(const FriendInfo& friendInfo, bool selected);
    ~AskFriendCell() override;
    const char* typeName() const override { return "AskFriendCell"; }

    bool isSelect() override;
    // Sets the mark without telling anyone.
    void onSelect(bool selected) override;

    CustomCheckBox* getCheckBox() const { return checkBox.get(); }

private:
    bool initWithFriend(const FriendInfo& friendInfo, bool selected);

    loom::RefPtr<CustomCheckBox> checkBox;
};

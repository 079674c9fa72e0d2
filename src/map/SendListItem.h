#pragma once

#include <string>

#include "foundation/ListViewItem.h"
#include "map/SendItemInfo.h"

class CustomCheckBox;

// One friend cell of the send grid: check box, picture and short name. Every cell starts
// checked; InboxContent reads the checked cells when Send All is tapped. The ask-for-wands
// popup builds the same cells, and the invite popup's cells are the same cell.
class SendListItem : public ListViewItem {
public:
    static constexpr const char* kBackground = "images/navigate/cbg_item.png";
    static constexpr const char* kCheckBackground = "images/common/icon/icon_check_bg.png";
    static constexpr const char* kCheckMark = "images/common/icon/icon_check.png";

    static SendListItem* create(const SendItemInfo& info);
    ~SendListItem() override;
    const char* typeName() const override { return "SendListItem"; }

    virtual bool initWithParams(const SendItemInfo& info);
    bool isSelect() override;
    void onInit() override;
    // Marks or clears the box without its own callback.
    void onSelect(bool selected) override;

    loom::RefPtr<CustomCheckBox> checkBox;
    std::string photoUrl;

protected:
    // Background, check box (marked or not), short name; the picture at `url` comes with onInit.
    bool buildCell(const std::string& name, const std::string& url, bool marked);
};

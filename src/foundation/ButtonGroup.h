#pragma once

#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "foundation/SelectButton.h"

// A row or column of tabs with one of them selected; a tap on a tab reports its 1-based index
// (also when it was already selected). The drawer, inbox, ranking and HUD tabs use it.
class ButtonGroup : public loom::Node {
public:
    static constexpr int kRow = 1;

    // Direction 1 lays the buttons out in a row, any other value in a column.
    static ButtonGroup* create(int gap, int direction);
    ~ButtonGroup() override;
    const char* typeName() const override { return "ButtonGroup"; }
    bool initWithParams(int gap, int direction);

    void addButton(SelectButton* button);
    // -1 selects none; unless silent, onGroupSelect hears the 1-based index even when unchanged.
    void setSelectIndex(int index, bool silent);
    int getSelectIndex() const { return selectedIndex; }
    void changeGap(int gap);
    void setSelectItemIndex(int index, bool flag);
    // Lets every button redraw itself.
    void update();
    using loom::Node::update;
    const std::vector<loom::RefPtr<SelectButton>>& getButtons() const { return groupButtons; }

    std::function<void(int)> onGroupSelect;

private:
    void onButtonClick(loom::Ref* userObject);
    void selectOnly(int index);
    void layout();
    void announce();

    int buttonGap = 0;
    std::vector<loom::RefPtr<SelectButton>> groupButtons;
    int groupDirection = kRow;
    int selectedIndex = -1;
};

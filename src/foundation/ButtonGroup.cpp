/*
 * Keeps a list of tabs and the index of the selected one, and lays the tabs out one after another
 * along one axis. A tap comes in through the closure and the index text that addButton puts on the
 * button. From there, as from setSelectIndex, selectOnly restyles and re-places the buttons, and
 * announce then tells the listener. The index is 0-based inside the group and 1-based for the
 * listener.
 */
#include "foundation/ButtonGroup.h"

#include <string>

#include "foundation/StringUtil.h"

ButtonGroup* ButtonGroup::create(int gap, int direction) {
    auto* group = new (std::nothrow) ButtonGroup();
    return loom::finishCreate(group, group && group->initWithParams(gap, direction));
}

ButtonGroup::~ButtonGroup() {
    // A button kept elsewhere must not call back into a group that is gone.
    for (auto& button : groupButtons) button->onClick = nullptr;
}

bool ButtonGroup::initWithParams(int gap, int direction) {
    if (!loom::Node::init()) return false;
    buttonGap = gap;
    groupDirection = direction;
    selectedIndex = -1;
    return true;
}

void ButtonGroup::addButton(SelectButton* button) {
    if (!button) return;
    const int index = static_cast<int>(groupButtons.size());
    button->setRepeatable(true);
    button->onClick = [this](loom::Ref* userObject) { onButtonClick(userObject); };
    // The button carries its place in the list as text, fixed when it is added; reordering
    // groupButtons later would make taps select the wrong tab.
    button->setUserObject(loom::RefValue<std::string>::create(std::to_string(index)));
    addChild(button);
    groupButtons.emplace_back(button);
    layout();
}

void ButtonGroup::onButtonClick(loom::Ref* userObject) {
    auto* indexText = dynamic_cast<loom::RefValue<std::string>*>(userObject);
    if (!indexText) return;
    // The listener called by announce may drop the last outside reference to this group; `keep`
    // holds it until the function returns.
    loom::RefPtr<ButtonGroup> keep(this);
    const int index = StringUtil::getStoI(indexText->value());
    if (index != selectedIndex) selectOnly(index);
    announce();
}

void ButtonGroup::setSelectIndex(int index, bool silent) {
    loom::RefPtr<ButtonGroup> keep(this);
    if (index != selectedIndex) selectOnly(index);
    if (!silent) announce();
}

void ButtonGroup::selectOnly(int index) {
    for (std::size_t i = 0; i < groupButtons.size(); ++i)
        groupButtons[i]->selected(static_cast<int>(i) == index);
    selectedIndex = index;
    layout();
}

void ButtonGroup::announce() {
    if (!onGroupSelect) return;
    // The listener may close the drawer that holds this group.
    std::function<void(int)> call = onGroupSelect;
    // With nothing selected the listener hears 0, since -1 + 1 = 0.
    call(selectedIndex + 1);
}

void ButtonGroup::changeGap(int gap) {
    buttonGap = gap;
    layout();
}

// Changes the look of one button; selectedIndex and the positions stay as they were until the next
// layout.
void ButtonGroup::setSelectItemIndex(int index, bool flag) {
    if (index < 0 || index >= static_cast<int>(groupButtons.size())) return;
    groupButtons[index]->selected(flag);
}

void ButtonGroup::update() {
    for (auto& button : groupButtons) button->onUpdate();
}

void ButtonGroup::layout() {
    int position = 0;
    for (auto& button : groupButtons) {
        const bool isSelected = button->isSelected();
        if (groupDirection == kRow) {
            // The sheetGap shift is not added to `position`, so it moves just the selected button.
            // Two buttons 100 wide with a gap of 10 start at 0 and 110.
            button->setPositionX(position + (isSelected ? button->sheetGap() : 0));
            position = static_cast<int>(position + button->width() + buttonGap);
        } else {
            // Columns grow downwards, so y falls: heights of 50 with a gap of 10 give 0, -60,
            // -120.
            button->setPositionY(position - (isSelected ? button->sheetGap() : 0));
            position = static_cast<int>(position - (button->height() + buttonGap));
        }
    }
}

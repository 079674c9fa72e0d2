/*
 * Builds the paint mode toggle and the pause button and turns their presses into events. The
 * button callbacks capture the bare panel pointer, so init attaches them and the destructor clears
 * them. Both events carry the address of a local variable, so a listener has to read the value
 * during the dispatch and must not keep the pointer.
 */
#include "stage/TogglePanel.h"

#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ButtonGroup.h"
#include "foundation/ImageManager.h"
#include "foundation/SelectButton.h"
#include "foundation/SpriteButton.h"
#include "stage/PaintMode.h"
#include "stage/StagePause.h"

namespace {

SelectButton* modeButton(const char* picture, const char* selectedPicture) {
    return SelectButton::create(ImageManager::getSprite(picture), ImageManager::getSprite(selectedPicture),
                                true);
}

}  // namespace

TogglePanel* TogglePanel::create() {
    auto* panel = new (std::nothrow) TogglePanel();
    return loom::finishCreate(panel, panel && panel->init());
}

TogglePanel::~TogglePanel() {
    // Buttons kept elsewhere must not call back into a panel that is gone.
    if (modeGroup) modeGroup->onGroupSelect = nullptr;
    if (pauseButton) pauseButton->onClick = nullptr;
}

bool TogglePanel::init() {
    if (!Node::init()) return false;
    modeGroup = ButtonGroup::create(12, ButtonGroup::kRow);
    SelectButton* fill = modeButton(kFillPicture, kFillSelectedPicture);
    SelectButton* mark = modeButton(kMarkPicture, kMarkSelectedPicture);
    pauseButton = SpriteButton::create(ImageManager::getSprite(kPausePicture), true);
    // Checked before anything is wired or added, so a missing button fails the whole panel.
    if (!modeGroup || !fill || !mark || !pauseButton) return false;
    modeGroup->addButton(fill);
    modeGroup->addButton(mark);
    // Chosen before the handler is attached, so building the panel sends no "mode_change".
    showFillMode();
    modeGroup->onGroupSelect = [this](int index) { onModeSelect(index); };
    pauseButton->onClick = [this](loom::Ref*) { onPauseHandler(); };
    addChild(modeGroup.get());
    addChild(pauseButton.get());
    onResize();
    return true;
}

void TogglePanel::onResize() {
    const bool landscape = GameConfig::getInstance()->isLandscape();
    // Portrait widens the gap from 12 to 42 and moves the two controls from 220 to 280 points
    // apart, evenly around the panel's origin.
    modeGroup->changeGap(landscape ? 12 : 42);
    modeGroup->setPositionX(landscape ? -110 : -140);
    pauseButton->setPositionX(landscape ? 110 : 140);
}

void TogglePanel::showFillMode() {
    // Saying so would only echo the board, and would move the stage tutorial on.
    modeGroup->setSelectIndex(0, true);
}

// The index here counts from 1, while setSelectIndex in showFillMode takes 0 for the same fill
// button. Anything other than 2 selects fill.
void TogglePanel::onModeSelect(int index) {
    int mode = index == 2 ? PAINT_MARK : PAINT_FILL;
    getEventDispatcher()->dispatchCustomEvent("mode_change", &mode);
}

// The extra reference keeps the panel alive to the end of the method, even if a "pause" listener
// takes it off the scene. The event goes out before the card is created, so play is paused first.
void TogglePanel::onPauseHandler() {
    // The scene locks and hides the board, the clock stops.
    loom::RefPtr<TogglePanel> keepAlive(this);
    int fromButton = 1;
    getEventDispatcher()->dispatchCustomEvent("pause", &fromButton);
    // The card answers with "resume", "quit" or "retry".
    GameManager::getInstance()->showPopup(StagePause::create(), false);
}

#pragma once

#include "engine/core/Node.h"

class ButtonGroup;
class SpriteButton;

// The fill/mark toggle of the stage HUD with the pause button beside it. The toggle tells the
// board and the stage tutorial the paint mode through "mode_change"; the pause button raises
// "pause" and opens the pause card. GamePanel creates it once per stage scene and lays it out.
class TogglePanel : public loom::Node {
public:
    static constexpr const char* kFillPicture = "images/stage/btn_draw.png";
    static constexpr const char* kFillSelectedPicture = "images/stage/btn_draw_select.png";
    static constexpr const char* kMarkPicture = "images/stage/btn_off.png";
    static constexpr const char* kMarkSelectedPicture = "images/stage/btn_off_select.png";
    static constexpr const char* kPausePicture = "images/stage/btn_pause.png";

    // Null on failure.
    static TogglePanel* create();
    ~TogglePanel() override;
    bool init() override;

    // Spreads the toggle and the pause button wider in portrait.
    void onResize();
    // Shows fill chosen without announcing it: every new board starts in fill mode.
    void showFillMode();

    ButtonGroup* getModeGroup() const { return modeGroup.get(); }
    SpriteButton* getPauseButton() const { return pauseButton.get(); }
    const char* typeName() const override { return "TogglePanel"; }

protected:
    TogglePanel() = default;

    // The 1-based index of the chosen mode: 1 fill, 2 mark.
    void onModeSelect(int index);
    void onPauseHandler();

private:
    loom::RefPtr<ButtonGroup> modeGroup;
    loom::RefPtr<SpriteButton> pauseButton;
};

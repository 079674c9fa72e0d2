#pragma once

#include "engine/core/Node.h"

class SpriteButton;
class TextBox;

// The two page buttons at the bottom of the episode map with the current episode's number
// between them: they load the previous or the next episode's map. The map creates it.
class PagerPanel : public loom::Node {
public:
    static constexpr const char* kBackground = "images/panels/bg_pager_panel.png";
    static constexpr const char* kLeftPicture = "images/panels/btn_pager_left.png";
    static constexpr const char* kRightPicture = "images/panels/btn_pager_right.png";
    static constexpr float kButtonX = 51;

    static PagerPanel* create();
    const char* typeName() const override { return "PagerPanel"; }
    bool init() override;

    void onLeftBtnHandler();
    void onRightBtnHandler();
    void onUpdateBtnState();

    loom::RefPtr<SpriteButton> leftButton;
    loom::RefPtr<SpriteButton> rightButton;
    loom::RefPtr<TextBox> episodeLabel;

protected:
    PagerPanel() = default;

private:
    SpriteButton* addButton(const char* picture, float x);
};

#pragma once

#include <string>

#include "foundation/SpriteButton.h"

class TextBox;

// One counter of the player's wands, gold or jigsaw pieces: the counter plate with its icon, the
// plus sign and a number box, the whole plate one button that opens the matching shop. The map's
// user panel builds its three counters from it; the stage and jigsaw HUDs can show the same
// counter. Positions of what it holds count from the plate's centre.
class PanelCounter : public SpriteButton {
public:
    static constexpr const char* kPlate = "images/panels/cbg.png";
    static constexpr const char* kPlus = "images/panels/btn_plus.png";
    static constexpr float kPlusX = 39;
    static constexpr int kValueWidth = 75;
    static constexpr int kValueHeight = 45;
    static constexpr const char* kValueStyle = "common_txt_001";
    static constexpr int kValueSize = 28;
    static constexpr float kValueX = -16;
    static constexpr float kValueY = -2;

    // Null when the plate or the number box cannot be made.
    static PanelCounter* create(const std::string& iconPath, float iconX);
    const char* typeName() const override { return "PanelCounter"; }

    bool initWithIcon(const std::string& iconPath, float iconX);
    // Puts a picture or box on the plate at (x, y) from its centre.
    void addToPlate(loom::Node* node, float x, float y);
    loom::Node* getPlate() const { return plate.get(); }

    // The counter's main number box.
    loom::RefPtr<TextBox> valueLabel;
    loom::RefPtr<loom::Node> icon;

protected:
    PanelCounter() = default;

private:
    loom::RefPtr<loom::Node> plate;
};

#pragma once

#include <string>

#include "engine/core/Node.h"

class TextBox;

// The stage-and-step label of the stage HUD ("12 - B"). GamePanel creates it once per stage scene
// and updates it whenever the scene builds the board of a step.
class InfoPanel : public loom::Node {
public:
    static constexpr const char* kBackground = "images/stage/cbg_info.png";

    // Null on failure.
    static InfoPanel* create(int stage);
    virtual bool initWithParams(int stage);

    // Shows the step; anything but 2, 3 or 4 reads as the first step.
    void onUpdate(int step);
    // "%d - A" .. "%d - D" with the stage number.
    static std::string labelText(int stage, int step);

    TextBox* getLabel() const { return label.get(); }
    const char* typeName() const override { return "InfoPanel"; }

    int stage = 0;
    loom::RefPtr<TextBox> label;

protected:
    InfoPanel() = default;
};

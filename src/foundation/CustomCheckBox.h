#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "foundation/SpriteButton.h"

// A check mark over a tappable background; a new box is checked. A tap flips the mark and tells
// onChange the new state. The friend cells, the check-all lines and the language rows use it.
class CustomCheckBox : public loom::Node {
public:
    // Pictures by image path (a missing file shows the default picture). Null when setting up fails.
    static CustomCheckBox* create(const std::string& backgroundPath, const std::string& markPath);
    ~CustomCheckBox() override;
    const char* typeName() const override { return "CustomCheckBox"; }

    // Shows or hides the mark without telling onChange.
    void setCheck(bool flag);
    bool isChecked() const;

    SpriteButton* getBackgroundButton() const { return backgroundButton.get(); }
    loom::Node* getCheckMark() const { return checkMark.get(); }

    std::function<void(bool)> onChange;

private:
    bool initWithPictures(const std::string& backgroundPath, const std::string& markPath);
    void onTapHandler();

    loom::RefPtr<loom::Node> checkBackground;
    loom::RefPtr<loom::Node> checkMark;
    loom::RefPtr<SpriteButton> backgroundButton;
};

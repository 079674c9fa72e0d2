#pragma once

#include "foundation/SpriteButton.h"

// A tab: a button with a second picture shown while it is selected. ButtonGroup keeps one of a row
// or column of them selected (the drawer tabs, inbox and ranking tabs, the stage HUD's mode toggle).
class SelectButton : public SpriteButton {
public:
    // Type 1 hangs the selected picture below the button's centre, type 2 lifts it half its height
    // less; other types centre it. Null without both pictures.
    static SelectButton* create(loom::Node* normal, loom::Node* selectedPicture, bool enabled,
                                bool noScale = false, int type = 0, bool noTint = false);
    const char* typeName() const override { return "SelectButton"; }

    virtual void selected(bool flag);
    // A hook for tabs that redraw themselves; nothing here.
    virtual void onUpdate();

    bool isSelected() const { return selectedState; }
    // How much wider half the selected picture is than half the normal one.
    float sheetGap() const;
    // Size of the picture now shown.
    float width() const;
    float height() const;
    loom::Node* getSelectedSheet() const { return selectedSheet.get(); }

protected:
    bool initWithPictures(loom::Node* normal, loom::Node* selectedPicture, bool enabled, bool noScale,
                          int type, bool noTint);

    bool selectedState = false;
    loom::RefPtr<loom::Node> selectedSheet;

private:
    loom::Node* visiblePicture() const;
};

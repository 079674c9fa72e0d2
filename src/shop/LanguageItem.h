#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "foundation/ListViewItem.h"

class CustomCheckBox;

// One row of the language list: the language's flag and a check box. Ticking it tells the list,
// which keeps exactly one row ticked. Built whole at creation so the list can tick it before it
// ever scrolls into view. LanguagePopup makes the rows.
class LanguageItem : public ListViewItem {
public:
    static constexpr int kWidth = 181;
    static constexpr int kHeight = 49;

    // Null when setting up fails.
    static LanguageItem* create(const std::string& code);
    ~LanguageItem() override;
    const char* typeName() const override { return "LanguageItem"; }

    virtual bool initWithParams(const std::string& code);
    bool isSelect() override;
    void onSelect(bool selected) override;

    const std::string& getCode() const { return languageCode; }
    CustomCheckBox* getCheckBox() const { return checkBox.get(); }
    loom::Node* getFlag() const { return flag.get(); }

private:
    loom::RefPtr<CustomCheckBox> checkBox;
    loom::RefPtr<loom::Node> flag;
    std::string languageCode;
};

#pragma once

#include "engine/core/Node.h"

class TextBox;

// The toast beside the HUD's toggle that tells a player who stopped making progress that an item
// would help: it slides in, stays five seconds, slides on and removes itself. The HUD shows one
// when its recommendation timer finds an item worth using.
class ItemRecommend : public loom::Node {
public:
    static constexpr float kSlide = 200;
    static constexpr float kInTime = 0.5f;
    static constexpr float kStayTime = 5;
    static constexpr float kOutTime = 0.3f;

    static ItemRecommend* create();
    bool init() override;
    void onEnter() override;
    // Stops the toast and takes it off the screen.
    void removeItemRecommend();

    TextBox* getText() const { return text.get(); }
    const char* typeName() const override { return "ItemRecommend"; }

protected:
    ItemRecommend() = default;

private:
    loom::RefPtr<TextBox> text;
    bool started = false;
};

#pragma once

#include "engine/core/Node.h"

class BoardCursorInfo;

// The marker that follows the finger over the board: the wand with its count badge while painting,
// or the icon of the item being aimed. Owned and moved by BoardMain.
class BoardCursor : public loom::Node {
public:
    static BoardCursor* create();
    bool init() override;

    // Passes the count to the badge.
    void onUpdate(int count);
    // The item's icon in place of the wand; the badge hides. An unknown kind shows no icon.
    void useItem(int itemKind);
    // The wand again, with its badge.
    void unUseItem();

    BoardCursorInfo* getBadge() const { return badge.get(); }
    loom::Node* getIcon() const { return icon.get(); }
    const char* typeName() const override { return "BoardCursor"; }

protected:
    BoardCursor() = default;

private:
    void showIcon(const char* path, const loom::Vec2& at);

    loom::RefPtr<loom::Node> icon;
    loom::RefPtr<BoardCursorInfo> badge;
};

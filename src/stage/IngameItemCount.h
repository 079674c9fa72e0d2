#pragma once

#include "engine/core/Node.h"

// The stock badge on an item button: a lock while the item is locked (and not free on this
// stage), else a tick while the item is selected, "Free" on the item's unlock stage, a plus when
// none are held, or the count. Used by the item bar and by the item unlock and gift popups.
class IngameItemCount : public loom::Node {
public:
    // What the badge shows.
    enum Face { FACE_LOCK, FACE_TICK, FACE_FREE, FACE_PLUS, FACE_COUNT };

    static constexpr const char* kFreeText = "Free";
    static constexpr float kLockScale = 0.6f;

    static IngameItemCount* create(int count, bool unlocked, bool free);
    virtual bool initWithParams(int count, bool unlocked, bool free);

    // A count below zero shows as none held.
    void onUpdate(int count);
    // The tick of a selected item.
    void check(bool on);

    static Face faceFor(int count, bool unlocked, bool free, bool ticked);
    Face getFace() const { return faceFor(count, unlocked, free, ticked); }
    loom::Node* getHolder() const { return holder.get(); }
    const char* typeName() const override { return "IngameItemCount"; }

    int count = 0;
    bool unlocked = false;
    bool free = false;
    bool ticked = false;

protected:
    IngameItemCount() = default;

private:
    void redraw();
    void showPicture(const char* path);
    void showText(const std::string& text);

    loom::RefPtr<loom::Node> holder;
};

#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Sprite.h"

// A frame animation whose frames are equal cells of one sheet, in rows from its top-left corner:
// the loading spinner, item effects, marbles, the stage-complete banner and the two-frame music and
// sound switches. Steps on the engine's frames in whole milliseconds; a hidden animation stands
// still.
class SpriteAnimation : public loom::Sprite {
public:
    // A frame count below 1 (the screens pass -1) means one row of the sheet. Null without a
    // texture or with a frame smaller than one pixel. A sheet narrower than one frame (a missing
    // sheet shows the default picture) gives one column and one frame.
    static SpriteAnimation* create(loom::Texture* texture, int frameWidth, int frameHeight, int delayMs,
                                   int frameCount, bool flagA, bool flagB);
    // The same on the sheet of an image path, through ImageManager::getTexture.
    static SpriteAnimation* create(const std::string& sheetPath, int frameWidth, int frameHeight, int delayMs,
                                   int frameCount, bool flagA, bool flagB);

    bool initWithSheet(loom::Texture* texture, int frameWidth, int frameHeight, int delayMs, int frameCount,
                       bool flagA, bool flagB);
    const char* typeName() const override { return "SpriteAnimation"; }

    // Plays `loops` passes (-1 for ever; 0 and 1 both play one) from the frame now shown.
    void runAnimation(int loops, bool resetAtEnd, bool hideAtEnd, int unused);
    // Shows frame n at once, clamped to the sheet's frames; a running animation keeps running.
    void changeFrame(int n);
    void stopAnimation();
    // Shows currentFrame.
    void render();
    void setFlipX(bool flag);
    void setFlipY(bool flag);

    void update(float dt) override;

    int getCurrentFrame() const { return currentFrame; }
    int getFrameCount() const { return frameCount; }
    int getFrameColumns() const { return frameColumns; }
    int getLoopsLeft() const { return loopsLeft; }
    int getElapsedMs() const { return elapsedMs; }
    const loom::Rect& getFrameRect() const { return frameRect; }
    bool isAnimating() const;

    // Called once when a finite animation has played its last pass.
    std::function<void()> onFinished;

protected:
    // The rectangle of frame n in the sheet.
    loom::Rect rectOfFrame(int n) const;
    void showFrame(int n);
    // The last pass ended: the end state, then onFinished.
    void finish();

    int frameDelay = 0;
    // The last two arguments of create, kept as given.
    bool flagA = false;
    bool flagB = false;
    int frameColumns = 1;
    int currentFrame = 0;
    int loopsLeft = 0;
    bool resetAtEnd = true;
    bool hideAtEnd = false;
    int elapsedMs = 0;
    loom::Rect frameRect;
    int frameCount = 1;
    int frameWidth = 0;
    int frameHeight = 0;
};

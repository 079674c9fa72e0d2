/*
 * Plays the cells of a sprite sheet as an animation by moving the sprite's texture rectangle.
 * runAnimation registers the node for engine updates, update adds up time and advances
 * currentFrame, and render turns that number into a rectangle through rectOfFrame. When the last
 * pass ends, finish applies the end state, stops the updates and calls onFinished. changeFrame
 * also works without a running animation, so the class can serve as a plain multi-frame picture.
 */
#include "foundation/SpriteAnimation.h"

#include <algorithm>

#include "engine/core/Scheduler.h"
#include "foundation/ImageManager.h"

SpriteAnimation* SpriteAnimation::create(loom::Texture* texture, int frameWidth, int frameHeight, int delayMs,
                                         int frameCount, bool flagA, bool flagB) {
    auto* animation = new (std::nothrow) SpriteAnimation();
    return loom::finishCreate(animation,
                              animation && animation->initWithSheet(texture, frameWidth, frameHeight, delayMs,
                                                                    frameCount, flagA, flagB));
}

SpriteAnimation* SpriteAnimation::create(const std::string& sheetPath, int frameWidth, int frameHeight,
                                         int delayMs, int frameCount, bool flagA, bool flagB) {
    return create(ImageManager::getTexture(sheetPath), frameWidth, frameHeight, delayMs, frameCount, flagA,
                  flagB);
}

bool SpriteAnimation::initWithSheet(loom::Texture* texture, int width, int height, int delayMs, int count,
                                    bool a, bool b) {
    // Sizes below 1 are refused here because the column count divides by frameWidth.
    if (!texture || width < 1 || height < 1) return false;
    frameWidth = width;
    frameHeight = height;
    frameDelay = delayMs;
    flagA = a;
    flagB = b;
    // At least one column, so a sheet narrower than a frame still has its one frame.
    frameColumns = std::max(1, texture->getPixelsWide() / frameWidth);
    // Either way the count is at least 1, which changeFrame relies on for a valid clamp range.
    frameCount = count < 1 ? frameColumns : count;
    frameRect = rectOfFrame(0);
    if (!initWithTexture(texture, frameRect)) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

loom::Rect SpriteAnimation::rectOfFrame(int n) const {
    // Frames run left to right, then down: with 4 columns, frame 6 is column 2 of row 1.
    const int column = n % frameColumns;
    const int row = n / frameColumns;
    return loom::Rect(float(frameWidth * column), float(frameHeight * row), float(frameWidth),
                      float(frameHeight));
}

void SpriteAnimation::showFrame(int n) {
    frameRect = rectOfFrame(n);
    setTextureRect(frameRect);
}

void SpriteAnimation::runAnimation(int loops, bool reset, bool hide, int /*unused*/) {
    loopsLeft = loops;
    resetAtEnd = reset;
    hideAtEnd = hide;
    // Removing the old registration first lets a running animation be restarted without being
    // scheduled twice.
    unscheduleUpdate();
    scheduleUpdate();
    render();
}

void SpriteAnimation::changeFrame(int n) {
    currentFrame = std::clamp(n, 0, frameCount - 1);
    render();
}

void SpriteAnimation::stopAnimation() {
    unscheduleUpdate();
}

void SpriteAnimation::render() {
    showFrame(currentFrame);
}

void SpriteAnimation::setFlipX(bool flag) {
    // The flip is done through the scale, so it replaces any horizontal scale set before.
    setScaleX(flag ? -1.0f : 1.0f);
}

void SpriteAnimation::setFlipY(bool flag) {
    setScaleY(flag ? -1.0f : 1.0f);
}

bool SpriteAnimation::isAnimating() const {
    return getScheduler()->hasUpdate(this);
}

void SpriteAnimation::update(float dt) {
    if (!isVisible()) return;
    // Whole milliseconds, and the remainder is dropped when a frame advances: a 70 ms frame lasts
    // five engine frames at 60 per second.
    elapsedMs += int(dt * 1000);
    if (elapsedMs <= frameDelay) return;
    elapsedMs = 0;
    ++currentFrame;
    if (currentFrame >= frameCount) {
        currentFrame = 0;
        // With 2 loops the first wrap reads 2 and leaves 1, and the second reads 1 and finishes. A
        // start value of 0 also finishes at the first wrap, while -1 is not counted down at all.
        if (loopsLeft != -1) {
            const int passesLeft = loopsLeft--;
            if (passesLeft <= 1) {
                finish();
                return;
            }
        }
    }
    render();
}

void SpriteAnimation::finish() {
    // currentFrame has already wrapped to 0 here, but the last frame is still on screen; without
    // the reset it stays there until the next render.
    if (resetAtEnd) showFrame(0);
    if (hideAtEnd) setVisible(false);
    unscheduleUpdate();
    if (!onFinished) return;
    // The callback may remove this animation from the scene; stay alive until it returns.
    loom::RefPtr<SpriteAnimation> keepAlive(this);
    // Calling a copy lets the callback assign a new onFinished without destroying the function
    // that is running.
    std::function<void()> finished = onFinished;
    finished();
}

#pragma once

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

// The game's side of the lifecycle as a window drives it: what it heard, in order ("background",
// "foreground", "size 400x600"); a size change moves the GL view's frame as the game does.
class RecordingApplication : public loom::Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
    void screenSizeChanged(int width, int height) override {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
        loom::Director::getInstance()->getGLView()->setFrameSize(float(width), float(height));
    }
    std::vector<std::string> calls;
};

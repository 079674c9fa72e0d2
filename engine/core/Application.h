#pragma once

#include <string>

namespace loom {

// Colour, depth and stencil bits the game asks of the drawing surface.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

// The game's entry into the engine. The host creates one, calls `didFinishLaunching` once, then
// forwards background, foreground and screen-size changes.
class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    virtual void initContextAttributes() {}
    virtual void screenSizeChanged(int /*width*/, int /*height*/) {}

    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& getContextAttributes();

    // Two-letter language of the device ("en", "ko", ...), as the platform reports it.
    static void setDeviceLanguageCode(const std::string& code);
    static const std::string& getDeviceLanguageCode();
};

}  // namespace loom

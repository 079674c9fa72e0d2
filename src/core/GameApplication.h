#pragma once

#include <jni.h>

#include <string>

#include "engine/core/Application.h"

// The game's entry into the engine. The library's load hook creates the one instance; the engine
// then tells it when launching has finished (the launch sequence: window, design resolution,
// cipher key, every manager and service, then the splash scene), when the app goes to the
// background or comes back (the cached player counters are stored, the wands caught up) and when
// the screen size changes (the design resolution again, and the running scene lays itself out).
class GameApplication : public loom::Application {
public:
    static constexpr const char* kTitle = "Glimmerknot";
    static constexpr double kFrameInterval = 1.0 / 60;
    // The one store whose build has no room for the bottom banner.
    static constexpr const char* kStoreWithoutBanner = "amazon";

    GameApplication() = default;
    ~GameApplication() override = default;

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void initContextAttributes() override;
    void screenSizeChanged(int width, int height) override;
    // The design resolution and content size for the window's frame size.
    virtual void resizeFrame();

    // Only a store named exactly "amazon" leaves the banner room off.
    static bool usesBottomBanner(const std::string& store);

    // The scenes of this folder, for the game manager to build.
    static void registerScenes();

private:
    void setUpWindow();
    static void startServices();
    static void storePlayerCounters();
    static void catchUpWands();
    static void storeBrushTime();
};

// The library's load hook, as the platform's start-up glue calls it: one start-up log line, then
// the one application object. Calls after the first create nothing more.
extern "C" JNIEXPORT void createApplication(JNIEnv* env);

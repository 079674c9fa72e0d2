#include "desktop/GameLaunch.h"

#include "bridge/JniHelper.h"
#include "desktop/FrameLoop.h"
#include "engine/core/Application.h"
#include "foundation/AppActivityBridge.h"

int GameLaunch::run(LoadHook hook, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                    std::ostream& err) {
    hook(gk::JniHelper::getEnv());
    loom::Application* application = loom::Application::getInstance();
    if (!application) {
        err << "glimmerknot-desktop: createApplication made no application object\n";
        return 1;
    }
    application->initContextAttributes();
    // The engine keeps its own default when the activity has no answer.
    const std::string language = getLocalLanguage();
    if (!language.empty()) loom::Application::setDeviceLanguageCode(language);
    if (!application->didFinishLaunching()) {
        err << "glimmerknot-desktop: the game did not finish launching\n";
        return 1;
    }
    FrameLoop::run(frames, paced, stop);
    application->didEnterBackground();
    return 0;
}

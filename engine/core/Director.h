#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace loom {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TouchInput;

// Owns the running scene and drives one frame at a time. Tests call `mainLoop` with a fixed dt.
class Director {
public:
    static Director* getInstance();
    // The director if it exists, without creating one (used by destructors).
    static Director* peekInstance();
    // Tears down every scene, schedule, action and listener and starts over (tests). Services
    // that keep state of their own (caches, recorders, requests) register a hook to clear it too.
    static void reset();
    static void addResetHook(std::function<void()> hook);
    // Work a service keeps for the end of a frame (stored settings written once for all the
    // frame's changes). Runs after every frame, and once more after the running scene has left
    // when the main loop ends or the director is reset, so nothing changed on the way out is lost.
    static void addFrameEndHook(std::function<void()> hook);
    // The same for a service's own member, handing the service back so its getInstance stays one
    // line: `static Cache* instance = Director::clearedOnReset(new Cache(), &Cache::clear);`.
    template <class Service>
    static Service* clearedOnReset(Service* service, void (Service::*clear)()) {
        addResetHook([service, clear] { (service->*clear)(); });
        return service;
    }
    template <class Service>
    static Service* finishedEachFrame(Service* service, void (Service::*finish)()) {
        addFrameEndHook([service, finish] { (service->*finish)(); });
        return service;
    }

    // Shows the first scene at once.
    void runWithScene(Scene* scene);
    // The replacement takes effect at the start of the next frame: the old tree exits, then the new
    // one enters. Safe from inside any handler.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }

    // One frame: pending scene, queued input, schedules and actions, drawing, autorelease pool.
    void mainLoop(double dt);
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }
    // Time of the frame being run (0 outside a frame).
    float getDeltaTime() const { return deltaTime_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Ends the main loop: the running scene exits at the next frame and the host stops.
    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    TouchInput* getTouchInput() const { return touchInput_.get(); }

    GLView* getGLView() const { return view_.get(); }
    void setGLView(GLView* view);
    // Design resolution when a view is set, else 640 x 1100.
    Size2 getWinSize() const;
    Size2 getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene with the renderer as the frame does, without running a frame (a
    // screenshot of what is on screen now). Nothing without a renderer or a scene.
    void drawScene();
    // Whether every frame draws the scene (on by default). A host that nobody watches (the
    // off-screen screenshots) turns it off and draws only the frames it keeps; render textures
    // still draw whenever the game renders into them.
    void setDrawsEveryFrame(bool draws) { drawsEveryFrame_ = draws; }

private:
    Director();
    ~Director();
    void setNextScene();
    void purge();
    static void runFrameEndHooks();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<TouchInput> touchInput_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<GLView> view_;
    Renderer* renderer_ = nullptr;
    bool drawsEveryFrame_ = true;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    float deltaTime_ = 0;
    uint64_t frames_ = 0;
    bool endRequested_ = false;
    bool ended_ = false;
};

}  // namespace loom

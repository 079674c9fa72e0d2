/*
 * Runs the game frame by frame and switches scenes between frames. mainLoop first swaps in a
 * pending scene, then flushes input, updates the scheduler (which also ticks the action manager),
 * draws, drains the autorelease pool and runs the frame-end hooks. A requested end is handled at
 * the start of the next mainLoop call, through purge. One lazily created Director holds the
 * managers, and reset returns that same object to its starting state.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/render/Renderer.h"

namespace loom {

namespace {
// Never destroyed: nodes released during static destruction still find their managers.
Director* g_director = nullptr;

std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::vector<std::function<void()>>& frameEndHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void Director::addResetHook(std::function<void()> hook) {
    if (hook) resetHooks().push_back(std::move(hook));
}

void Director::addFrameEndHook(std::function<void()> hook) {
    if (hook) frameEndHooks().push_back(std::move(hook));
}

void Director::runFrameEndHooks() {
    // By index: a hook may make a service that registers its own.
    auto& hooks = frameEndHooks();
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        // Copied first: a registration inside the hook can reallocate the vector and destroy the
        // stored function object while it runs.
        std::function<void()> hook = hooks[i];
        hook();
    }
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()),
      touchInput_(std::make_unique<TouchInput>()) {
    ActionManager* actions = actionManager_.get();
    // The captured raw pointer stays valid because purge and reset empty the ActionManager but
    // never replace it.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::kSystemPriority,
                               false);
}

Director::~Director() = default;

void Director::reset() {
    Director* d = getInstance();
    // The loop holds iterators, so a hook must not register another reset hook.
    for (auto& hook : resetHooks()) hook();
    d->purge();
    // Replaced, not cleared, so a pointer from getTouchInput() does not survive a reset.
    d->touchInput_ = std::make_unique<TouchInput>();
    d->view_ = nullptr;
    d->renderer_ = nullptr;
    d->drawsEveryFrame_ = true;
    d->animationInterval_ = 1.0 / 60;
    d->totalTime_ = 0;
    d->deltaTime_ = 0;
    d->frames_ = 0;
    d->endRequested_ = false;
    d->ended_ = false;
}

void Director::purge() {
    if (runningScene_) {
        // Holds the scene through its exit; runningScene_ still names it while onExit and cleanup
        // run.
        RefPtr<Scene> scene = runningScene_;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        runningScene_ = nullptr;
    }
    nextScene_ = nullptr;
    AutoreleasePool::current().drain();
    dispatcher_->removeAllListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    // unscheduleAll also dropped the tick set up in the constructor; without this, actions would
    // stand still after a reset.
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::kSystemPriority,
                               false);
    AutoreleasePool::current().drain();
    // Last, so whatever the leaving scene and the freed objects changed is kept.
    runFrameEndHooks();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so code there already sees the new running scene.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionFinished();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Only stored, and a second call before the swap overwrites the first, so the last scene wins.
    nextScene_ = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> next = nextScene_;
    // Cleared before the handlers run, so a replaceScene made in onExit or onEnter is kept for the
    // next frame.
    nextScene_ = nullptr;
    RefPtr<Scene> old = runningScene_;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    // The pending scene must not be null here; mainLoop checks that before calling.
    next->onEnter();
    next->onEnterTransitionFinished();
}

void Director::mainLoop(double dt) {
    if (ended_) return;
    if (endRequested_) {
        purge();
        ended_ = true;
        return;
    }
    deltaTime_ = float(dt);
    if (nextScene_) setNextScene();
    touchInput_->flush();
    scheduler_->update(float(dt));
    if (drawsEveryFrame_) drawScene();
    ++frames_;
    totalTime_ += dt;
    // Zeroed before the drain and the hooks, so destructors and hooks that run there see a delta
    // time of 0.
    deltaTime_ = 0;
    AutoreleasePool::current().drain();
    runFrameEndHooks();
}

void Director::drawScene() {
    if (!renderer_ || !runningScene_) return;
    // The scene stays alive even if drawing were to drop the last other reference.
    RefPtr<Scene> scene = runningScene_;
    renderer_->beginFrame();
    scene->visit(renderer_, Affine::identity());
    renderer_->endFrame();
}

void Director::setGLView(GLView* view) { view_ = view; }

Size2 Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size2(640, 1100); }

Size2 Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

}  // namespace loom

#include "desktop/HeadlessPlayer.h"

#include <algorithm>
#include <iomanip>

#include "core/GameManager.h"
#include "core/LoginScene.h"
#include "core/SceneFactory.h"
#include "engine/Engine.h"
#include "foundation/SpriteButton.h"

namespace {

const char* sceneName(SceneType type) {
    switch (type) {
        case SCENE_SPLASH:
            return "Splash";
        case SCENE_LOGIN:
            return "Sign-in";
        case SCENE_EPISODE:
            return "Episode map";
        case SCENE_STAGE:
            return "Logic stage";
        case SCENE_PUZZLE:
            return "Jigsaw";
        default:
            return "Scene";
    }
}

}  // namespace

void HeadlessPlayer::look() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (scene != shownScene_.get()) showScene(scene);
    showNewPopups(scene);
    pressPlayWhenReady(scene);
    if (pressedPlay_) stagePlay_.look(scene, shownAt_);
}

void HeadlessPlayer::showScene(loom::Scene* scene) {
    loom::Director* director = loom::Director::getInstance();
    shownScene_ = scene;
    shownAt_ = director->getTotalTime();
    shownPopupTags_.clear();
    ++scenesShown_;
    out_ << "\n== " << sceneName(GameManager::getInstance()->getCurrentSceneType()) << " scene, frame "
         << director->getTotalFrames() << " (" << std::fixed << std::setprecision(2) << shownAt_ << " s):\n"
         << loom::dumpTree(scene, kDumpDepth);
}

void HeadlessPlayer::showNewPopups(loom::Scene* scene) {
    const std::vector<int> open = GameManager::getInstance()->getPopupTags();
    for (int tag : open) {
        if (std::find(shownPopupTags_.begin(), shownPopupTags_.end(), tag) != shownPopupTags_.end()) continue;
        if (loom::Node* popup = scene->getChildByTag(tag))
            out_ << "\n== A popup opens over it (tag " << tag << "):\n" << loom::dumpTree(popup, kDumpDepth);
    }
    shownPopupTags_ = open;
}

void HeadlessPlayer::pressPlayWhenReady(loom::Scene* scene) {
    if (pressedPlay_) return;
    auto* login = dynamic_cast<LoginScene*>(scene->getChildByTag(SceneFactory::kMainLayerTag));
    if (!login || !login->getPlayButton()) return;
    if (loom::Director::getInstance()->getTotalTime() - shownAt_ < kSecondsBeforePlay) return;
    pressedPlay_ = true;
    out_ << "\n== The player taps Play.\n";
    tap(login->getPlayButton());
}

// Down and up on the button's centre, queued for the next frame as a window's input is.
void HeadlessPlayer::tap(loom::Node* button) {
    const loom::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, point);
}

#include "desktop/HeadlessPlayer.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <typeinfo>

#include "core/GameManager.h"
#include "core/LoginScene.h"
#include "core/SceneFactory.h"
#include "engine/Engine.h"
#include "foundation/SpriteButton.h"

namespace {

// A file name for a milestone: "sign-in", "episode-map".
std::string slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The popup's class, as its type's name reads ("StageStart").
std::string popupName(const loom::Node* popup) {
    std::string name = typeid(*popup).name();
    std::size_t start = 0;
    while (start < name.size() && std::isdigit(static_cast<unsigned char>(name[start]))) ++start;
    return name.substr(start);
}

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

void HeadlessPlayer::setMilestoneHook(HeadlessStagePlay::MilestoneHook hook) {
    milestone_ = hook;
    stagePlay_.setMilestoneHook(std::move(hook));
}

void HeadlessPlayer::look() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (scene != shownScene_.get()) showScene(scene);
    showNewPopups(scene);
    if (!plays_) return;
    pressPlayWhenReady(scene);
    if (pressedPlay_) stagePlay_.look(scene, shownAt_);
}

void HeadlessPlayer::showScene(loom::Scene* scene) {
    loom::Director* director = loom::Director::getInstance();
    shownScene_ = scene;
    shownAt_ = director->getTotalTime();
    shownPopupTags_.clear();
    ++scenesShown_;
    const char* name = sceneName(GameManager::getInstance()->getCurrentSceneType());
    out_ << "\n== " << name << " scene, frame " << director->getTotalFrames() << " (" << std::fixed
         << std::setprecision(2) << shownAt_ << " s):\n"
         << loom::dumpTree(scene, kDumpDepth);
    milestone(slug(name));
}

void HeadlessPlayer::showNewPopups(loom::Scene* scene) {
    const std::vector<int> open = GameManager::getInstance()->getPopupTags();
    for (int tag : open) {
        if (std::find(shownPopupTags_.begin(), shownPopupTags_.end(), tag) != shownPopupTags_.end()) continue;
        if (loom::Node* popup = scene->getChildByTag(tag)) {
            out_ << "\n== A popup opens over it (tag " << tag << "):\n" << loom::dumpTree(popup, kDumpDepth);
            milestone("popup-" + popupName(popup), kPopupSettleFrames);
        }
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
    milestone("sign-in-taps-play");
    tap(login->getPlayButton());
}

// Down and up on the button's centre, queued for the next frame as a window's input is.
void HeadlessPlayer::tap(loom::Node* button) {
    const loom::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    input->queue(loom::TouchEvent::Phase::Began, 0, point);
    input->queue(loom::TouchEvent::Phase::Ended, 0, point);
}

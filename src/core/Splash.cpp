#include "core/Splash.h"

#include "core/GameCenterUtil.h"
#include "core/GameConfig.h"
#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "foundation/CommonUtil.h"
#include "foundation/ImageManager.h"
#include "foundation/SpriteAnimation.h"

namespace {
const int kLogicOffsetX = -71;
const int kLogicY = 352;
const int kAvatarOffsetX = 148;
const int kAvatarY = 301;
const float kAvatarWidth = 256;
const float kAvatarHeight = 535;

void addPicture(loom::Node* parent, const char* path, int tag, float x, float y) {
    loom::Sprite* picture = ImageManager::getSprite(path);
    if (!picture) return;
    picture->setPosition(x, y);
    parent->addChild(picture, 0, tag);
}
}  // namespace

loom::Scene* Splash::createScene() {
    loom::Scene* scene = loom::Scene::create();
    Splash* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, SceneFactory::kMainLayerTag);
    return scene;
}

Splash* Splash::create() {
    return loom::createAutoreleased<Splash>();
}

bool Splash::init() {
    if (!BaseLayer::init()) return false;
    addPictures();
    addLoadingMark();
    return true;
}

void Splash::addPictures() {
    const GameConfig* config = GameConfig::getInstance();
    const int w = config->contentWidth, h = config->contentHeight;
    addPicture(this, "images/login/bg.png", kBackgroundTag, w / 2, h / 2);
    if (loom::Node* background = getChildByTag(kBackgroundTag)) background->setScale(config->contentScale);
    addPicture(this, "images/login/img_logic.png", kLogicTag, w / 2 + kLogicOffsetX, kLogicY);
    addPicture(this, "images/common/avatar/happy.png", kAvatarTag, w / 2 + kAvatarOffsetX, kAvatarY);
    CommonUtil::scaleImage(getChildByTag(kAvatarTag), kAvatarWidth, kAvatarHeight);
    addPicture(this, "images/login/logo.png", kLogoTag, w / 2, h - h / 4);
}

void Splash::addLoadingMark() {
    const GameConfig* config = GameConfig::getInstance();
    SpriteAnimation* loading = SpriteAnimation::create("images/login/loading.png", kLoadingFrameSize,
                                                       kLoadingFrameSize, kLoadingFrameMs, -1, false, false);
    if (!loading) return;
    loading->setPosition(config->contentWidth / 2, config->contentHeight / 2);
    addChild(loading, 0, kLoadingTag);
    loading->runAnimation(-1, false, false, 0);
}

void Splash::onEnter() {
    BaseLayer::onEnter();
    listenForGameCenter();
    GameCenterUtil* gameCenter = GameCenterUtil::getInstance();
    // Already signed in (its answer may have come before anyone listened): nothing to wait for.
    if (gameCenter->isSignedIn()) {
        onLoginComplete(nullptr);
        return;
    }
    gameCenter->signin();
    // Game services that never answer must not keep the player here: after a while the game goes
    // on as it does when the sign-in fails. Counted on the game's own frames.
    scheduleOnce([this](float) { onLoginComplete(nullptr); }, kSignInWaitSeconds, "sign_in_wait");
}

// Bound to the layer: it hears nothing once the splash has left, so a late answer cannot pull
// the player back to the sign-in scene from wherever the game has gone on to.
void Splash::listenForGameCenter() {
    if (!gameCenterListener)
        gameCenterListener = loom::CustomListener::create(
            "update_game_center", [this](loom::CustomEvent* event) { onLoginComplete(event); });
    if (!gameCenterListener->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(gameCenterListener.get(), this);
}

void Splash::onLoginComplete(loom::CustomEvent*) {
    // Answers that come in the same frame would each build a sign-in scene.
    if (movedOn) return;
    movedOn = true;
    GameManager::getInstance()->changeScene(SCENE_LOGIN);
}

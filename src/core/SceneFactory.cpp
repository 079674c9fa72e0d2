/*
 * Keeps one builder slot per scene type, indexed by the enum value, and builds scenes through it.
 * Each public method checks the type's range before indexing the table.
 */
#include "core/SceneFactory.h"

#include <array>

#include "core/BaseLayer.h"
#include "engine/core/Scene.h"

namespace {
std::array<SceneFactory::Builder, SCENE_PUZZLE + 1>& builders() {
    // Created on first use, so a builder can register during static initialisation in another
    // file.
    static std::array<SceneFactory::Builder, SCENE_PUZZLE + 1> table;
    return table;
}
}  // namespace

bool SceneFactory::isSceneType(SceneType type) {
    return type >= SCENE_SPLASH && type <= SCENE_PUZZLE;
}

void SceneFactory::registerBuilder(SceneType type, Builder builder) {
    if (isSceneType(type)) builders()[type] = std::move(builder);
}

bool SceneFactory::hasBuilder(SceneType type) {
    return isSceneType(type) && static_cast<bool>(builders()[type]);
}

loom::Scene* SceneFactory::build(SceneType type, int a, int b) {
    if (!isSceneType(type)) return nullptr;
    const Builder& builder = builders()[type];
    // A null from a registered builder is passed on; only an empty slot gets the bare scene.
    return builder ? builder(a, b) : buildBare();
}

loom::Scene* SceneFactory::buildBare() {
    loom::Scene* scene = loom::Scene::create();
    BaseLayer* layer = BaseLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kMainLayerTag);
    return scene;
}

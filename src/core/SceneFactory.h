#pragma once

#include <functional>

#include "core/SceneType.h"

namespace loom {
class Scene;
}

// Builds the top-level scene of each type for the game manager. Each scene's code registers its
// builder (splash, sign-in, episode map, logic stage, jigsaw play); a type without one gets a
// bare scene holding an empty main layer, so the flow between screens works before every screen
// exists.
class SceneFactory {
public:
    static constexpr int kMainLayerTag = 10;

    // Builds a new (autoreleased) scene whose main layer has tag 10. The two numbers are the
    // jigsaw stage and step for the jigsaw scene; other scenes ignore them.
    using Builder = std::function<loom::Scene*(int a, int b)>;

    // An empty builder takes the type's registration back.
    static void registerBuilder(SceneType type, Builder builder);
    static bool hasBuilder(SceneType type);
    // Null for a type that is not a scene, or when the builder fails.
    static loom::Scene* build(SceneType type, int a, int b);

private:
    static bool isSceneType(SceneType type);
    static loom::Scene* buildBare();
};

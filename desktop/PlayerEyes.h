#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "engine/core/Scene.h"

class BasePopup;
class BaseTutorial;
class SpriteButton;
struct PuzzleStage;

// What the headless player reads off the screen: the running scene's main layer, the newest
// popup, the tutorial overlay, whether a node can be seen and where, and buttons found by their
// name, target or caption. Used by the player's hands.
class PlayerEyes {
public:
    static loom::Scene* scene();
    template <class T>
    static T* mainLayer() {
        loom::Scene* running = scene();
        return running ? dynamic_cast<T*>(running->getChildByTag(SceneFactory::kMainLayerTag)) : nullptr;
    }
    // The popup shown last that is still open, or null.
    static BasePopup* newestPopup();
    static BaseTutorial* tutorial();
    // The middle of a tutorial hole (x, top y, width, height).
    static loom::Vec2 holeCentre(const loom::Rect& hole);
    // The hole the page's arrow points at (the one nearest to it), else its first; null without
    // holes.
    static const loom::Rect* pointedHole(const BaseTutorial* tutorial);
    // The loading overlay is up.
    static bool loading();

    // The node's centre lies on the screen, shown and not clipped away by a list around it.
    static bool canSee(const loom::Node* node);
    // The first button under `root`, depth first, that is shown and matches.
    static SpriteButton* findButton(loom::Node* root, const std::function<bool(SpriteButton*)>& matches);
    // A button whose user object is the text.
    static SpriteButton* buttonFor(loom::Node* root, const std::string& target);
    // A button whose face is the picture (by path).
    static SpriteButton* buttonWithPicture(loom::Node* root, const std::string& picture);
    // A button whose centre lies in the tutorial hole.
    static SpriteButton* buttonInHole(loom::Node* root, const loom::Rect& hole);
    // The caption of a button, "" without one.
    static std::string captionOf(const SpriteButton* button);
    static bool canPress(const SpriteButton* button);
    // The player's record of a jigsaw, as the jigsaw book shows it; null when there is none.
    static std::shared_ptr<PuzzleStage> jigsawRecord(int stage);
};

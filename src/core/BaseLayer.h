#pragma once

#include "engine/nodes/Layer.h"

// The main layer of each of the five scenes (tag 10 on its scene): hands the back key to the
// game manager and gives the scene a hook to lay itself out again after a screen-size change.
// Splash, sign-in, episode map, logic stage and jigsaw play derive from it.
class BaseLayer : public loom::Layer {
public:
    static BaseLayer* create();
    bool init() override;
    const char* typeName() const override { return "BaseLayer"; }

    void onKeyReleased(loom::KeyCode code, loom::Event* event) override;
    // Called by the application object on the running scene's main layer after a size change.
    virtual void onResize() {}

    // Moves (and scales) the parent's child with the tag; nothing without the parent or the child.
    static void positionByTag(int tag, float x, float y, loom::Node* parent);
    static void positionByTag(int tag, float x, float y, float scale, loom::Node* parent);
};

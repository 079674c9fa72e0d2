#pragma once

#include <functional>
#include <string>

namespace loom {
class CustomEvent;
class Node;
class Sprite;
}  // namespace loom

// Small helpers for scene nodes (removal, scaling, placing a child by tag), random numbers and the
// episode colour squares. Used by screens and by the jigsaw and stage logic.
class CommonUtil {
public:
    // a..b inclusive from the process-wide rand(); a when a >= b. The library never seeds it.
    static int getRandom(int a, int b);
    // Seeds the generator behind getRandom, so tests and the host can make draws repeatable.
    static void seedRandom(unsigned seed);

    static std::string checkNullString(const std::string& text);
    // Scales the node so that it shows exactly w x h points (an axis of zero content size is left).
    static void scaleImage(loom::Node* node, float width, float height);
    static void removeAllChild(loom::Node* node, bool cleanup);
    // Drops the listeners of the node and its whole subtree, then detaches it from its parent.
    static void safeRemoveChild(loom::Node* node, bool cleanup);
    // The node and every ancestor are visible; a null node counts as visible.
    static bool isActuallyVisible(const loom::Node* node);
    // Kept as a no-op: nothing relies on it reordering anything.
    static void shuffleArray();

    // Coloured square picture of an episode theme.
    static std::string getEpisodeColored(int theme);
    // A new picture of the blank square of an episode theme (same index rule), with the default
    // picture standing in for a missing file.
    static loom::Sprite* getEpisodeBlankColored(int theme);
    // The full-screen background of an episode's colour type; the map, the stage and the jigsaw
    // share it.
    static const char* getEpisodeBackground(int coloredType);

    // A custom-event listener bound to the node: heard only while it runs, dropped with it.
    static void listenWhileRunning(loom::Node* node, const std::string& eventName,
                                   std::function<void(loom::CustomEvent*)> handler);

    static void positionByTag(int tag, float x, float y, loom::Node* parent);
    static void positionByTag(int tag, float x, float y, float scale, loom::Node* parent);

private:
    // Index into the square tables: theme % 5, a negative remainder giving 1.
    static int episodeSquareIndex(int theme);
};

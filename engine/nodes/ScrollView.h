#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"

namespace loom {

class Touch;
class TouchOneListener;

// A clipped view onto a larger inner container that the player drags along one direction, with
// inertia and an optional bounce past the ends: the base of every scrolling list (map stages,
// episode list, inbox, rankings, languages). Children added to the view go into the container.
//
// Geometry: the view is the node's content size; the container is never smaller than the view
// and is placed by its bottom-left corner. Vertically it rests between "top" (its top edge at the
// view's top) and "bottom" (its bottom edge at the view's bottom); horizontally between "left" and
// "right". Percentages run from the top (0) to the bottom (100), and from the left (0) to the
// right (100).
//
// Events, to every listener in the order they were added:
// - ContainerMoved: whenever the container's position changes (drag, inertia, bounce, percent
//   scroll, a layout change of the sizes) and on every jump, even to where it already is;
// - Scrolling: every step of a drag or of an automatic scroll (before ContainerMoved);
// - ScrollToTop / ScrollToBottom / ScrollToLeft / ScrollToRight: a step that arrives at or passes
//   that end from inside;
// - BounceTop / BounceBottom / BounceLeft / BounceRight: the container, pulled past that end,
//   starts springing back;
// - ScrollingBegan / ScrollingEnded: the first movement of a drag and the finger's release;
// - AutoscrollEnded: a percent scroll, a fling or a bounce back has come to rest (not when a touch
//   or a jump interrupts it).
// Automatic scrolling runs on the view's per-frame update, so only while it is in the running scene.
class ScrollView : public Node {
public:
    enum class Direction { None = 0, Vertical = 1, Horizontal = 2 };
    enum class EventType {
        ScrollToTop,
        ScrollToBottom,
        ScrollToLeft,
        ScrollToRight,
        Scrolling,
        BounceTop,
        BounceBottom,
        BounceLeft,
        BounceRight,
        ContainerMoved,
        ScrollingBegan,
        ScrollingEnded,
        AutoscrollEnded,
    };
    using Listener = std::function<void(ScrollView*, EventType)>;

    // A dragged-out container moves half as far as the finger.
    static constexpr float kDragResistance = 0.5f;
    // How far past an end the container may be pulled, as a share of the view's length.
    static constexpr float kMaxOverscroll = 0.5f;
    static constexpr float kBounceBackSeconds = 0.3f;
    // A fling keeps this share of its speed after one second.
    static constexpr float kFlingFriction = 0.05f;
    // Slower than this (points a second) a fling stops, and a release starts none.
    static constexpr float kMinFlingSpeed = 10.0f;
    // Only finger movement in this last stretch before the release counts for a fling.
    static constexpr float kFlingWindowSeconds = 0.1f;

    static ScrollView* create();
    static ScrollView* create(const Size2& viewSize, Direction direction = Direction::Vertical);
    bool init() override;
    const char* typeName() const override { return "ScrollView"; }
    std::string describeExtra() const override;

    // --- geometry
    // The view's size; the container grows to stay at least as large.
    void setContentSize(const Size2& size) override;
    using Node::setContentSize;
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    // Keeps the container's top-left corner in view; grown to the view's size where smaller.
    void setInnerContainerSize(const Size2& size);
    const Size2& getInnerContainerSize() const;
    Node* getInnerContainer() const { return container_.get(); }
    // Moves the container as a jump does (clamped into its range).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    // True when a clipping scroll view above `node` hides the world point: what the view cuts
    // away cannot be touched either.
    static bool isClippedAway(const Node* node, const Vec2& world);
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    // --- moving it
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // At a constant speed over the time (no easing); a time of 0 or less jumps.
    void scrollToPercentVertical(float percent, float seconds);
    void scrollToPercentHorizontal(float percent, float seconds);
    bool isAutoScrolling() const { return motion_ != Motion::None; }
    bool isDragging() const { return dragging_; }
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Returns an id for removeEventListener.
    int addEventListener(Listener listener);
    void removeEventListener(int id);

    // --- children live in the container
    void addChild(Node* child, int localZOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return getChildren().size(); }

    // With clipping on, the children show only inside the view.
    void visit(Renderer* renderer, const Affine& parentTransform) override;
    void update(float dt) override;
    void onEnter() override;

private:
    enum class Motion { None, Linear, Fling, BounceBack };
    struct MoveSample {
        float delta;
        double seconds;
    };

    // Both axes have a range; drags, flings and bounces move along the direction's axis only.
    bool dragAxisIsY() const { return direction_ != Direction::Horizontal; }
    float viewLength(bool onY) const;
    float position(bool onY) const;
    float lowest(bool onY) const;
    float clampToRange(bool onY, float value) const;
    float overscroll(bool onY, float value) const;
    void placeContainer(bool onY, float value);
    void relayout();

    void stepTo(bool onY, float value);
    void jumpTo(bool onY, float value);
    void raiseEndsReached(bool onY, float before, float after);
    void raise(EventType type);
    void stopMotion() { motion_ = Motion::None; }
    void startLinear(bool onY, float target, float seconds);
    void startFling(float speed);
    void startBounceBack();
    void stepLinear(float dt);
    void stepFling(float dt);
    void stepBounceBack(float dt);
    void finishMotion();
    float percentToPosition(bool onY, float percent) const;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    float dragTarget(float delta) const;
    float releaseSpeed() const;
    double now() const;

    RefPtr<Node> container_;
    RefPtr<TouchOneListener> touchListener_;
    Size2 requestedInnerSize_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool clipping_ = true;
    bool scrollBar_ = true;

    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;

    Motion motion_ = Motion::None;
    bool motionOnY_ = true;
    float motionFrom_ = 0, motionTo_ = 0;
    double motionElapsed_ = 0, motionSeconds_ = 0;
    float flingSpeed_ = 0;

    bool dragging_ = false;
    bool dragMoved_ = false;
    double lastMoveTime_ = 0;
    std::vector<MoveSample> samples_;
};

}  // namespace loom

/*
 * Scrolls a larger container inside a view by touch, timed percent scrolls and jumps. The touch
 * handlers record finger movement and, on release, may start a fling or a spring back; update
 * advances whichever motion motion_ names. Drags and automatic motion go through stepTo, which
 * places the container and raises events, while jumps place it directly and cancel the motion.
 * Each axis rests between lowest(), which is zero or negative, and 0. Listeners run in the middle
 * of a step and may change the motion, so the step code checks motion_ again afterwards.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/DescribeText.h"
#include "engine/render/Renderer.h"

namespace loom {

namespace {
constexpr float kEpsilon = 1e-3f;
// Floor for the time that releaseSpeed divides by, so moves stamped with the same time cannot give
// an infinite speed.
constexpr float kMinFrame = 1.0f / 60;

float clampPercent(float percent) {
    if (!(percent >= 0)) return 0;  // also NaN
    return percent > 100 ? 100 : percent;
}
}  // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

ScrollView* ScrollView::create(const Size2& viewSize, Direction direction) {
    ScrollView* view = create();
    if (view) {
        view->setDirection(direction);
        view->setContentSize(viewSize);
    }
    return view;
}

bool ScrollView::init() {
    if (!Node::init()) return false;
    container_ = Node::create();
    if (!container_) return false;
    // Must be the base version: this class's own addChild forwards to container_, which would add
    // the container to itself.
    Node::addChild(container_.get(), 0, -1);

    touchListener_ = TouchOneListener::create();
    // The lambdas capture a plain pointer. The view already holds the listener, so a counted
    // reference here would keep both alive in a cycle.
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    // A cancelled touch is treated as a release, so it too can spring back or fling, and dragging_
    // cannot stay set.
    touchListener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener_.get(), this);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    // Listeners and updates do not survive a reset of the director; take them up again.
    if (!touchListener_->isRegistered())
        getEventDispatcher()->addListenerWithSceneGraphPriority(touchListener_.get(), this);
    // init has already scheduled the update and registered the listener, so both checks keep an
    // ordinary entry from doing it twice.
    if (!getScheduler()->hasUpdate(this)) scheduleUpdate();
    Node::onEnter();
}

// ------------------------------------------------------------------------------------ geometry

void ScrollView::setContentSize(const Size2& size) {
    Node::setContentSize(size);
    // relayout dereferences the container, so a size set before init has created it is only stored
    // in the node.
    if (container_) relayout();
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    // A running fling or bounce keeps the axis it started with, so it is dropped here, without
    // AutoscrollEnded.
    stopMotion();
}

void ScrollView::setInnerContainerSize(const Size2& size) {
    requestedInnerSize_ = size;
    relayout();
}

const Size2& ScrollView::getInnerContainerSize() const {
    return container_->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return container_->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    stopMotion();
    container_->setPosition(clampToRange(false, position.x), clampToRange(true, position.y));
    raise(EventType::ContainerMoved);
}

float ScrollView::viewLength(bool onY) const {
    return onY ? getContentSize().height : getContentSize().width;
}

float ScrollView::position(bool onY) const {
    return onY ? container_->getPositionY() : container_->getPositionX();
}

// The most negative resting position: the top end vertically, the right end horizontally. A view
// 400 high over a container 1000 high gives 400 - 1000 = -600; equal sizes give 0, which leaves
// nothing to scroll.
float ScrollView::lowest(bool onY) const {
    const Size2& inner = container_->getContentSize();
    return std::min(0.0f, viewLength(onY) - (onY ? inner.height : inner.width));
}

float ScrollView::clampToRange(bool onY, float value) const {
    return std::min(0.0f, std::max(lowest(onY), value));
}

// Signed distance past an end, 0 inside the range. With lowest at -600, a value of -650 gives -50
// (past the top or right) and 30 gives 30 (past the bottom or left). Callers rely on the sign to
// tell the ends apart.
float ScrollView::overscroll(bool onY, float value) const {
    float lo = lowest(onY);
    if (value < lo) return value - lo;
    if (value > 0) return value;
    return 0;
}

void ScrollView::placeContainer(bool onY, float value) {
    if (onY) {
        container_->setPositionY(value);
    } else {
        container_->setPositionX(value);
    }
}

// Keeps how far the player has scrolled from the top-left while sizes change.
void ScrollView::relayout() {
    Vec2 before = container_->getPosition();
    // Has to be read before the container is resized, because lowest depends on its size. Growing
    // the container from 1000 to 1400 in a view of 400, at y = -450: 150 below the top at -600, so
    // the new y is -1000 + 150 = -850. Horizontally, positions already count from the left, so
    // clamping is enough.
    float scrolledDown = before.y - lowest(true);
    Size2 view = getContentSize();
    Size2 inner(std::max(requestedInnerSize_.width, view.width),
                std::max(requestedInnerSize_.height, view.height));
    container_->setContentSize(inner);
    Vec2 after(clampToRange(false, before.x), clampToRange(true, lowest(true) + scrolledDown));
    if (after != before) {
        container_->setPosition(after);
        raise(EventType::ContainerMoved);
    }
}

// -------------------------------------------------------------------------------------- events

int ScrollView::addEventListener(Listener listener) {
    // Ids start at 1, so 0 tells the caller that an empty listener was not added.
    if (!listener) return 0;
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ScrollView::removeEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const std::pair<int, Listener>& l) { return l.first == id; }),
                     listeners_.end());
}

void ScrollView::raise(EventType type) {
    if (listeners_.empty()) return;
    // Listeners may remove the view or change the listeners.
    RefPtr<ScrollView> keep(this);
    // Iterating over a copy keeps the loop valid when a callback adds or removes listeners. One
    // removed during the round is still called in it, and one added waits for the next event.
    auto listeners = listeners_;
    for (auto& entry : listeners) entry.second(this, type);
}

// Compares both sides of a step, so an end is reported on arrival and not again while the
// container rests there. With lowest at -600, moving from -590 to -600 reports the top; a further
// step from -600 to -610 does not.
void ScrollView::raiseEndsReached(bool onY, float before, float after) {
    float lo = lowest(onY);
    bool reachedLow = before > lo + kEpsilon && after <= lo + kEpsilon;
    bool reachedHigh = before < -kEpsilon && after >= -kEpsilon;
    if (reachedLow) raise(onY ? EventType::ScrollToTop : EventType::ScrollToRight);
    if (reachedHigh) raise(onY ? EventType::ScrollToBottom : EventType::ScrollToLeft);
}

// ------------------------------------------------------------------------------------- moving

void ScrollView::stepTo(bool onY, float value) {
    float before = position(onY);
    placeContainer(onY, value);
    raise(EventType::Scrolling);
    if (value != before) raise(EventType::ContainerMoved);
    raiseEndsReached(onY, before, value);
}

// Raises only ContainerMoved: no Scrolling, no end events, and no AutoscrollEnded for a motion it
// cuts short.
void ScrollView::jumpTo(bool onY, float value) {
    stopMotion();
    placeContainer(onY, clampToRange(onY, value));
    raise(EventType::ContainerMoved);
}

// The vertical axis is reversed because 0 percent is the top, which lies at lowest. With lowest at
// -600, 25 percent is -600 * 0.75 = -450 vertically but -600 * 0.25 = -150 horizontally.
float ScrollView::percentToPosition(bool onY, float percent) const {
    float share = clampPercent(percent) / 100;
    float lo = lowest(onY);
    return onY ? lo * (1 - share) : lo * share;
}

void ScrollView::jumpToTop() {
    jumpTo(true, lowest(true));
}
void ScrollView::jumpToBottom() {
    jumpTo(true, 0);
}
void ScrollView::jumpToLeft() {
    jumpTo(false, 0);
}
void ScrollView::jumpToRight() {
    jumpTo(false, lowest(false));
}
void ScrollView::jumpToPercentVertical(float percent) {
    jumpTo(true, percentToPosition(true, percent));
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpTo(false, percentToPosition(false, percent));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    startLinear(true, percentToPosition(true, percent), seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    startLinear(false, percentToPosition(false, percent), seconds);
}

float ScrollView::getScrolledPercentVertical() const {
    float lo = lowest(true);
    // Without a range there is nothing to divide by, so the answer is 0. While pulled past an end
    // the result leaves 0 to 100: at -650 with lowest at -600 it is about -8.3.
    return lo == 0 ? 0 : (1 - position(true) / lo) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float lo = lowest(false);
    return lo == 0 ? 0 : position(false) / lo * 100;
}

void ScrollView::startLinear(bool onY, float target, float seconds) {
    // Written as a negation so that NaN jumps as well; stepLinear can then divide by
    // motionSeconds_ without meeting zero.
    if (!(seconds > 0)) {
        jumpTo(onY, target);
        return;
    }
    motion_ = Motion::Linear;
    motionOnY_ = onY;
    motionFrom_ = position(onY);
    motionTo_ = target;
    motionElapsed_ = 0;
    motionSeconds_ = seconds;
}

// The speed is signed, in points a second along the drag axis; a negative one moves the container
// towards lowest.
void ScrollView::startFling(float speed) {
    motion_ = Motion::Fling;
    motionOnY_ = dragAxisIsY();
    flingSpeed_ = speed;
}

void ScrollView::startBounceBack() {
    bool onY = dragAxisIsY();
    float from = position(onY);
    float past = overscroll(onY, from);
    if (past == 0) {
        finishMotion();
        return;
    }
    motion_ = Motion::BounceBack;
    motionOnY_ = onY;
    motionFrom_ = from;
    motionTo_ = clampToRange(onY, from);
    motionElapsed_ = 0;
    motionSeconds_ = kBounceBackSeconds;
    // Raised after the motion is set up, so a listener that jumps cancels the bounce instead of
    // having its jump undone by it.
    if (onY) {
        raise(past < 0 ? EventType::BounceTop : EventType::BounceBottom);
    } else {
        raise(past > 0 ? EventType::BounceLeft : EventType::BounceRight);
    }
}

void ScrollView::finishMotion() {
    // Cleared before the event, so a listener can start the next scroll from AutoscrollEnded and
    // have it kept.
    motion_ = Motion::None;
    raise(EventType::AutoscrollEnded);
}

void ScrollView::update(float dt) {
    switch (motion_) {
        case Motion::Linear:
            stepLinear(dt);
            break;
        case Motion::Fling:
            stepFling(dt);
            break;
        case Motion::BounceBack:
            stepBounceBack(dt);
            break;
        case Motion::None:
            break;
    }
}

void ScrollView::stepLinear(float dt) {
    motionElapsed_ += dt;
    double t = std::min(1.0, motionElapsed_ / motionSeconds_);
    // The summed frame times can fall a hair short of the duration through rounding. The tolerance
    // avoids an extra frame, and the last step lands exactly on motionTo_.
    bool done = motionElapsed_ + 1e-6 >= motionSeconds_;
    float value = done ? motionTo_ : motionFrom_ + float((motionTo_ - motionFrom_) * t);
    stepTo(motionOnY_, value);
    // A listener called by stepTo may have jumped, which clears motion_; the interrupted scroll
    // must not then report its end.
    if (done && motion_ == Motion::Linear) finishMotion();
}

void ScrollView::stepFling(float dt) {
    bool onY = motionOnY_;
    float value = position(onY) + flingSpeed_ * dt;
    // Raising to the power dt makes the slowdown independent of the frame rate: at 60 frames a
    // second a speed of 1000 drops to about 951 after one frame, and to 50 after a second.
    flingSpeed_ *= std::pow(kFlingFriction, dt);
    float past = overscroll(onY, value);
    bool stop = std::fabs(flingSpeed_) < kMinFlingSpeed;
    if (past != 0) {
        if (!bounce_) {
            value = clampToRange(onY, value);
            stop = true;
        } else {
            // Past the end the fling dies fast, and never beyond the pull limit.
            flingSpeed_ *= std::pow(1e-6f, dt);
            float limit = viewLength(onY) * kMaxOverscroll;
            if (std::fabs(past) >= limit) {
                // In a view of 400 the limit is 200, so with lowest at -600 the container halts at
                // -800 or at 200, and the spring back starts from there.
                value = past < 0 ? lowest(onY) - limit : limit;
                stop = true;
            }
            stop = stop || std::fabs(flingSpeed_) < kMinFlingSpeed;
        }
    }
    stepTo(onY, value);
    // Moving on to a bounce is right only if no listener replaced or stopped the fling during the
    // step.
    if (motion_ != Motion::Fling || !stop) return;
    if (bounce_ && overscroll(onY, position(onY)) != 0) {
        startBounceBack();
    } else {
        finishMotion();
    }
}

void ScrollView::stepBounceBack(float dt) {
    motionElapsed_ += dt;
    bool done = motionElapsed_ + 1e-6 >= motionSeconds_;
    double t = std::min(1.0, motionElapsed_ / motionSeconds_);
    // Fast at first, then slowing: halfway through the time, 0.75 of the way is covered, so a
    // bounce from -650 to -600 is at -612.5.
    double eased = 1 - (1 - t) * (1 - t);
    float value = done ? motionTo_ : motionFrom_ + float((motionTo_ - motionFrom_) * eased);
    stepTo(motionOnY_, value);
    if (done && motion_ == Motion::BounceBack) finishMotion();
}

// -------------------------------------------------------------------------------------- touches

double ScrollView::now() const {
    return Director::getInstance()->getTotalTime();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (direction_ == Direction::None || !isActuallyVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size2& view = getContentSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    // Touching the view catches a moving container without AutoscrollEnded. If that leaves it past
    // an end, onTouchEnded starts the spring back even when the finger never moved.
    stopMotion();
    dragging_ = true;
    dragMoved_ = false;
    lastMoveTime_ = now();
    samples_.clear();
    return true;
}

// Past an end the container follows the finger at half speed, up to the pull limit.
float ScrollView::dragTarget(float delta) const {
    bool onY = dragAxisIsY();
    float from = position(onY);
    float to = from + delta;
    if (!bounce_) return clampToRange(onY, to);
    float pastBefore = overscroll(onY, from);
    float pastAfter = overscroll(onY, to);
    // Only movement further out is slowed; pulling back towards the range follows the finger at
    // full speed.
    if (pastBefore != 0 && (pastBefore < 0) == (delta < 0)) {
        to = from + delta * kDragResistance;
    } else if (pastBefore == 0 && pastAfter != 0) {
        float edge = pastAfter < 0 ? lowest(onY) : 0;
        // Only the part beyond the end is halved: from -590 with a delta of -30 and lowest at
        // -600, the target -620 becomes -610.
        to = edge + (to - edge) * kDragResistance;
    }
    float limit = viewLength(onY) * kMaxOverscroll;
    return std::min(limit, std::max(lowest(onY) - limit, to));
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_) return;
    bool onY = dragAxisIsY();
    Vec2 delta = touch->getDelta();
    float along = onY ? delta.y : delta.x;
    double t = now();
    // Recorded even when nothing moved along the axis, because its time still has to lower the
    // release speed.
    samples_.push_back({along, t - lastMoveTime_});
    lastMoveTime_ = t;
    if (along == 0) return;
    if (!dragMoved_) {
        dragMoved_ = true;
        raise(EventType::ScrollingBegan);
    }
    stepTo(onY, dragTarget(along));
}

// Speed of the finger over its last moves; zero when it rested before lifting.
float ScrollView::releaseSpeed() const {
    if (samples_.empty() || now() - lastMoveTime_ > kFlingWindowSeconds) return 0;
    float distance = 0;
    double seconds = 0;
    // Walks back from the newest move until the window is filled. Moves of 20 points in 0.05 s and
    // 30 in 0.06 s give 50 / 0.11, about 455 points a second.
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
        distance += it->delta;
        seconds += it->seconds;
        if (seconds >= kFlingWindowSeconds) break;
    }
    return float(distance / std::max(seconds, double(kMinFrame)));
}

void ScrollView::onTouchEnded(Touch*) {
    if (!dragging_) return;
    // A listener of ScrollingEnded may drop the last reference to the view, while the code below
    // still uses its members.
    RefPtr<ScrollView> keep(this);
    dragging_ = false;
    if (dragMoved_) raise(EventType::ScrollingEnded);
    bool onY = dragAxisIsY();
    // Must come before the samples are cleared. A spring back takes precedence over the speed, so
    // a release past an end does not fling when bounce is on.
    float speed = releaseSpeed();
    samples_.clear();
    if (bounce_ && overscroll(onY, position(onY)) != 0) {
        startBounceBack();
    } else if (std::fabs(speed) >= kMinFlingSpeed && dragMoved_) {
        startFling(speed);
    }
}

// ------------------------------------------------------------------------------------- children

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container itself cannot be removed through the view, since the geometry and child
    // methods depend on it.
    if (child == container_.get()) return;
    container_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    container_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    container_->removeChildByTag(tag, cleanup);
}

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    container_->removeChildByName(name, cleanup);
}

Node* ScrollView::getChildByTag(int tag) const {
    return container_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return container_->getChildByName(name);
}

// Returns the children of the container, so the container does not show up in the list or in
// getChildrenCount.
const std::vector<Node*>& ScrollView::getChildren() const {
    return container_->getChildren();
}

std::string ScrollView::describeExtra() const {
    const char* direction = direction_ == Direction::Vertical     ? "vertical"
                            : direction_ == Direction::Horizontal ? "horizontal"
                                                                  : "none";
    std::string out = std::string(" direction=") + direction;
    const Size2& inner = getInnerContainerSize();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " inner=(%gx%g)", inner.width, inner.height);
    out += buffer;
    if (bounce_) out += " bounce";
    return out;
}

void ScrollView::visit(Renderer* renderer, const Affine& parentTransform) {
    if (!visible_ || !renderer) return;
    Affine world = parentTransform * getNodeToParentTransform();
    if (!clipping_) {
        visitContent(renderer, world);
        return;
    }
    const Size2& size = getContentSize();
    // The rectangle is in the view's own coordinates and world places it. The push must be matched
    // by popClip on each path, which is why the early returns come before it.
    renderer->pushClipRect(Rect(0, 0, size.width, size.height), world);
    visitContent(renderer, world);
    renderer->popClip();
}

// Starts at the parent, so a scroll view passed as the node is not tested against its own bounds.
// With nested views, one clipping ancestor that misses the point is enough; a null node gives
// false.
bool ScrollView::isClippedAway(const Node* node, const Vec2& world) {
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        auto* view = dynamic_cast<const ScrollView*>(p);
        if (!view || !view->clipping_) continue;
        const Size2& size = view->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(view->convertToNodeSpace(world))) return true;
    }
    return false;
}

}  // namespace loom

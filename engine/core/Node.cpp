/*
 * Keeps a tree of retained children sorted by local z-order and passes enter, exit, colour,
 * opacity and drawing down through it. Transforms are built lazily: geometry setters mark the
 * cached matrix dirty, and the next read rebuilds it. Actions, schedules and event listeners are
 * held by the director's managers with the node as their target; they are registered paused while
 * the node is not running, resumed by onEnter and paused again by onExit. Lifecycle hooks may
 * change the tree, so the code that calls them iterates over retained snapshots and checks
 * membership again.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace loom {

// One counter for all nodes. Changes of membership, z-order and running state bump it; geometry
// changes do not.
unsigned long long Node::s_treeVersion = 0;

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// The managers hold this node as a target, so its entries must go before the memory does. Children
// get neither onExit nor cleanup here. Their parent_ is cleared before the release because a child
// retained elsewhere outlives this node and would otherwise keep a dangling pointer.
Node::~Node() {
    Director* director = Director::peekInstance();
    if (director) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeListenersForTarget(this, false);
    }
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    markTreeChanged();
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ----------------------------------------------------------------------------------------- tree

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // upper_bound finds the first sibling with a strictly greater z, which puts the new child
    // after its equals: inserting z 0 into 0, 0, 5 lands at index 2. The list must already be
    // sorted.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(at, child);
    markTreeChanged();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child needs to be detached from its old parent first, or the call does nothing. The
    // ancestor test prevents cycles, which would make the parent walks and recursive visits
    // endless.
    if (!child || child == this || child->parent_ || child->isAncestorOf(this)) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, localZOrder);
    // The child's displayed values depend on the parent's, so they are recomputed before any enter
    // hook can read them.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // Joining a running parent enters the child at once. The transition hook follows only if the
    // parent has already had its own; otherwise the parent passes it on later.
    if (running_) {
        child->onEnter();
        if (enteredTransition_) child->onEnterTransitionFinished();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    // Set before the child is added, so its enter hook already sees the name.
    child->name_ = name;
    addChild(child, localZOrder, child->tag_);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // Keep the child alive through its exit hooks even if they drop the last other reference.
    RefPtr<Node> keep(child);
    // parent_ is still set during the exit hook and cleanup, so both can reach the parent.
    if (running_ && child->running_) child->onExit();
    // Without cleanup the actions and schedules stay registered, paused by onExit, and resume if
    // the node enters again.
    if (cleanup) child->cleanup();
    // Exit hooks may have reordered or removed children; find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A hook has already removed the child, and that nested call gave up the parent's reference;
    // releasing again would be one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    markTreeChanged();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Snapshot: a child's exit hook may add or remove siblings.
    std::vector<RefPtr<Node>> old(children_.begin(), children_.end());
    // removeChild ignores nodes that an earlier hook already took out. Children added by hooks
    // during the loop are not in the snapshot and stay.
    for (auto& child : old) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be deleted by the time the call
    // returns. Don't touch members after it.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only and returns the first match in z-order.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

bool Node::isAncestorOf(const Node* node) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to move the node within its list, because writing the field alone would
        // break the sorting.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The parent's reference carries over from erase to insert, so no retain is needed. Reordering
    // to the same z still moves the child behind its equals: A, B at z 0 becomes B, A after
    // reordering A to 0.
    children_.erase(it);
    insertChild(child, localZOrder);
}

void Node::setGlobalZOrder(float z) {
    globalZOrder_ = z;
    markTreeChanged();
}

// ------------------------------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size2& size) {
    contentSize_ = size;
    // The anchor in points is a fraction of the size, so the matrix depends on the size too.
    transformDirty_ = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformDirty_ = true;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Rebuilds the matrix only when a geometry setter has marked it dirty. The anchor point lands on
// the position: size 100 x 50, anchor (0.5, 0.5), position (200, 100) and scale 2 give anchor
// points (50, 25), tx = 200 - 100 = 100 and ty = 100 - 50 = 50.
Affine Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent <- translate(position) * rotate * scale * translate(-anchor)
    Vec2 anchorPoints = getAnchorPointInPoints();
    // Ignoring the anchor shifts the position by the unscaled anchor points, so the bottom-left
    // corner sits at the position when scale is 1 and rotation 0. Scaling and rotation still pivot
    // on the anchor: the same example then gives tx = 150, ty = 75.
    Vec2 offset = ignoreAnchor_ ? anchorPoints : Vec2();
    // The minus sign turns clockwise degrees into the counter-clockwise angle that y-up maths
    // expects. At 90 degrees and scale 1, a = 0 and b = -1, so the local x axis points down.
    float radians = -rotation_ * float(M_PI) / 180.0f;  // clockwise on screen
    float cosR = std::cos(radians), sinR = std::sin(radians);
    Affine t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    float px = position_.x + offset.x, py = position_.y + offset.y;
    t.tx = px - (t.a * anchorPoints.x + t.c * anchorPoints.y);
    t.ty = py - (t.b * anchorPoints.x + t.d * anchorPoints.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, since a point passes through the innermost transform
    // first. The root's own transform is included.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ----------------------------------------------------------------------------------------- look

bool Node::isActuallyVisible() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as 255, which leaves the node's own opacity unchanged.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent of 128 gives 16384 / 255 = 64, while 255
    // under 255 stays 255.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Switching off passes 255, so the children return to their own opacity at once.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Rgb8& color) {
    color_ = color;
    Rgb8 parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Rgb8::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Rgb8& parent) {
    // Each channel is scaled like opacity, with white as the neutral parent: 200 under 100 gives
    // 20000 / 255 = 78.
    displayedColor_ = Rgb8(uint8_t(unsigned(color_.r) * parent.r / 255), uint8_t(unsigned(color_.g) * parent.g / 255),
                           uint8_t(unsigned(color_.b) * parent.b / 255));
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Rgb8::white());
}

void Node::setUserObject(Ref* object) {
    // Retaining first keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// ------------------------------------------------------------------------------------ lifecycle

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook is entered by addChild itself.
    running_ = true;
    markTreeChanged();
    resume();
    // Snapshot with retains: an enter hook may remove itself or its siblings.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // Skips children that an earlier hook removed or that have already entered.
    for (auto& child : kids)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionFinished() {
    // From here on, addChild also sends this hook to newcomers.
    enteredTransition_ = true;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids)
        if (child->parent_ == this && child->running_ && !child->enteredTransition_) child->onEnterTransitionFinished();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // Children exit before this node pauses, the reverse of onEnter.
    for (auto& child : kids)
        if (child->parent_ == this && child->running_) child->onExit();
    pause();
    running_ = false;
    // Cleared so the transition hook can run again after the next enter.
    enteredTransition_ = false;
    markTreeChanged();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // Recurses over all children, running or not.
    for (auto& child : kids) child->cleanup();
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseListenersForTarget(this, false);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeListenersForTarget(this, false);
}

// -------------------------------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused and starts with the resume in
    // onEnter.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ----------------------------------------------------------------------------------- scheduling

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare this without retaining the node; the destructor's unscheduling keeps
    // it from being called afterwards.
    getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats after the first call, which comes once the delay has passed.
    getScheduler()->schedule(std::move(callback), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// -------------------------------------------------------------------------------------- drawing

void Node::visit(Renderer* renderer, const Affine& parentTransform) {
    // Hiding a node skips its whole subtree.
    if (!visible_) return;
    visitContent(renderer, parentTransform * getNodeToParentTransform());
}

void Node::visitContent(Renderer* renderer, const Affine& world) {
    std::size_t i = 0;
    // Relies on the sorted list: children at z -1, 0, 3 draw as -1, this node, 0, 3. The second
    // loop continues from the same index.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer* renderer, const Affine& transform) {
    if (renderer) renderer->drawNode(this, transform);
}

}  // namespace loom

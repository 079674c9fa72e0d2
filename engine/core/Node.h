#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace loom {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Touch;

// The base of everything on screen: a retained tree with geometry, look, actions and schedules.
// Children are kept sorted by local z-order; ties keep the order in which they were added.
class Node : public Ref {
public:
    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // Type name shown by scene dumps.
    virtual const char* typeName() const { return "Node"; }
    // Extra fields for scene dumps (a label's text, a sprite's texture), as ` key="value"` pairs.
    virtual std::string describeExtra() const { return {}; }

    // --- identity
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // --- tree
    virtual void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : -1); }
    void addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }
    void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* node) const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    // Draw and touch order across the whole tree: higher global z is in front of lower.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZOrder_; }

    // --- geometry
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Scenes and layers are placed by their bottom-left corner whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size2& size);
    void setContentSize(float w, float h) { setContentSize(Size2(w, h)); }
    const Size2& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    Affine getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- look
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // This node and every ancestor are visible.
    bool isActuallyVisible() const;

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    virtual void setColor(const Rgb8& color);
    const Rgb8& getColor() const { return color_; }
    const Rgb8& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void updateDisplayedColor(const Rgb8& parentColor);

    // --- user data
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- lifecycle: enter when the node joins the running scene, exit when it leaves
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExit();
    // Stops actions and schedules of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling (paused while the node is not running)
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's schedules, actions and event listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing
    // Visits the subtree in drawing order: children below zero, this node, the others.
    virtual void visit(Renderer* renderer, const Affine& parentTransform);
    // Hands this node to the renderer; each kind of node calls the renderer's call for its kind.
    virtual void draw(Renderer* renderer, const Affine& transform);

    // Incremented whenever any tree, order or visibility changes, so listeners can cache order.
    static unsigned long long treeVersion() { return s_treeVersion; }

protected:
    // The children below zero, this node, then the others, with this node's world transform.
    void visitContent(Renderer* renderer, const Affine& world);
    void markTreeChanged() { ++s_treeVersion; }
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);

    int tag_ = -1;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size2 contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Rgb8 color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    Ref* userObject_ = nullptr;  // retained
    void* userData_ = nullptr;
    bool running_ = false;
    bool enteredTransition_ = false;

private:
    mutable Affine transform_;
    mutable bool transformDirty_ = true;
    static unsigned long long s_treeVersion;
};

}  // namespace loom

/*
 * Keeps all listeners in one list and delivers touch, key and custom events to those of the
 * matching kind. For each delivery `ordered` builds a sorted copy that holds references, so
 * handlers may add or remove listeners while it is walked. Removal clears registered_ at once, and
 * compact drops the entry when no dispatch is running. A one-touch listener claims a touch by
 * accepting its begin, and later phases go only to claimers; touches nobody swallowed go on to the
 * all-touches listeners.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"

namespace loom {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    listener->arrival_ = arrival_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered is left as it was; it has to be removed before it can
    // move to another node or priority.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A pause from an earlier registration does not carry over to this one.
    listener->paused_ = false;
    add(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because node listeners hold the middle place: fixed priorities below
    // zero run before them, those above zero after.
    if (!listener || listener->registered_ || priority == 0) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    add(listener);
}

CustomListener* EventDispatcher::addCustomListener(const std::string& eventName,
                                                   std::function<void(CustomEvent*)> handler) {
    CustomListener* listener = CustomListener::create(eventName, std::move(handler));
    // Priority 1 puts it after node listeners of the same event, and without a node it is heard
    // whatever scene is running.
    addListenerWithFixedPriority(listener, 1);
    return listener;
}

// Leaves the list itself alone, so callers can use it while looping over listeners_. They call
// compact afterwards.
void EventDispatcher::markRemoved(EventListener* listener) {
    if (!listener->registered_) return;
    listener->registered_ = false;
    // Forget the node now: it may be on its way out while an event is still being delivered.
    listener->node_ = nullptr;
    // A removed listener hears no more of its touches; added again, it starts with none.
    if (listener->kind_ == EventListener::Kind::TouchOne)
        static_cast<TouchOneListener*>(listener)->claimed_.clear();
    needsCompact_ = true;
}

// Goes through the whole list rather than one delivery's copy, so no registered listener is left
// holding a pointer to this touch.
void EventDispatcher::releaseTouch(const Touch* touch) {
    for (auto& l : listeners_) {
        if (l->kind_ != EventListener::Kind::TouchOne) continue;
        auto& claimed = static_cast<TouchOneListener*>(l.get())->claimed_;
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    }
}

void EventDispatcher::compact() {
    // During a dispatch the flag stays set, and dispatchEvent calls here again once the outermost
    // delivery has ended.
    if (!needsCompact_ || dispatching_) return;
    // Cleared before the dropped listeners are released, so a destructor that removes more of them
    // can set it again.
    needsCompact_ = false;
    // Let go of the removed listeners only once the list is whole again: the last release of a
    // handler may free a node whose destructor comes back here for its own listeners.
    auto removed = std::stable_partition(listeners_.begin(), listeners_.end(),
                                         [](const RefPtr<EventListener>& l) { return l->registered_; });
    std::vector<RefPtr<EventListener>> dropped(std::make_move_iterator(removed),
                                               std::make_move_iterator(listeners_.end()));
    listeners_.erase(removed, listeners_.end());
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    markRemoved(listener);
    compact();
}

void EventDispatcher::removeListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    for (auto& l : listeners_)
        if (l->registered_ && l->node_ == node) markRemoved(l.get());
    if (recursive)
        for (const Node* child : node->getChildren()) removeListenersForTarget(child, true);
    compact();
}

void EventDispatcher::removeCustomListeners(const std::string& eventName) {
    for (auto& l : listeners_)
        if (l->registered_ && l->kind_ == EventListener::Kind::Custom &&
            static_cast<CustomListener*>(l.get())->getEventName() == eventName)
            markRemoved(l.get());
    compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) markRemoved(l.get());
    compact();
}

// Acts on the listeners present now; one added to the node afterwards starts unpaused.
void EventDispatcher::pauseListenersForTarget(const Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = true;
    if (recursive && node)
        for (const Node* child : node->getChildren()) pauseListenersForTarget(child, true);
}

void EventDispatcher::resumeListenersForTarget(const Node* node, bool recursive) {
    for (auto& l : listeners_)
        if (l->node_ == node) l->paused_ = false;
    if (recursive && node)
        for (const Node* child : node->getChildren()) resumeListenersForTarget(child, true);
}

// Paused and disabled listeners count too; only those removed and waiting for compact are left
// out.
std::size_t EventDispatcher::countListenersForTarget(const Node* node) const {
    std::size_t n = 0;
    for (const auto& l : listeners_)
        if (l->registered_ && l->node_ == node) ++n;
    return n;
}

std::size_t EventDispatcher::countCustomListeners(const std::string& eventName) const {
    std::size_t n = 0;
    for (const auto& l : listeners_)
        if (l->registered_ && l->kind_ == EventListener::Kind::Custom &&
            static_cast<const CustomListener*>(l.get())->getEventName() == eventName)
            ++n;
    return n;
}

// A node listener also needs its node to be running, so it can stay registered while hearing
// nothing.
bool EventDispatcher::active(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    return !l->node_ || l->node_->isRunning();
}

void EventDispatcher::refreshSceneOrder() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The order is rebuilt only when the tree version or the running scene has changed, so
    // repeated events on a still scene reuse it.
    if (sceneOrderVersion_ == Node::treeVersion() && sceneOrderRoot_ == scene) return;
    sceneOrder_.clear();
    sceneOrderVersion_ = Node::treeVersion();
    sceneOrderRoot_ = scene;
    if (!scene) return;
    // Drawing order: children below zero, the node, then the rest. Later is in front.
    int next = 0;
    // An explicit stack replaces recursion. A node is first met unexpanded, which pushes its
    // children and itself again, and gets its number when it is popped the second time.
    std::vector<std::pair<const Node*, bool>> stack{{scene, false}};
    while (!stack.empty()) {
        // The pair is copied out, since pop_back destroys the element.
        auto [node, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            sceneOrder_[node] = next++;
            continue;
        }
        const auto& kids = node->getChildren();
        // The split counts the leading children below zero, so it relies on getChildren being
        // sorted by local z.
        std::size_t split = 0;
        while (split < kids.size() && kids[split]->getLocalZOrder() < 0) ++split;
        // Pushed in reverse, because the stack pops the last one first: children with z -1, 0 and
        // 2 are pushed as 2, 0, node, -1 and numbered -1, node, 0, 2.
        for (std::size_t i = kids.size(); i > split; --i) stack.push_back({kids[i - 1], false});
        stack.push_back({node, true});
        for (std::size_t i = split; i > 0; --i) stack.push_back({kids[i - 1], false});
    }
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind, const std::string* eventName) {
    std::vector<RefPtr<EventListener>> out;
    bool anyNode = false;
    for (auto& l : listeners_) {
        if (l->kind_ != kind || !l->registered_) continue;
        // The cast holds because a name is passed only together with the Custom kind.
        if (eventName && static_cast<CustomListener*>(l.get())->getEventName() != *eventName) continue;
        out.push_back(l);
        anyNode = anyNode || l->node_;
    }
    if (anyNode) refreshSceneOrder();
    auto globalZ = [this](const Node* n) {
        // The nearest explicit global z decides, as it does when drawing.
        for (const Node* p = n; p; p = p->getParent())
            if (p->getGlobalZOrder() != 0) return p->getGlobalZOrder();
        return 0.0f;
    };
    // Three bands in running order: fixed below zero, node listeners, fixed above zero.
    auto band = [](const EventListener* l) { return l->node_ ? 1 : (l->fixedPriority_ < 0 ? 0 : 2); };
    // Node listeners go front to back: higher global z, then later drawn, then newer, so a node
    // drawn seventh hears before one drawn third. Fixed ones go by rising priority, and the stable
    // sort keeps equal ones in the order they were added.
    std::stable_sort(out.begin(), out.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        int ba = band(a.get()), bb = band(b.get());
        if (ba != bb) return ba < bb;
        if (ba != 1) return a->fixedPriority_ < b->fixedPriority_;
        float za = globalZ(a->node_), zb = globalZ(b->node_);
        if (za != zb) return za > zb;
        auto ia = sceneOrder_.find(a->node_), ib = sceneOrder_.find(b->node_);
        // A node outside the running scene has no number and gets -1, which places it behind the
        // scene's nodes of equal global z.
        int oa = ia == sceneOrder_.end() ? -1 : ia->second;
        int ob = ib == sceneOrder_.end() ? -1 : ib->second;
        if (oa != ob) return oa > ob;
        return a->arrival_ > b->arrival_;  // the same node: the newer listener first
    });
    return out;
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Events sent while the dispatcher is disabled are dropped, not queued.
    if (!event || !enabled_) return;
    // A count rather than a flag, because a handler may dispatch another event; the list must not
    // shrink until the outermost dispatch is done.
    ++dispatching_;
    switch (event->getType()) {
        case Event::Type::Touch: dispatchTouch(static_cast<TouchEvent*>(event)); break;
        case Event::Type::Keyboard: dispatchKey(static_cast<KeyEvent*>(event)); break;
        case Event::Type::Custom: dispatchCustom(static_cast<CustomEvent*>(event)); break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a handler must not keep the pointer after it returns.
    CustomEvent event(eventName, userData);
    dispatchEvent(&event);
}

namespace {
// Runs a handler with its node kept alive, so a handler may remove its own node.
template <class F>
void callOn(EventListener* listener, Event* event, F&& handler) {
    RefPtr<EventListener> keepListener(listener);
    // The node is taken before the handler runs, because removing the listener inside it clears
    // the listener's own node pointer.
    RefPtr<Node> keepNode(listener->getNode());
    event->setCurrentTarget(listener->getNode());
    handler();
    // Reset after the call, so the current target means something only inside a handler.
    event->setCurrentTarget(nullptr);
}
}  // namespace

void EventDispatcher::dispatchTouch(TouchEvent* event) {
    using Phase = TouchEvent::Phase;
    Phase phase = event->getPhase();
    // Used as it stands when there are no one-touch listeners; otherwise replaced by the touches
    // that were not swallowed.
    std::vector<Touch*> remaining = event->getTouches();

    auto ones = ordered(EventListener::Kind::TouchOne, nullptr);
    bool finished = phase == Phase::Ended || phase == Phase::Cancelled;
    if (!ones.empty()) {
        std::vector<Touch*> kept;
        bool stopped = false;
        for (Touch* touch : event->getTouches()) {
            bool swallowed = false;
            for (auto& base : ones) {
                auto* l = static_cast<TouchOneListener*>(base.get());
                if (event->isStopped()) break;
                bool claimed = l->hasClaimed(touch);
                if (phase == Phase::Began) {
                    // Checked at each listener's turn, since a handler that ran earlier for this
                    // event may have paused or removed it.
                    if (!active(l) || !l->onTouchBegan) continue;
                    bool took = false;
                    callOn(l, event, [&] { took = l->onTouchBegan(touch, event); });
                    // The handler may have removed its own listener. A claim stored then would
                    // survive the clearing in markRemoved and come back if the listener were added
                    // again.
                    if (took && l->registered_) {
                        l->claimed_.push_back(touch);
                        // Without swallow the walk goes on, so several listeners can claim the
                        // same touch.
                        if (l->swallow_) swallowed = true;
                    }
                } else if (claimed) {
                    // A claimer hears the rest of its touch even if it was paused meanwhile,
                    // unless it was removed.
                    if (finished) l->claimed_.erase(std::find(l->claimed_.begin(), l->claimed_.end(), touch));
                    if (!l->registered_ || !l->enabled_) continue;
                    auto& handler = phase == Phase::Moved   ? l->onTouchMoved
                                    : phase == Phase::Ended ? l->onTouchEnded
                                                            : l->onTouchCancelled;
                    if (handler) callOn(l, event, [&] { handler(touch, event); });
                    // Applies even without a handler for this phase, so a swallowed touch stays
                    // hidden from the listeners behind for its whole life.
                    if (l->swallow_) swallowed = true;
                }
                if (swallowed) break;
            }
            if (!swallowed) kept.push_back(touch);
            if (event->isStopped()) {
                stopped = true;
                break;
            }
        }
        // A finger that is up belongs to nobody, whoever was skipped by a swallow or a stop: the
        // memory of its touch may come back as another finger.
        if (finished) {
            for (Touch* touch : event->getTouches()) {
                // This has to come before releaseTouch, which erases the claims it looks for.
                cancelForSkippedClaimers(ones, touch);
                releaseTouch(touch);
            }
        }
        // A stop in the one-touch pass also keeps the event from the all-touches listeners, but
        // only after the claims of finished touches were cleared.
        if (stopped) return;
        remaining = kept;
    }
    if (remaining.empty()) return;

    // Sorted only now, so changes the one-touch handlers made to listeners or to the tree are
    // taken into account.
    auto alls = ordered(EventListener::Kind::TouchAll, nullptr);
    for (auto& base : alls) {
        auto* l = static_cast<TouchAllListener*>(base.get());
        if (event->isStopped()) break;
        if (!active(l)) continue;
        auto& handler = phase == Phase::Began   ? l->onTouchesBegan
                        : phase == Phase::Moved ? l->onTouchesMoved
                        : phase == Phase::Ended ? l->onTouchesEnded
                                                : l->onTouchesCancelled;
        // Handlers get the touches left over, while the event still lists them all: if A is
        // swallowed and B is not, they receive only B.
        if (handler) callOn(l, event, [&] { handler(remaining, event); });
    }
}

void EventDispatcher::cancelForSkippedClaimers(const std::vector<RefPtr<EventListener>>& ones, Touch* touch) {
    // A claimer the end never reached would wait for it for ever (a button would stay pressed):
    // it hears that the touch is gone, as a cancel, since the end was someone else's.
    TouchEvent cancelled(TouchEvent::Phase::Cancelled, {touch});
    for (const auto& base : ones) {
        auto* l = static_cast<TouchOneListener*>(base.get());
        auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
        if (claim == l->claimed_.end()) continue;
        // Erased before the call, because a handler that removes its listener clears claimed_ and
        // would leave this iterator dangling.
        l->claimed_.erase(claim);
        if (!l->registered_ || !l->enabled_ || !l->onTouchCancelled) continue;
        callOn(l, &cancelled, [&] { l->onTouchCancelled(touch, &cancelled); });
    }
}

void EventDispatcher::dispatchKey(KeyEvent* event) {
    // The range-for keeps the returned list alive for the whole loop.
    for (auto& base : ordered(EventListener::Kind::Keyboard, nullptr)) {
        auto* l = static_cast<KeyboardListener*>(base.get());
        // Tested before each listener, so an event that arrives already stopped reaches nobody.
        if (event->isStopped()) break;
        if (!active(l)) continue;
        auto& handler = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (handler) callOn(l, event, [&] { handler(event->getKeyCode(), event); });
    }
}

void EventDispatcher::dispatchCustom(CustomEvent* event) {
    const std::string& name = event->getEventName();
    // Only listeners registered under exactly this name are sorted and called; with none, the
    // event passes without a sign to the sender.
    for (auto& base : ordered(EventListener::Kind::Custom, &name)) {
        auto* l = static_cast<CustomListener*>(base.get());
        if (event->isStopped()) break;
        if (!active(l) || !l->onEvent) continue;
        callOn(l, event, [&] { l->onEvent(event); });
    }
}

}  // namespace loom

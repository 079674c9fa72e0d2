/*
 * Implements the reference count and the stack of autorelease pools. An autoreleased object waits
 * in the innermost pool until a drain releases it once per entry, which deletes it unless someone
 * else retained it.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace loom {

namespace {
std::vector<std::unique_ptr<AutoreleasePool>>& poolStack() {
    static std::vector<std::unique_ptr<AutoreleasePool>> stack;
    // Recreates the bottom pool on demand, so back() is valid for every caller.
    if (stack.empty()) stack.push_back(std::make_unique<AutoreleasePool>());
    return stack;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a released object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a released object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() { return *poolStack().back(); }

void AutoreleasePool::push() { poolStack().push_back(std::make_unique<AutoreleasePool>()); }

void AutoreleasePool::pop() {
    auto& stack = poolStack();
    // The bottom pool is drained but never removed.
    if (stack.size() <= 1) {
        stack.back()->drain();
        return;
    }
    std::unique_ptr<AutoreleasePool> top = std::move(stack.back());
    stack.pop_back();
    top->drain();
}

void AutoreleasePool::drain() {
    // Releasing can autorelease more objects (a destructor creating a node); keep going until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapping first means that objects added during the releases go into the emptied list,
        // not the vector being iterated.
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace loom

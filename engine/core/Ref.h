#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace loom {

// Intrusive reference count shared by every engine object. A new object starts owned once by
// whoever made it; `autorelease` hands that ownership to the current pool, which gives it up at
// the end of the frame.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned refCount_ = 1;
};

// A stack of pools; the director drains the bottom one at the end of every frame. Tests and tools
// that run outside the frame loop can drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    static void push();  // a nested pool (rarely needed)
    static void pop();   // drains and removes the innermost pool

    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Finishes a `create` factory: an initialised object is autoreleased, a failed one deleted.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Default `create` for classes whose `init` takes the given arguments.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    return finishCreate(object, object && object->init(std::forward<Args>(args)...));
}

// Retaining smart pointer: hold engine objects you keep (members, callbacks that outlive a call)
// through it so they stay alive exactly as long as they are referred to.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : ptr_(object) { acquire(); }
    RefPtr(const RefPtr& other) : ptr_(other.ptr_) { acquire(); }
    RefPtr(RefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& other) : ptr_(other.get()) { acquire(); }
    ~RefPtr() { drop(); }

    RefPtr& operator=(const RefPtr& other) { return assign(other.ptr_); }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            drop();
            ptr_ = other.ptr_;
            other.ptr_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* object) { return assign(object); }
    RefPtr& operator=(std::nullptr_t) {
        drop();
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() { drop(); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a.ptr_ != b.ptr_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.ptr_ == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a.ptr_ != b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.ptr_ == nullptr; }
    friend bool operator!=(const RefPtr& a, std::nullptr_t) { return a.ptr_ != nullptr; }

private:
    void acquire() {
        if (ptr_) ptr_->retain();
    }
    void drop() {
        T* old = ptr_;
        ptr_ = nullptr;
        if (old) old->release();
    }
    RefPtr& assign(T* object) {
        if (object != ptr_) {
            if (object) object->retain();
            T* old = ptr_;
            ptr_ = object;
            if (old) old->release();
        }
        return *this;
    }

    T* ptr_ = nullptr;
};

// A plain value carried where the engine wants a reference-counted object (a node's user object).
template <class T>
class RefValue : public Ref {
public:
    static RefValue* create(T value) {
        auto* box = new (std::nothrow) RefValue(std::move(value));
        return finishCreate(box, box != nullptr);
    }
    const T& value() const { return value_; }
    void setValue(T value) { value_ = std::move(value); }

private:
    explicit RefValue(T value) : value_(std::move(value)) {}
    T value_;
};

}  // namespace loom

#pragma once
// Intrusive reference counting for everything in the scene graph, plus the
// per-frame autorelease pool and a strong smart pointer for C++ owners.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the current pool, released when the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Expires when this object is destroyed (see WeakRef).
    std::weak_ptr<const void> lifetimeToken() const;

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
    mutable std::shared_ptr<const void> lifetime_;  // made on the first lifetimeToken()
};

// Weak reference: names an object without keeping it alive, and reads null
// once the object has been destroyed, so a holder never reaches a freed node.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : object_(object) {
        if (object_) token_ = object_->lifetimeToken();
    }
    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const WeakRef& ref, std::nullptr_t) { return ref.get() == nullptr; }
    friend bool operator==(const WeakRef& ref, const T* object) { return ref.get() == object; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> token_;
};

// The pool the director drains once per frame, at the end of mainLoop.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object once (an object added twice is released twice).
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

// Strong reference: retains on acquire, releases on reset/destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (previous) previous->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();  // first, in case object == object_
        T* previous = std::exchange(object_, object);
        if (previous) previous->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    T* object_ = nullptr;
};

// Factory helper: allocates a T, runs init(args...) and returns it autoreleased,
// or deletes it and returns nullptr when init() returns false.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with a named initialiser: createAutoreleasedWith<T>(&T::initWithFile, file).
template <class T, class Init, class... Args>
T* createAutoreleasedWith(Init init, Args&&... args) {
    T* object = new T();
    if ((object->*init)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine

/*
 * Counts owners inside the object itself and defers releases through one shared pool. A new object
 * starts with one reference, which autorelease() hands to the pool without raising the count, so
 * whoever wants to keep the object must retain() it before the next clear().
 */
#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {

Ref::~Ref() = default;

std::weak_ptr<const void> Ref::lifetimeToken() const {
    // The object holds the sole strong pointer, so tokens expire when this member is destroyed
    // with it.
    if (!lifetime_) lifetime_ = std::make_shared<char>(0);
    return lifetime_;
}

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain on a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release on a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may autorelease further objects (a destructor creating nodes);
    // those wait for the next drain.
    std::vector<Ref*> draining;
    // Additions made during the loop reach objects_, not the vector being iterated, so its
    // iterators stay valid.
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine

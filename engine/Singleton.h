#pragma once
// The one way a process-wide service is made: Singleton<T>::get(create)
// makes it on first use with `create` (which returns a new T, its
// initialisation run) and keeps it until the process ends; its holder is
// never destroyed, so the service outlives every static that may still reach
// it at exit.
//
// A service derived from Ref is held by one reference of its own, like any
// other owner in the scene graph: whoever else retains it (a request in
// flight, a callback) keeps it alive past a reset, and no second owner frees
// it behind the holder's back. Any other type is owned outright.
//
// reset() (tests only) lets go of the instance, so the next get() builds a
// fresh one: every field starts from its declared initial value again, also
// fields added later.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Ref.h"

namespace engine {

template <class T>
class Singleton {
public:
    template <class Create>
    static T* get(Create&& create) {
        Holder& holder = slot();
        if (!holder) {
            T* made = std::forward<Create>(create)();
            if constexpr (kCounted) {
                holder = made;                         // the holder's own reference...
                if (made != nullptr) made->release();  // ...in place of the creation's
            } else {
                holder.reset(made);
            }
        }
        return holder.get();
    }

    // The instance if it exists, without making it.
    static T* peek() { return slot().get(); }

    // Tests only: drops the instance; the next get() makes a new one.
    static void reset() { slot() = nullptr; }

private:
    static constexpr bool kCounted = std::is_base_of_v<Ref, T>;
    using Holder = std::conditional_t<kCounted, RefPtr<T>, std::unique_ptr<T>>;

    static Holder& slot() {
        static Holder* const holder = new Holder();  // never destroyed
        return *holder;
    }
};

}  // namespace engine

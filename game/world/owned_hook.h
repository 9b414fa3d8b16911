#pragma once
// A class-wide callback that belongs to an object: it runs only while that object lives, and
// the owner, or a new match, can clear it. Nothing ever calls into an object that is gone.
#include <functional>
#include <utility>

#include "engine/core/object.h"

namespace zd::game {

template <class... Args>
class OwnedHook {
public:
    void set(Object* owner, std::function<void(Args...)> fn) {
        owner_ = Weak<Object>(owner);
        fn_ = owner ? std::move(fn) : nullptr;
    }
    void clear() {
        owner_.reset();
        fn_ = nullptr;
    }
    // Clears the hook when `owner` set it (an owner leaving).
    void clear_if(const Object* owner) {
        if (owner && owner_.id() == owner->id()) clear();
    }
    bool is_set() const { return fn_ && owner_; }
    // Calls the hook while its owner lives; a hook whose owner is gone is dropped.
    void operator()(Args... args) {
        if (!fn_) return;
        if (!owner_) {
            clear();
            return;
        }
        fn_(args...);
    }

private:
    Weak<Object> owner_;
    std::function<void(Args...)> fn_;
};

}  // namespace zd::game

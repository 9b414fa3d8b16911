#pragma once
// A global service: one instance at a time, reachable by name from every part of the game
// (`Save::get()`). The instance registers itself while it exists.
#include <cassert>

namespace zd::game {

template <class T>
class GlobalService {
public:
    static T& get() {
        assert(instance_ && "service used before it was created");
        return *static_cast<T*>(instance_);
    }
    static T* ptr() { return static_cast<T*>(instance_); }

protected:
    // Only the base is registered here: the derived object is not built yet, so no cast to T
    // may happen before get() is called on a finished instance.
    GlobalService() { instance_ = this; }
    ~GlobalService() {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    inline static GlobalService* instance_ = nullptr;
};

}  // namespace zd::game

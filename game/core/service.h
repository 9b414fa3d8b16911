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
        return *instance_;
    }
    static T* ptr() { return instance_; }

protected:
    GlobalService() { instance_ = static_cast<T*>(this); }
    ~GlobalService() {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    inline static T* instance_ = nullptr;
};

}  // namespace zd::game

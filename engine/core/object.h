#pragma once
// Every engine object has a unique id. Weak handles hold only the id and resolve through the
// registry, so a handle to a freed object reads as null instead of dangling.
#include <cstdint>

namespace zd {

using ObjectId = std::uint64_t;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object with this id, or null once it is gone (or for id 0).
    static Object* find(ObjectId id);
    static bool alive(ObjectId id) { return find(id) != nullptr; }

private:
    ObjectId id_;
};

// A non-owning reference that turns null when its object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* obj) : id_(obj ? obj->id() : 0) {}  // NOLINT: implicit by design

    T* get() const { return id_ ? dynamic_cast<T*>(Object::find(id_)) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& o) const { return id_ == o.id_; }
    ObjectId id() const { return id_; }
    void reset() { id_ = 0; }

private:
    ObjectId id_ = 0;
};

}  // namespace zd

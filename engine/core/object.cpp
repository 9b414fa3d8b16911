#include "engine/core/object.h"

#include <vector>

namespace zd {
namespace {

// Ids are a slot in this table and the slot's generation: finding an object is one array read,
// and an id whose slot was reused by a newer object no longer matches. Slots are reused last
// freed first, so the same run hands out the same ids.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

Registry& registry() {
    static Registry r;
    return r;
}

constexpr ObjectId make_id(std::uint32_t index, std::uint32_t generation) {
    return static_cast<ObjectId>(generation) << 32 | (static_cast<ObjectId>(index) + 1);
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    std::uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    Slot& s = r.slots[index];
    s.object = this;
    id_ = make_id(index, s.generation);
}

Object::~Object() {
    Registry& r = registry();
    const auto index = static_cast<std::uint32_t>((id_ & 0xffffffffu) - 1);
    Slot& s = r.slots[index];
    s.object = nullptr;
    ++s.generation;
    r.free.push_back(index);
}

Object* Object::find(ObjectId id) {
    const std::uint64_t low = id & 0xffffffffu;
    const Registry& r = registry();
    if (low == 0 || low > r.slots.size()) return nullptr;
    const Slot& s = r.slots[low - 1];
    return s.generation == static_cast<std::uint32_t>(id >> 32) ? s.object : nullptr;
}

}  // namespace zd

#include "engine/core/object.h"

#include <unordered_map>

namespace zd {
namespace {

std::unordered_map<ObjectId, Object*>& registry() {
    static std::unordered_map<ObjectId, Object*> objects;
    return objects;
}

ObjectId next_id = 1;

}  // namespace

Object::Object() : id_(next_id++) { registry().emplace(id_, this); }

Object::~Object() { registry().erase(id_); }

Object* Object::find(ObjectId id) {
    auto& objects = registry();
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
}

}  // namespace zd

#pragma once
// One static body per 200 m block of vegetation, holding a cylinder collider for each tree,
// cactus and large rock of the block. A prop's entry index is its collider's shape index, and
// both stay fixed while trees are felled, so (block number, entry index) names a tree on every
// peer for the whole match.
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "game/world/owned_hook.h"

namespace zd {
class MultiMeshInstance3D;
class Node;
}  // namespace zd

namespace zd::game {

struct PropEntry {
    Weak<MultiMeshInstance3D> mm;  // the instanced mesh that draws it
    int idx = 0;                   // its instance there
    glm::vec3 pos{0.0f};           // its base
    std::string kind;
    float hp = 0.0f;  // below 0: indestructible
    int wood = 0;
    bool alive = true;
};

class TreeBody : public physics::StaticBody {
public:
    TreeBody();
    ~TreeBody() override;

    std::vector<PropEntry> entries;
    int net_index = -1;

    // The tree body registered under a block number while it lives; null for an unknown block
    // or a freed body.
    static TreeBody* find(int block);
    static void register_body(TreeBody* body, int block);
    static void clear_registry();
    static std::size_t registry_size();
    // Called with (block number, entry index) whenever a tree is felled for real.
    static inline OwnedHook<int, int> destroyed_cb;

    // Adds a collider and its entry; the index of both.
    int add_entry(const physics::ShapeDesc& shape, const PropEntry& entry);
    // The entry of a shape index, or null out of range.
    const PropEntry* entry_for_shape(int shape_idx) const;

    // Damages the prop whose collider was hit; true when the hit counted.
    bool take_hit_shape(int shape_idx, float dmg, Node* source = nullptr);
    // Fells every living destructible prop whose base lies within radius; how many.
    int destroy_in_radius(const glm::vec3& center, float radius, Node* source = nullptr);
    // Hides entry i without callback or wood (a client told of a felling by the server).
    void destroy_silent(int i);

private:
    void fell(int i, Node* source);
    void hide(int i);

    static std::map<int, Weak<TreeBody>>& registry();
};

}  // namespace zd::game

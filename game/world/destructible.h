#pragma once
// The places' breakable crates, barrels and pallets. Each is a static body of its own, numbered
// from 0 in the order it was made after the match's reset, so every peer names the same prop
// by the same id. A broken crate or pallet gives its breaker wood and may drop loot; a broken
// barrel explodes.
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/physics/body.h"
#include "game/combat/damage.h"
#include "engine/render/mesh.h"
#include "game/combat/damage.h"
#include "game/world/owned_hook.h"

namespace zd {
class MeshInstance3D;
}

namespace zd::game {

enum class PropType { crate, barrel, pallet };

struct PropTypeInfo {
    std::string_view name;
    float hp;
    float loot_chance;
    int wood;
    glm::vec3 box;  // collider, standing on the prop's position
};

class Destructible : public physics::StaticBody, public PropTarget {
public:
    static constexpr double BARREL_BLAST_RADIUS = 5.5;
    static constexpr double BARREL_BLAST_DAMAGE = 70.0;

    static const PropTypeInfo& info(PropType t);

    // Empties the registry and the break hook and numbers new props from 0 again.
    static void reset_ids();
    // A prop of that kind at pos turned by yaw, under parent, with the next id.
    static Destructible* make(Node* parent, PropType type, const glm::vec3& pos, float yaw = 0.0f);
    // The living prop of an id, or null.
    static Destructible* find(int net_id);
    static int next_id() { return next_id_; }
    // Called with the id of every prop that breaks for real (the server shares it).
    static inline OwnedHook<int> broken_cb;

    Destructible();
    ~Destructible() override;

    PropType type = PropType::crate;
    float hp = 0.0f;
    int net_id = -1;
    bool broken() const override { return broken_; }

    // A hit of dmg (the caller's multipliers included); false when it no longer counts.
    bool take_hit(float dmg, Node* source = nullptr, const glm::vec3& point = {}) override;
    // Breaks it at once (ramming, strength blows).
    void smash(Node* source = nullptr);
    // A client's break on the server's word: effects only.
    void silent_break();

    static MeshRef mesh_of(PropType t);

private:
    void build();
    void break_apart(Node* source);

    bool broken_ = false;
    MeshInstance3D* mesh_ = nullptr;
    static inline int next_id_ = 0;
    static std::vector<Destructible*>& registry();
};

}  // namespace zd::game

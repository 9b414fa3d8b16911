#pragma once
// Every hit ends here: what a ray or a projectile struck (`hit_collider`), radius damage
// (`explode`) and a cone in front of an attacker (`melee_cone`). Damage to fighters goes
// through their `take_damage`; objects take theirs through `take_hit` (breakable props, built
// pieces, decoys) or by collider index (trees and rocks).
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace zd {
class Node;
class SceneTree;
}  // namespace zd

namespace zd::physics {
class Body;
}

namespace zd::game {

class Fighter;

// Anything a hit can break that is not a fighter or a tree: true when the hit counted.
class PropTarget {
public:
    virtual ~PropTarget() = default;
    virtual bool take_hit(float damage, Node* source, const glm::vec3& point) = 0;
    // Already broken: a blast passes it by.
    virtual bool broken() const = 0;
};

enum class HitType : std::uint8_t { world, fighter, tree, prop };

struct HitInfo {
    HitType type = HitType::world;
    double dealt = 0.0;  // what a fighter took
    bool killed = false;
    bool head = false;
};

struct HitOptions {
    glm::vec3 dir{0.0f};
    double knock = 0.0;
    // Share of the damage that trees (default 0) and prop targets (default 1) take.
    std::optional<double> prop_mult;
};

class Damage {
public:
    Damage() = delete;

    static constexpr std::uint32_t WORLD_MASK = 1;
    static constexpr std::uint32_t SHOT_MASK = 3;  // the world and fighters

    // Every fighter of the running match, living or dead; outside a match the item preview's.
    static const std::vector<Fighter*>& fighters();

    static HitInfo hit_collider(physics::Body* collider, int shape, double damage, Node* source,
                                const glm::vec3& point, const glm::vec3& normal, const HitOptions& opt = {});
    // The fighters reached. The groups are walked as they were when the blast began, so a
    // barrel that a blast sets off may blast in turn.
    static std::vector<Fighter*> explode(SceneTree& tree, const glm::vec3& center, double radius,
                                         double damage, Node* source, double knock = 14.0,
                                         bool falloff = true, double prop_mult = 3.0);
    static std::vector<Fighter*> melee_cone(const glm::vec3& origin, const glm::vec3& dir, double reach,
                                            double half_angle_deg, double damage, Fighter* source,
                                            double knock, double stun = 0.0);
    // Whether the world hides `to` from `from`; the surface under `from` does not count.
    static bool sight_blocked(SceneTree& tree, const glm::vec3& from, const glm::vec3& to);
};

}  // namespace zd::game

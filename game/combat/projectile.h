#pragma once
// A flying shot (rocket, arrow, dart, energy bolt): each fixed step it may home on a target,
// falls by its gravity and moves by a swept ray; what it strikes goes to `Damage`. A projectile
// with a splash radius explodes instead of hitting directly, also when its life runs out. Its
// look and trail follow it only where the frames are drawn.
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/core/signal.h"
#include "game/combat/damage.h"

namespace zd {
class Particles3D;
}

namespace zd::physics {
struct RayHit;
}

namespace zd::game {

class Fighter;

enum class ProjectileKind : std::uint8_t { bolt, rocket, arrow, dart };

// What a launch may set beyond the common arguments.
struct LaunchOptions {
    double gravity = 0.0;    // m/s² downward
    double life = 4.0;       // s
    double splash = 0.0;     // explosion radius; above 0 the projectile explodes
    double size = 0.12;      // radius of the ball; the trail's particles are 1.6 × as big
    double prop_mult = 0.0;  // share of direct damage to trees and props; for a blast, 0 means 3
    Weak<Node3D> target;     // homed on while it exists
    double turn_rate = 0.0;  // rad/s; 0 = no homing
    bool avoid = false;      // homing steers around the world ahead
};

class Projectile : public Node3D {
public:
    Projectile();
    ~Projectile() override;

    // A new projectile in the scene beside its fighter (under the screen host without one), or
    // null for a start or a direction that no shot can take.
    static Projectile* launch(Fighter* f, const glm::vec3& start, const glm::vec3& dir, ProjectileKind kind,
                              double damage, double speed, const Color& color, const LaunchOptions& opt = {});

    Weak<Fighter> owner_f;
    glm::vec3 vel{0.0f};
    double speed = 40.0;
    double damage = 10.0;
    ProjectileKind kind = ProjectileKind::bolt;
    Color color{1, 1, 1, 1};
    LaunchOptions opt;
    bool stuck() const { return stuck_; }
    double age() const { return age_; }

    // Every direct impact, before the projectile sticks or vanishes.
    Signal<physics::Body*, const HitInfo&> hit;

    void enter_tree() override;
    void physics_process(double dt) override;

private:
    void home(double dt);
    void face_velocity();
    void impact(const physics::RayHit& h);
    void blast(const glm::vec3& at);
    void finish();
    void build_visual();

    double age_ = 0.0;
    bool stuck_ = false;
    bool done_ = false;
    Weak<Particles3D> trail_;
};

}  // namespace zd::game

#pragma once
// The shrinking safe circle of battle royale and tech battle. `StormState` is the plain state
// the fixed step advances (and the server sends); `Storm` is the node that holds it and draws
// the wall and the next circle from it in the frame.
#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <span>

#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"

namespace zd {
class MeshInstance3D;
class StandardMaterial;
}  // namespace zd

namespace zd::game {

struct StormPhase {
    double r;       // radius the circle shrinks to, m
    double shrink;  // seconds of the shrink
    double hold;    // seconds the circle then rests
    double dmg;     // damage per second from this phase's start
};

enum class StormStage { calm = 0, shrink = 1, hold = 2, done = 3 };

struct StormState {
    static constexpr double CALM_TIME = 45.0;
    static constexpr double START_RADIUS = 1150.0;
    static constexpr std::size_t NET_SIZE = 10;

    std::span<const StormPhase> phases;
    glm::dvec2 center{0.0}, from_center{0.0}, to_center{0.0};
    double radius = START_RADIUS, from_radius = START_RADIUS, to_radius = START_RADIUS;
    int phase_index = -1;
    double timer = CALM_TIME;
    StormStage stage = StormStage::calm;
    double damage_per_sec = 0.0;

    // Metres inside the circle (negative in the storm); height is ignored.
    double margin(double x, double z) const;
    // The storm's damage pass asks this of every fighter: no square root.
    bool inside(double x, double z) const {
        const double dx = x - center.x, dz = z - center.y;
        return radius >= 0.0 && dx * dx + dz * dz <= radius * radius;
    }
    // Whether the storm hurts now (shrink, hold or done).
    bool hurting() const { return stage != StormStage::calm; }

    // The network form: stage code, phase, timer, radius, centre x, z, next radius, next x, z,
    // damage per second.
    std::array<double, NET_SIZE> to_net() const;
};

// Eased progress of a shrink at linear progress t: a blend of smooth-step and a straight line.
double storm_ease(double t);

class Storm : public Node3D {
public:
    static const std::array<StormPhase, 7> BR_PHASES;
    static const std::array<StormPhase, 11> TECH_PHASES;

    Storm();

    StormState state;

    // Picks the phase table, seeds the circle draws (the match's seed on every server) and
    // makes the wall and the next-circle outline, hidden while calm.
    void setup(bool tech_mode, std::uint64_t seed);
    int total_phases() const { return static_cast<int>(state.phases.size()); }
    const char* stage_text() const;
    double margin(const glm::vec3& p) const { return state.margin(p.x, p.z); }

    // Offline and on the server, once per fixed step; `speed` is the rule "storm_speed".
    void tick(double dt, double speed = 1.0);
    // A client: the server's state. Ignored unless it holds 10 finite numbers.
    bool apply_net(std::span<const double> a);
    // A client, each fixed step: eases toward the last state received.
    void tick_client(double dt);

    Signal<> calm_over;
    Signal<int> phase_started;

    void process(double dt) override;

    MeshInstance3D* wall() const { return wall_; }
    MeshInstance3D* next_ring() const { return next_; }

private:
    void begin_phase(int i);
    void apply_visuals();

    Pcg32 rng_;
    double pulse_ = 0.0;
    bool client_has_state_ = false;
    double net_radius_ = StormState::START_RADIUS;
    glm::dvec2 net_center_{0.0};
    MeshInstance3D* wall_ = nullptr;
    MeshInstance3D* next_ = nullptr;
    std::shared_ptr<StandardMaterial> wall_mat_;
};

}  // namespace zd::game

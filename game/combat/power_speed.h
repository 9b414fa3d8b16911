#pragma once
// "Streak": charge rooted for 0.7 s, then burst off at 20 m/s and run at up to 34 m/s. The
// faster the runner goes, the harder it turns; it rams props, trees and fighters out of its way
// and stumbles into walls.
#include <glm/vec3.hpp>
#include <span>

#include "engine/physics/character_body.h"
#include "game/combat/power_core.h"

namespace zd::game {

class PowerSpeed : public PowerCore {
public:
    static constexpr double CHARGE_TIME = 0.7;  // s
    static constexpr double MAX_SPEED = 34.0;   // m/s
    static constexpr double BURST_SPEED = 20.0;
    static constexpr double OBSTACLE_SPEED = 12.0;  // below it nothing is rammed or stumbled into
    static constexpr double SMASH_SPEED = 20.0;     // props and trees
    static constexpr double RAM_SPEED = 18.0;       // fighters
    static constexpr double WALL_SPEED = 14.0;
    static constexpr double BIG_WALL_SPEED = 24.0;
    static constexpr double RAM_DAMAGE_MAX = 30.0;

    PowerSpeed() : PowerCore("PowerSpeed") {}

    bool move(Fighter& f, double dt, bool in_control) override;
    void on_owner_died() override;

    const glm::vec3& run_dir() const { return run_dir_; }
    double run_speed() const { return run_speed_; }
    void set_run(const glm::vec3& dir, double speed) {
        run_dir_ = dir;
        run_speed_ = speed;
    }
    // What the runner met in its last move: props are smashed, trees felled, fighters rammed,
    // and a wall stops the look at the rest. Each collider counts once; one that is gone is
    // passed by.
    void hit_obstacles(std::span<const physics::SlideCollision> contacts);

protected:
    void power_begin() override;
    void update_charging(double dt) override;
    void power_end() override;

private:
    void burst();
    void run(Fighter& f, double dt, bool in_control);
    void steer(Fighter& f, const glm::vec3& wish, double dt);
    void wall_hit(const physics::SlideCollision& c);
    void run_effects(Fighter& f, double dt);

    glm::vec3 run_dir_{0.0f, 0.0f, -1.0f};
    double run_speed_ = 0.0;
    double clock_ = 0.0;
    double dust_t_ = 0.0;
    double step_t_ = 0.0;
    bool skid_played_ = false;
    bool sonic_armed_ = true;
};

}  // namespace zd::game

#pragma once
// "Skyburst": charge for a second hovering in place, launch into the air with a blast, fly
// freely in three dimensions (with a boost that burns extra energy) until the energy runs out
// or the flier lets go, then fall, immune to the fall, and land with a shockwave.
#include "engine/core/object.h"
#include "game/combat/power_core.h"

namespace zd {
class AudioPlayer;
}

namespace zd::game {

class PowerFlight : public PowerCore {
public:
    static constexpr double CHARGE_TIME = 1.0;   // s
    static constexpr double TOP_SPEED = 24.0;    // m/s
    static constexpr double BOOST_SPEED = 40.0;  // m/s
    static constexpr double MAX_ENDING = 8.0;    // s of falling before the landing comes anyway
    static constexpr double EARLY_END_COOLDOWN = 3.0;  // s, for a flight ended while charging
    static constexpr double LAUNCH_SPEED = 22.0;
    static constexpr double LAUNCH_RADIUS = 5.5, LAUNCH_DAMAGE = 18.0, LAUNCH_KNOCK = 14.0;
    static constexpr double LANDING_RADIUS = 5.0, LANDING_DAMAGE = 22.0, LANDING_KNOCK = 12.0;

    PowerFlight() : PowerCore("PowerFlight") {}

    bool move(Fighter& f, double dt, bool in_control) override;
    void on_owner_died() override;

    bool boosting() const { return boosted_; }

protected:
    void power_begin() override;
    void update_charging(double dt) override;
    void update_ending(double dt) override;
    void power_end() override;
    void enter_cooldown() override;

private:
    void launch();
    void charge_hover(Fighter& f, double dt);
    void fly(Fighter& f, double dt, bool in_control);
    void land();
    void free_extras();

    Weak<AudioPlayer> wind_;
    Weak<Particles3D> trail_;
    double ring_t_ = 0.0;
    double clock_ = 0.0;
    bool boosted_ = false;
    float fall_vy_ = 0.0f;  // the vertical speed of the last step in the air, for the landing
};

}  // namespace zd::game

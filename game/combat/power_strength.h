#pragma once
// "Titan": charge for 0.9 s growing to 1.28 times the holder's size, then fight with the fists
// at 0.9 of the speed and 35 % less damage taken: a quick punch, a charged punch (hold fire),
// a charged ground smash (hold aim) and a diving air slam (aim in the air). Blows hurt fighters,
// break props and built pieces and fell trees. It takes over movement only while it charges.
// When it ends the holder shrinks back over 0.5 s; that ease belongs to the holder, so a spent
// orb never leaves it enlarged.
#include <array>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "game/combat/power_core.h"

namespace zd::game {

class PowerStrength : public PowerCore {
public:
    static constexpr double CHARGE_TIME = 0.9;  // s
    static constexpr double PUNCH_CD = 0.55;    // s
    static constexpr float MAX_SCALE = 1.28f;
    static constexpr double RESIST = 0.35;
    static constexpr double SPEED = 0.9, SMASH_CHARGE_SPEED = 0.35;
    static constexpr double PUNCH_DELAY = 0.14;   // s from the throw to the strike
    static constexpr double IMPACT_DELAY = 0.13;  // s from a ground smash's release to its impact
    static constexpr double SHRINK_TIME = 0.5;    // s
    static constexpr double CHARGED_HOLD = 0.6;   // s of fire held for a charged punch
    static constexpr double PUNCH_CONE = 55.0;    // half-angle, degrees

    PowerStrength() : PowerCore("PowerStrength") {}

    bool move(Fighter& f, double dt, bool in_control) override;
    void on_owner_died() override;

    double smash_charge() const { return smash_charge_; }
    bool smash_charging() const { return smash_charging_; }
    bool diving() const { return diving_; }
    double fire_hold() const { return hold_; }
    double punch_cooldown() const { return punch_cd_; }

    // Every breakable prop within radius + 0.8 of p is smashed, every built piece within
    // radius + 2 takes 200, every tree within radius falls.
    static void prop_smash(Fighter& source, const glm::vec3& p, double radius);

protected:
    void power_begin() override;
    void update_charging(double dt) override;
    void update_active(double dt) override;
    void power_end() override;
    void fire_while_active() override {}  // fire presses are punches

private:
    struct Punch {
        double wait = -1.0;  // s to the strike; below 0 none
        glm::vec3 origin{0.0f}, dir{0.0f};
        double reach = 0.0, damage = 0.0, knock = 0.0;
        bool charged = false;
    };

    void turn_active();
    void throw_punch(bool charged, double charge);
    void strike(const Punch& p);
    void smash_impact(double power, bool air);
    void set_scale(float s);
    void stop_shrinking();

    bool prev_fire_ = false, prev_aim_ = false;
    double hold_ = 0.0;
    double smash_charge_ = 0.0;
    bool smash_charging_ = false;
    double punch_cd_ = 0.0;
    bool left_next_ = true;
    bool diving_ = false;
    float dive_start_y_ = 0.0f;
    double impact_t_ = -1.0;
    double impact_power_ = 0.0;
    double ring_t_ = 0.0;
    std::array<Punch, 2> punches_{};
    Weak<Node> shrink_;
};

}  // namespace zd::game

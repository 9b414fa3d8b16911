#pragma once
// The evolving rifle: it climbs six levels as its holder deals damage. Each level makes its
// energy bolts stronger and adds parts to the model; from the third level the bolts explode,
// from the fifth the aim button fires a nova around the holder, and at the sixth three homing
// bolts leave at once. Only the local player's own damage grows the profile's mastery of it.
#include <array>
#include <string_view>

#include "game/combat/gun_weapon.h"

namespace zd {
class Particles3D;
}

namespace zd::game {

class EvolutionWeapon : public GunWeapon {
public:
    static constexpr int MAX_LEVEL = 5;
    static constexpr int LEVELS = MAX_LEVEL + 1;
    static constexpr std::array<std::string_view, LEVELS> NAMES = {"Spark", "Flare",  "Blaze",
                                                                   "Nova",  "Aurora", "Genesis"};
    static const std::array<Color, LEVELS> COLORS;
    // The bolt's damage factor by level; from the third level it holds the explosion's 0.8.
    static constexpr std::array<double, LEVELS> DAMAGE_FACTOR = {1.0,       1.3,       1.45 * 0.8,
                                                                 1.6 * 0.8, 1.7 * 0.8, 1.9 * 0.8};
    static constexpr std::array<double, LEVELS> DEFAULT_LEVELS = {0, 100, 260, 500, 850, 1300};
    static constexpr int NOVA_LEVEL = 4;
    static constexpr double BOLT_SPEED = 60.0;
    static constexpr double MASTERY_PER_PIP = 2500.0;
    static constexpr int MAX_PIPS = 5;

    EvolutionWeapon() : GunWeapon(GunClass::plain, "Evolution") {}

    int level = 0;
    double progress_damage = 0.0;
    std::array<double, LEVELS> levels = DEFAULT_LEVELS;  // damage that reaches each level

    void background_tick(double dt) override;
    void on_damage_dealt(double amount, Fighter& victim, bool killed, bool head) override;
    Record hud_info() const override;

    double nova_cooldown() const { return nova_cd_; }
    // The nova's cooldown before the rule cd_mult: 8 s, or 6 s at the top level.
    double nova_total() const;
    // The bolts' explosion radius at the current level (0: they do not explode).
    double splash() const;
    // Spin of the top level's halo, radians.
    double halo_spin() const { return spin_; }
    Node3D* extras() const { return extras_.get(); }

protected:
    void on_setup() override;
    void step(double dt, const WeaponInput& in) override;
    void shoot(const glm::vec3& origin, const glm::vec3& dir) override;
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

private:
    void level_up();
    void build_level_visuals();
    void nova();
    // The fighter nearest the point 40 m ahead along `dir`, within 14 m of it.
    Fighter* homing_target(const glm::vec3& origin, const glm::vec3& dir) const;
    bool earns_mastery() const;

    double nova_cd_ = 0.0;
    double spin_ = 0.0;
    Weak<Node3D> extras_;
    Weak<Node3D> halo_;
    Weak<Particles3D> sparkle_;
};

}  // namespace zd::game

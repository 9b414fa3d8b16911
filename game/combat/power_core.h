#pragma once
// A power core: a hotbar item that turns its holder into a powered form for as long as its
// energy lasts (flight, speed, strength). The core owns the state machine (ready, charging,
// active, ending, cooldown, used), the energy and the cooldown, the single-use orb variant,
// the HUD and network records and the shared look of a powered fighter (shell, glow, aura,
// ribbons, crackles); each power fills in the hooks. The state machine runs every fixed step,
// held or not, so cooldowns run in the background.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "game/actors/movement_override.h"
#include "game/combat/weapon.h"

namespace zd {
class MeshInstance3D;
class OmniLight3D;
class Particles3D;
}  // namespace zd

namespace zd::game {

class RibbonTrail;
enum class RuleKey : std::uint8_t;

enum class CoreState : std::uint8_t { ready, charging, active, ending, cooldown, used };
std::string_view core_state_name(CoreState s);
// The state a name stands for, or none for a name that is no state.
std::optional<CoreState> core_state_of(std::string_view name);

class PowerCore : public Weapon, public MovementOverride {
public:
    // Below this share of its energy an active core flickers and crackles.
    static constexpr double LOW_ENERGY = 0.25;
    static constexpr double CRACKLE_EVERY = 0.09;  // s
    // A dead holder's core stays spent for the rest of that life.
    static constexpr double DEAD_COOLDOWN = 9999.0;

    explicit PowerCore(std::string name = "PowerCore");
    ~PowerCore() override;

    CoreState state = CoreState::ready;
    double energy_max = 100.0;
    double energy = 100.0;
    double drain = 9.0;            // energy per second while active
    double cooldown_total = 25.0;  // s
    double cooldown_left = 0.0;
    Color color{1, 1, 1, 1};
    bool single_use = false;  // a power orb: spent when its power ends

    double state_time() const { return time_; }
    // Seconds of energy left at the base drain while active, else 0.
    double remaining() const;
    // Share of the cooldown still to wait (0..1) while cooling down, else 0.
    double cooldown_fraction() const;

    // Starts charging.
    void begin();
    // Ends a power that is charging or active; otherwise nothing.
    void end_power();

    // Charging and active flight and speed take over ground movement; strength only while it
    // charges. The base never moves the fighter.
    bool move(Fighter& /*f*/, double /*dt*/, bool /*in_control*/) override { return false; }

    void background_tick(double dt) override;
    void reload_pressed() override;
    void on_owner_died() override;
    Record hud_info() const override;

    MeshInstance3D* shell() const;
    OmniLight3D* glow() const;
    Particles3D* aura() const;
    const std::vector<Weak<RibbonTrail>>& ribbons() const { return ribbons_; }

protected:
    void on_setup() override;
    void step(double dt, const WeaponInput& in) override;
    Record net_extra() const override;
    void set_net_extra(const Record& x) override;

    // The power's own parts, in the order a power runs through them.
    virtual void power_begin() = 0;
    virtual void update_charging(double dt) = 0;
    virtual void update_active(double /*dt*/) {}
    virtual void update_ending(double /*dt*/) {}
    // Ends a charging or active power (state, effects, the holder's fields).
    virtual void power_end() = 0;
    // A fresh fire press while active: flight and speed end; strength takes it as a punch.
    virtual void fire_while_active() { end_power(); }
    // The power is over: effects cleared, the holder's power fields reset, an orb spent.
    virtual void enter_cooldown();

    void set_state(CoreState s);
    // Full energy and the active state (the power's launch).
    void go_active();
    // Replaces the aura: `rate` particles a second from a sphere of `radius` 0.9 m above the
    // holder, sucked toward the body when inward.
    void make_aura(float radius, double rate, bool inward);
    void free_aura();
    void add_ribbons(std::vector<Weak<RibbonTrail>> r);
    // The holder's power fields back to normal.
    void reset_holder();
    // Shakes, flashes, kicks and rumbles only for the local player.
    void shake(double amount) const;
    void kick_fov(double degrees) const;
    void screen_flash(const Color& c, double alpha, double duration) const;
    void rumble(double weak, double strong, double duration) const;
    void banner(const std::string& title, const std::string& subtitle) const;
    // Whether small cosmetic extras are worth drawing: the body shows and the preset is not low.
    bool fancy() const;
    glm::vec3 raised(float h) const;
    static double rule(RuleKey k);

private:
    void run_state(double dt);
    void update_effects(double dt);
    void clear_fx();

    double time_ = 0.0;
    double crackle_t_ = 0.0;
    double clock_ = 0.0;
    Weak<Node3D> orb_;
    Weak<MeshInstance3D> shell_;
    Weak<OmniLight3D> glow_;
    Weak<Particles3D> aura_;
    std::vector<Weak<RibbonTrail>> ribbons_;
};

}  // namespace zd::game

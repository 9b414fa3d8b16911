#pragma once
// The firing cycle of a magazine gun as plain state: fire interval, magazine, dry click, a
// whole-magazine or shell-by-shell reload from the holder's ammo, and the bloom that widens the
// scatter with every shot. The gun node drives it each step and turns its events into the
// shot, the sounds, the clips and the kicks.
#include <cstdint>

#include "game/combat/gun_tuning.h"
#include "game/core/rules.h"

namespace zd::game {

// Slack on timers that count down by whole steps, so 0.3 s runs out after 18 steps of 1/60 s.
inline constexpr double TIME_EPS = 1e-9;

enum GunEvent : std::uint32_t {
    gun_shot = 1u << 0,          // one round left: the caller fires it
    gun_dry_click = 1u << 1,     // the empty click of this trigger pull
    gun_mag_reload = 1u << 2,    // a magazine reload began
    gun_shell_reload = 1u << 3,  // a shell-by-shell reload began
    gun_shell_in = 1u << 4,      // one shell went in
    gun_pumped = 1u << 5,        // a shell reload ended with the pump
    gun_reloaded = 1u << 6,      // a magazine reload completed
    gun_reload_cut = 1u << 7,    // a fire press cut a shell reload short
};

struct GunStep {
    std::uint32_t events = 0;
    int ammo_taken = 0;  // rounds to remove from the holder's pool
    bool has(GunEvent e) const { return (events & e) != 0; }
};

// What the scatter of a shot depends on besides the gun.
struct ShotStance {
    bool aiming = false;
    double speed = 0.0;  // the holder's speed, m/s
    bool on_floor = true;
};

class GunCycle {
public:
    void setup(const GunTuning& tuning);

    // One step of a held gun with `pool` rounds of its ammo in the holder's pool. `cooldown` is
    // the weapon's, already counted down for this step.
    GunStep tick(double dt, bool fire_held, bool fire_pressed, double& cooldown, int pool,
                 const RuleSet& rules);
    // The reload key: begins a reload when allowed.
    GunStep start_reload(int pool, const RuleSet& rules);
    // Deselection abandons a reload; a magazine reload takes its rounds only when it completes.
    void abandon_reload();
    // The scatter of the shot just fired, in degrees; the bloom grows after it is taken.
    double take_spread(const ShotStance& stance, const RuleSet& rules);

    // Reload progress 0..1 while reloading, else -1.
    double reload_progress() const;
    // Values from the network or a replay, clamped to their ranges.
    void set_mag(std::int64_t m);
    void set_reload_progress(double rl);
    void set_bloom(double b);

    const GunTuning* tuning = nullptr;
    int mag = 0;
    bool reloading = false;
    double reload_t = 0.0;
    double reload_total = 0.0;
    double bloom = 0.0;  // degrees
    bool shell_loading = false;
    bool dry_latch = false;

private:
    void try_fire(double& cooldown, int pool, const RuleSet& rules, GunStep& out);
    void load_shell(int pool, const RuleSet& rules, GunStep& out);
};

}  // namespace zd::game

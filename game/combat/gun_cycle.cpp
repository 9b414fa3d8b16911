/*
 * Advances a gun's firing state one step at a time and reports what happened as event bits and
 * ammo to take. tick cools the bloom, then either runs the reload or hands the trigger to
 * try_fire, which shoots or, when empty, tries to start a reload. The pool comes in by value: the
 * caller has to subtract ammo_taken and pass the new count next time. setup comes first, as the
 * magazine size and the times are read through tuning.
 */
#include "game/combat/gun_cycle.h"

#include <algorithm>
#include <cmath>

namespace zd::game {

// Keeps a pointer, not a copy, so t has to outlive the cycle.
void GunCycle::setup(const GunTuning& t) {
    tuning = &t;
    mag = t.mag_size;
}

GunStep GunCycle::tick(double dt, bool fire_held, bool fire_pressed, double& cooldown, int pool,
                       const RuleSet& rules) {
    GunStep out;
    bloom = std::max(0.0, bloom - 3.5 * dt);
    if (reloading) {
        reload_t -= dt;
        if (reload_t <= TIME_EPS) {
            if (shell_loading) {
                load_shell(pool, rules, out);
            } else {
                reloading = false;
                const int room = tuning->mag_size - mag;
                // With 5 of 30 left and 12 in the pool, room is 25, got is 12 and mag ends at 17.
                const int got = rules.flag(RuleKey::infinite_ammo) ? room : std::min(room, pool);
                if (!rules.flag(RuleKey::infinite_ammo)) out.ammo_taken = std::max(got, 0);
                mag += std::max(got, 0);
                out.events |= gun_reloaded;
            }
        }
        // Firing interrupts a shell reload (the press itself does not fire), never a magazine.
        if (reloading && shell_loading && fire_pressed && mag >= 1) {
            reloading = false;
            shell_loading = false;
            out.events |= gun_reload_cut;
        }
        return out;
    }
    // Placed after the reload branch, so a reload under way still finishes under only_melee.
    if (rules.flag(RuleKey::only_melee)) return out;
    if (tuning->automatic ? (fire_held || fire_pressed) : fire_pressed) try_fire(cooldown, pool, rules, out);
    if (!fire_held && !fire_pressed) dry_latch = false;
    return out;
}

void GunCycle::try_fire(double& cooldown, int pool, const RuleSet& rules, GunStep& out) {
    if (cooldown > TIME_EPS) return;
    const bool infinite = rules.flag(RuleKey::infinite_ammo);
    if (mag <= 0 && !infinite) {
        // The latch gives one click per pull, while a held automatic tries start_reload again on
        // each step.
        if (!dry_latch) out.events |= gun_dry_click;
        dry_latch = true;
        const GunStep r = start_reload(pool, rules);
        out.events |= r.events;
        return;
    }
    if (!infinite && !rules.flag(RuleKey::no_reload)) --mag;
    cooldown = tuning->rate / rules.get(RuleKey::fire_rate);
    out.events |= gun_shot;
}

GunStep GunCycle::start_reload(int pool, const RuleSet& rules) {
    GunStep out;
    if (reloading || mag >= tuning->mag_size) return out;
    // Under no_reload magazines never run dry, but one already empty when the rule came must
    // still load, or the gun would be dead for the rest of the match.
    if (rules.flag(RuleKey::no_reload) && mag > 0) return out;
    if (pool <= 0 && !rules.flag(RuleKey::infinite_ammo)) return out;
    reloading = true;
    shell_loading = tuning->shell_reload;
    reload_total = tuning->reload * rules.get(RuleKey::reload_time);
    reload_t = reload_total;
    out.events |= shell_loading ? gun_shell_reload : gun_mag_reload;
    return out;
}

// Runs once per shell time. With 6 of 8 loaded, enough ammo and 0.5 s per shell, shells go in at
// 0.5 and 1.0 s and the pump ends it at 1.5 s.
void GunCycle::load_shell(int pool, const RuleSet& rules, GunStep& out) {
    const bool infinite = rules.flag(RuleKey::infinite_ammo);
    if (mag >= tuning->mag_size || (pool <= 0 && !infinite)) {
        reloading = false;
        shell_loading = false;
        out.events |= gun_pumped;
        return;
    }
    ++mag;
    if (!infinite) out.ammo_taken = 1;
    out.events |= gun_shell_in;
    reload_t = reload_total;
}

void GunCycle::abandon_reload() {
    reloading = false;
    shell_loading = false;
}

// Call it once per shot, since it also adds bloom. Spread 1.0 with bloom 0.35 at 8 m/s on the
// floor, not aiming, gives 1.35 * 1.8 = 2.43 degrees before the rule.
double GunCycle::take_spread(const ShotStance& stance, const RuleSet& rules) {
    const GunTuning& t = *tuning;
    double base = t.spread;
    if (stance.aiming && t.scope)
        base = t.scope_spread;
    else if (t.has_hip_spread)
        base = t.hip_spread;
    const double moving = 1.0 + std::clamp(stance.speed / 8.0, 0.0, 1.0) * 0.8;
    const double air = stance.on_floor ? 1.0 : 1.6;
    const double aim = stance.aiming && !t.scope ? 0.55 : 1.0;
    const double degrees = (base + bloom) * moving * air * aim * rules.get(RuleKey::spread);
    bloom += t.bloom;
    return degrees;
}

double GunCycle::reload_progress() const {
    return reloading ? 1.0 - reload_t / std::max(reload_total, 0.01) : -1.0;
}

void GunCycle::set_mag(std::int64_t m) {
    mag = static_cast<int>(std::clamp<std::int64_t>(m, 0, std::max(tuning->mag_size, 0)));
}

// Only the fraction is known here, so the total becomes 1: 0.4 leaves reload_t at 0.6, and
// reload_progress returns 0.4 again.
void GunCycle::set_reload_progress(double rl) {
    if (!std::isfinite(rl)) return;
    reloading = rl >= 0.0;
    reload_total = 1.0;
    reload_t = 1.0 - std::clamp(rl, 0.0, 1.0);
}

void GunCycle::set_bloom(double b) {
    if (std::isfinite(b)) bloom = std::clamp(b, 0.0, 1000.0);
}

}  // namespace zd::game

/*
 * Runs a gun that holds one candidate fighter and turns steady aim into a lock. A step first
 * updates the lock in scan(), then runs the gun step, so a shot fired there sees the current lock.
 * Inside scan() a locked target goes to track() and one still being locked to acquire(), while
 * choose() looks for a better candidate on a timer until the lock is complete. lock_target,
 * lock_progress, locked and unseen_ describe one state between them, and clear_lock() resets all
 * four. That state also steers the darts and fills the HUD and network records.
 */
#include "game/combat/tracker_weapon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/projectile.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
const Color LOST_COLOR(1.0f, 0.5f, 0.4f);
const Color HIT_COLOR(1.0f, 0.4f, 0.4f);

// Radians between two directions; a direction no aim can take is never within any cone.
double angle_between(const glm::vec3& a, const glm::vec3& b) {
    // 1e9 radians is far beyond a full turn, so an unusable direction fails the cone tests below.
    // The clamp matters too: rounding can push the dot product of two unit vectors just past 1,
    // where acos gives NaN.
    if (!usable_dir(a) || !usable_dir(b)) return 1e9;
    return std::acos(
        std::clamp(static_cast<double>(glm::dot(glm::normalize(a), glm::normalize(b))), -1.0, 1.0));
}

glm::vec3 raised(const Fighter& f) {
    return f.global_position() + glm::vec3(0.0f, static_cast<float>(TrackerWeapon::TARGET_RAISE), 0.0f);
}

}  // namespace

void TrackerWeapon::on_setup() {
    GunWeapon::on_setup();
    range_ = rec_num(stats, "range", 90.0);
    // acquire() divides by the lock time, so it is kept above zero. At 0.8 s and a step of 1/60 s,
    // an aimed step adds about 0.021 and the lock takes about 48 steps.
    lock_time_ = std::max(rec_num(stats, "lock_time", 0.8), 1e-3);
    cone_ = rec_num(stats, "lock_cone", 30.0);
    turn_ = rec_num(stats, "turn", 5.5);
    if (Node3D* m = model())
        if (auto* dish = dynamic_cast<Node3D*>(m->find_child("Dish"))) {
            dish_ = dish;
            dish_rest_ = dish->rotation();
        }
}

double TrackerWeapon::holder_db(double player_db, double other_db) const {
    return for_local_player() ? player_db : other_db;
}

void TrackerWeapon::on_deselected() {
    clear_lock(false);
    GunWeapon::on_deselected();
}

void TrackerWeapon::step(double dt, const WeaponInput& in) {
    dish_angle_ += dt * (locked ? 6.0 : 2.0);
    if (Node3D* dish = dish_.get(); dish && tree() && tree()->drawn())
        dish->set_rotation(dish_rest_ + glm::vec3(0.0f, static_cast<float>(dish_angle_), 0.0f));
    scan(dt);
    GunWeapon::step(dt, in);
}

// A ray that meets nothing counts as clear sight, as does one that meets the target itself. Needs
// owner_f, which scan() checks once for its helpers.
bool TrackerWeapon::in_sight(const Fighter& t) const {
    const physics::RayHit hit = owner_f->ray(owner_f->eye_pos(), raised(t), Damage::SHOT_MASK);
    return !hit || hit.body == &t;
}

void TrackerWeapon::scan(double dt) {
    if (!owner_f) return;
    scan_t_ -= dt;
    // The id is tested rather than the pointer, so a target that no longer resolves still reaches
    // clear_lock(). The leash is longer than the choosing range (103.5 m against 90), so a target
    // at the edge does not flicker in and out.
    if (lock_target.id() != 0) {
        Fighter* t = lock_target.get();
        if (!t || !t->alive ||
            glm::distance(owner_f->global_position(), t->global_position()) > LEASH * range_)
            clear_lock(true);
        else if (locked)
            track(*t, dt);
        else
            acquire(*t, dt);
    }
    // The timer runs down during a lock as well, so a search can follow in the very step a lock is
    // lost. While a lock is still building, a fighter nearer the aim takes over and starts again
    // from zero.
    if (scan_t_ > 0.0 || locked) return;
    scan_t_ = SCAN_INTERVAL;
    Fighter* chosen = choose();
    if (!chosen || chosen == lock_target.get()) return;
    lock_target = chosen;
    lock_progress = 0.0;
    locked = false;
    unseen_ = 0.0;
    sound_at_holder("lock_beep", holder_db(-6.0, -14.0));
}

void TrackerWeapon::track(Fighter& t, double dt) {
    unseen_ = in_sight(t) ? 0.0 : unseen_ + dt;
    if (unseen_ > LOST_SIGHT) {
        clear_lock(true);
        return;
    }
    // The max keeps a longer reveal already granted. This one is renewed while tracking goes on,
    // hidden target or not, and runs out 0.4 s after it stops.
    if (tree()) t.revealed_until = std::max(t.revealed_until, tree()->sim_time() + REVEAL);
}

void TrackerWeapon::acquire(Fighter& t, double dt) {
    // The slack makes a target easier to keep than to pick: chosen within 30 degrees, it still
    // counts as aimed at out to 39.
    const bool aimed =
        angle_between(owner_f->aim_dir(), raised(t) - owner_f->eye_pos()) < AIM_SLACK * cone_ * DEG;
    if (!aimed || !in_sight(t)) {
        // Progress drains instead of dropping to zero, so a brief slip costs little: from 0.6 it
        // takes 0.4 s to run out, whatever the lock time.
        lock_progress -= 1.5 * dt;
        if (lock_progress <= 0.0) {
            lock_target.reset();
            lock_progress = 0.0;
        }
        return;
    }
    lock_progress = std::min(1.0, lock_progress + dt / lock_time_);
    beep_t_ -= dt;
    if (beep_t_ <= 0.0) {
        // Beeps close up and rise with progress: 0.25 s apart at pitch 0.8 near the start, 0.165 s
        // at 1.2 half way, 0.08 s at 1.6 at the end.
        beep_t_ = 0.25 + (0.08 - 0.25) * lock_progress;
        sound_at_holder("lock_beep", holder_db(-6.0, -14.0), 0.8 + 0.8 * lock_progress);
    }
    if (lock_progress < 1.0) return;
    locked = true;
    sound_at_holder("lock_on", holder_db(-2.0, -10.0));
    play_clip("cast", 0.4, {{"open", 0.2}});
    if (for_local_player())
        if (Fx* fx = Fx::ptr()) fx->flash(Color(1.0f, 0.3f, 0.3f), 0.12, 0.2);
    lock_changed.emit(&t);
}

Fighter* TrackerWeapon::choose() const {
    const glm::vec3 eye = owner_f->eye_pos();
    const glm::vec3 aim = owner_f->aim_dir();
    const double cone = cone_ * DEG;
    Fighter* best = nullptr;
    double best_angle = cone;
    for (Fighter* f : Damage::fighters()) {
        if (!f || f == owner_f || !f->alive) continue;
        const glm::vec3 to = raised(*f) - eye;
        const double d = glm::length(to);
        if (d < MIN_RANGE || d > range_) continue;
        const double a = angle_between(aim, to);
        // The ray is cast last, only for a fighter that would beat the best so far. On equal
        // angles the earlier one stays.
        if (a >= best_angle || !in_sight(*f)) continue;
        best = f;
        best_angle = a;
    }
    return best;
}

void TrackerWeapon::clear_lock(bool with_sound) {
    // Read before the reset below wipes it. A lock at 0.3 or less goes without sound or banner.
    // The signal follows the reset, so listeners find the cleared state.
    const bool had = lock_target.id() != 0;
    if (with_sound && had && (locked || lock_progress > 0.3)) {
        sound_at_holder("lock_lost", holder_db(-4.0, -14.0));
        if (for_local_player())
            if (Fx* fx = Fx::ptr()) fx->show_banner("TARGET LOST", "", LOST_COLOR);
    }
    lock_target.reset();
    lock_progress = 0.0;
    locked = false;
    unseen_ = 0.0;
    lock_changed.emit(nullptr);
}

void TrackerWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    LaunchOptions opt;
    opt.life = 5.0;
    opt.size = 0.08;
    opt.prop_mult = 0.0;
    // A lock still building does not guide the dart: it gets no target.
    if (Fighter* t = lock_target.get(); locked && t && t->alive) {
        opt.target = t;
        opt.turn_rate = turn_;
        opt.avoid = true;
    }
    Projectile* dart = Projectile::launch(owner_f, origin, dir, ProjectileKind::dart, dmg(tuning().dmg),
                                          tuning().speed, tuning().color, opt);
    if (!dart) return;
    // The handler captures nothing and looks up Fx at the hit, so it does not rely on the weapon
    // still existing.
    dart->hit.connect(dart, [](physics::Body* body, const HitInfo& info) {
        Fx* fx = Fx::ptr();
        const auto* f = dynamic_cast<Fighter*>(body);
        if (fx && f && info.type == HitType::fighter)
            fx->text_popup(f->global_position() + glm::vec3(0, 2.2f, 0), "HIT", HIT_COLOR, 36);
    });
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("dart", origin, -2.0);
    kick({0.0f, 0.0f, 0.05f}, {0.08f, 0.0f, 0.0f});
}

Record TrackerWeapon::hud_info() const {
    Record r = GunWeapon::hud_info();
    const Fighter* t = lock_target.get();
    r["tracker"] = true;
    r["lock_target"] = t ? Record(t->display_name) : Record();
    r["lock_progress"] = lock_progress;
    r["locked"] = locked;
    return r;
}

Record TrackerWeapon::net_extra() const {
    Record x = GunWeapon::net_extra();
    const Fighter* t = lock_target.get();
    x["lp"] = lock_progress;
    x["lk"] = locked;
    // -1 stands for no target; set_net_extra() reads a negative id that way.
    x["lt"] = t ? t->net_id_value() : -1;
    return x;
}

void TrackerWeapon::set_net_extra(const Record& x) {
    GunWeapon::set_net_extra(x);
    lock_progress = std::clamp(rec_num(x, "lp", 0.0), 0.0, 1.0);
    locked = rec_bool(x, "lk", false);
    lock_target.reset();
    const std::int64_t id = rec_int(x, "lt", -1);
    if (id < 0) return;
    for (Fighter* f : Damage::fighters())
        if (f && f->net_id_value() == id) {
            lock_target = f;
            return;
        }
}

}  // namespace zd::game

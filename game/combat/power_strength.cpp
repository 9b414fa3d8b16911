/*
 * Grows the holder through a charge, then turns held and released fire and aim into delayed blows,
 * and leaves the return to normal size to a separate node. power_begin() takes over movement,
 * update_charging() scales the fighter until turn_active() gives movement back, and from then on
 * update_active() reads the inputs. Punches and ground smashes wait on countdowns and land steps
 * later through strike() and smash_impact(). State and life are checked again after a blow, since
 * either may have changed while it landed.
 */
#include "game/combat/power_strength.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "game/actors/fighter.h"
#include "game/combat/damage.h"
#include "game/combat/hit_rules.h"
#include "game/combat/power_fx.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"
#include "game/world/built_piece.h"
#include "game/world/destructible.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

constexpr double HOLD_CLIP = 60.0;  // s: a clip held until it is stopped

// Eases its fighter's power size back to 1 over the shrink time, in the fixed step, then goes.
// A child of the fighter, so it outlives the core that started it.
class Shrink : public Node {
public:
    explicit Shrink(float from) : Node("PowerShrink"), from_(from) {}

    // The parent is looked up every step, so nothing here depends on the core. If the fighter has
    // died, the node goes at once and leaves the size as it stood.
    void physics_process(double dt) override {
        auto* f = dynamic_cast<Fighter*>(parent());
        if (!f || !f->alive) {
            queue_free();
            return;
        }
        t_ += dt;
        const double u = std::min(t_ / PowerStrength::SHRINK_TIME, 1.0);
        // A straight ease: from 1.28, after 0.25 s u is 0.5 and the scale 1.14. Capping u at 1
        // makes the last step land on 1 instead of passing it.
        f->power_scale = static_cast<float>(from_ + (1.0 - from_) * u);
        f->apply_size();
        if (u >= 1.0) queue_free();
    }

private:
    double from_;
    double t_ = 0.0;
};

// Copies a scene group into weak handles. Breaking one member may free others or change the group,
// so callers walk this copy and test each handle before use.
template <class T>
std::vector<Weak<T>> group_of(SceneTree& tree, const char* name) {
    std::vector<Weak<T>> out;
    for (Node* n : tree.group(name))
        if (auto* t = dynamic_cast<T*>(n)) out.emplace_back(t);
    return out;
}

}  // namespace

void PowerStrength::power_begin() {
    Fighter& f = *owner_f;
    // A shrink left from an earlier use would go on writing power_scale and fight the growth.
    stop_shrinking();
    f.power_mode = "charge_strength";
    f.set_movement_override(*this, *this);
    make_aura(1.6f, 50.0, true);
    sound_at_holder("charge_up", 0.0, 0.6);
    ring_t_ = 0.0;
    banner("TITAN", "Charging...");
}

// Holds the fighter in place while charging, and returns false without touching it in other
// states. Sideways speed brakes at 30 m/s² per axis, so 6 m/s is gone in 0.2 s; x and z brake
// apart, so a diagonal run bends as it stops. Falling goes on at 24 m/s², down to -30 m/s, so a
// charge begun in the air still comes down.
bool PowerStrength::move(Fighter& f, double dt, bool /*in_control*/) {
    if (state != CoreState::charging) return false;
    const auto step = static_cast<float>(30.0 * dt);
    f.velocity.x = move_toward(f.velocity.x, 0.0f, step);
    f.velocity.z = move_toward(f.velocity.z, 0.0f, step);
    f.velocity.y = std::max(f.velocity.y - 24.0f * static_cast<float>(dt), -30.0f);
    return true;
}

void PowerStrength::set_scale(float s) {
    owner_f->power_scale = s;
    owner_f->apply_size();
}

void PowerStrength::stop_shrinking() {
    if (Node* s = shrink_.get()) s->queue_free();
    shrink_.reset();
}

void PowerStrength::update_charging(double dt) {
    const double u = std::clamp(state_time() / CHARGE_TIME, 0.0, 1.0);
    // Smoothstep growth, slow at both ends: u = 0.25 gives 0.156 of the way, a scale of about
    // 1.04, and u = 0.5 gives 1.14. Because u is clamped, the step that ends the charge sets
    // exactly MAX_SCALE before turn_active() runs.
    set_scale(static_cast<float>(1.0 + (MAX_SCALE - 1.0) * (3.0 * u * u - 2.0 * u * u * u)));
    ring_t_ -= dt;
    if (ring_t_ <= 0.0) {
        ring_t_ = 0.22;
        if (Fx* fx = Fx::ptr()) {
            fx->ring(raised(0.1f), color, 3.0 + 2.0 * u, 0.4, true, 0.8);
            fx->debris(raised(0.2f), Color(0.5f, 0.4f, 0.3f), 3, 4.0);
        }
    }
    shake(0.03 + 0.07 * u);
    if (state_time() >= CHARGE_TIME) turn_active();
}

void PowerStrength::turn_active() {
    Fighter& f = *owner_f;
    go_active();
    f.power_mode = "strength";
    // Lets go of movement only if this core still holds it, so an override set by something else
    // in the meantime survives.
    if (f.movement_override() == static_cast<MovementOverride*>(this)) f.clear_movement_override();
    f.resist_extra = RESIST;
    f.speed_mult_extra = SPEED;
    make_aura(0.9f, 30.0, false);
    add_ribbons(PowerFx::make_ribbons(f, {"hand_l", "hand_r"}, color, 0.26f, 12));
    sound_at_holder("smash", -2.0, 0.8);
    if (Fx* fx = Fx::ptr()) {
        fx->ring(raised(0.1f), color, 10.0, 0.5, true);
        fx->debris(raised(0.3f), Color(0.5f, 0.42f, 0.32f), 20, 9.0);
    }
    shake(0.5);
    screen_flash(color, 0.25, 0.3);
    rumble(0.7, 1.0, 0.4);
    // Buttons count as up at this moment. Aim already held through the charge therefore reads as a
    // fresh press in the first active step, and a held fire starts its count from zero.
    prev_fire_ = prev_aim_ = false;
    hold_ = smash_charge_ = 0.0;
    smash_charging_ = diving_ = false;
    punch_cd_ = 0.0;
    impact_t_ = -1.0;
}

// Order matters here: pending blows land first, then the air case, the landing of a dive, the
// ground smash and last the punches. The air case and a charging smash return early and so shut
// out what follows them.
void PowerStrength::update_active(double dt) {
    Fighter& f = *owner_f;
    punch_cd_ = std::max(0.0, punch_cd_ - dt);
    // A stun reads as both buttons being let go, so it also releases a punch or ground smash that
    // was being held on the floor.
    const bool free = f.stun_t <= 0.0;
    const bool fire = f.intents.in_fire && free, aim = f.intents.in_aim && free;
    const bool aim_pressed = aim && !prev_aim_;
    const bool fire_released = !fire && prev_fire_;
    prev_fire_ = fire;
    prev_aim_ = aim;

    for (Punch& p : punches_) {
        if (p.wait < 0.0) continue;
        p.wait -= dt;
        if (p.wait > 0.0) continue;
        // The slot is freed before the strike, so the same punch cannot land twice. With
        // PUNCH_DELAY at 0.14 s and 60 steps a second, that is the ninth step after the throw.
        p.wait = -1.0;
        strike(p);
        if (state != CoreState::active || !f.alive) return;
    }
    if (impact_t_ >= 0.0) {
        impact_t_ -= dt;
        if (impact_t_ <= 0.0) {
            impact_t_ = -1.0;
            smash_impact(impact_power_, false);
            if (state != CoreState::active || !f.alive) return;
        }
    }

    const bool on_floor = f.is_on_floor();
    if (!on_floor) {
        // Leaving the floor drops a held punch, and fire let go in the air throws nothing. A
        // ground smash being charged is left as it is until the floor is back.
        hold_ = 0.0;
        if (aim_pressed && !diving_) {
            diving_ = true;
            dive_start_y_ = f.global_position().y;
            f.velocity.y = -46.0f;
            play_clip("smash_raise", HOLD_CLIP);
            sound_at_holder("whoosh", 0.0, 0.7);
        }
        return;
    }
    if (diving_) {
        diving_ = false;
        const double fall = std::max(static_cast<double>(dive_start_y_ - f.global_position().y), 0.0);
        stop_clip("smash_raise");
        play_clip("smash_slam", 0.7);
        // A drop of 7 m gives power 1.0, and 12.6 m or more gives the cap of 1.4. Landing level
        // with or above the start counts as no fall and gives 0.5. Aim still held from the dive is
        // not a new press, so it starts no ground smash.
        smash_impact(std::clamp(0.5 + fall / 14.0, 0.5, 1.4), true);
        if (state != CoreState::active || !f.alive) return;
    }
    if (aim_pressed && !smash_charging_) {
        smash_charging_ = true;
        smash_charge_ = 0.0;
        play_clip("smash_raise", HOLD_CLIP);
        sound_at_holder("charge_up", -4.0, 0.7);
    }
    if (smash_charging_) {
        // Full after 1.2 s. The charge is stored in impact_power_ on release, because the impact
        // comes IMPACT_DELAY later.
        smash_charge_ = std::min(smash_charge_ + dt / 1.2, 1.0);
        f.speed_mult_extra = SMASH_CHARGE_SPEED;
        shake(0.02 + 0.04 * smash_charge_);
        if (!aim) {
            smash_charging_ = false;
            f.speed_mult_extra = SPEED;
            stop_clip("smash_raise");
            play_clip("smash_slam", 0.7);
            impact_t_ = IMPACT_DELAY;
            impact_power_ = smash_charge_;
        }
        return;
    }
    if (fire) {
        hold_ += dt;
        // The test is true for one thirtieth of a second in every third, so a ready punch pulses,
        // first at about 0.67 s and again at 1.0 s.
        if (hold_ > CHARGED_HOLD && static_cast<int>(30.0 * hold_) % 10 == 0) shake(0.02);
    } else if (fire_released) {
        // A charged punch ignores the cooldown, while a quick one during it is dropped. Held for
        // 1.0 s, the charge is 0.4 / 0.8 = 0.5 and the damage 102.5; from 1.4 s on it stays at
        // 115.
        if (hold_ >= CHARGED_HOLD)
            throw_punch(true, std::clamp((hold_ - CHARGED_HOLD) / 0.8, 0.0, 1.0));
        else if (punch_cd_ <= 0.0)
            throw_punch(false, 0.0);
        hold_ = 0.0;
    } else {
        hold_ = 0.0;
    }
}

// Fixes origin, direction, reach and damage at the throw, so moving or turning during the wind-up
// does not steer the blow. Reach grows with the body: a quick punch at scale 1.28 reaches 3.6 ×
// 1.28 = 4.6 m.
void PowerStrength::throw_punch(bool charged, double charge) {
    Fighter& f = *owner_f;
    const bool left = left_next_;
    left_next_ = !left_next_;
    punch_cd_ = PUNCH_CD;
    play_clip("punch", 0.45, {{"left", left}, {"power", charged ? 1.6 : 1.0}});
    glm::vec3 d = f.aim_dir();
    d.y = std::clamp(d.y, -0.3f, 0.4f);
    Punch p;
    p.wait = PUNCH_DELAY;
    p.dir = safe_normalize(d);
    p.origin = raised(1.2f);
    p.reach = (charged ? 4.8 : 3.6) * f.power_scale;
    p.damage = charged ? 90.0 + 25.0 * charge : 45.0;
    p.knock = charged ? 38.0 : 20.0;
    p.charged = charged;
    // Two wind-ups at most overlap (a quick punch, then a charged one).
    Punch& slot = punches_[0].wait < 0.0 ? punches_[0] : punches_[1];
    slot = p;
}

void PowerStrength::strike(const Punch& p) {
    Fighter& f = *owner_f;
    if (!f.alive || state != CoreState::active) return;
    const std::vector<Fighter*> hit = Damage::melee_cone(p.origin, p.dir, p.reach, PUNCH_CONE, p.damage, &f,
                                                         p.knock, p.charged ? 0.5 : 0.15);
    // Props are broken in a ball around a point 0.7 of the way out, which spans 0.1 to 1.3 of the
    // reach along the punch.
    const glm::vec3 s = p.origin + p.dir * static_cast<float>(0.7 * p.reach);
    prop_smash(f, s, 0.6 * p.reach);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("punch", s, p.charged ? 3.0 : 0.0, p.charged ? 0.8 : 1.0);
    if (Fx* fx = Fx::ptr()) {
        fx->burst(s, Color(1.0f, 0.8f, 0.5f, 0.8f), p.charged ? 16 : 8, 5.0, 0.3, 0.3);
        if (p.charged) fx->ring(s, color, 5.0, 0.3, false);
    }
    shake(p.charged ? 0.28 : 0.14);
    rumble(0.5, p.charged ? 0.9 : 0.5, 0.15);
    // Hitstop and the forward push reward a hit on a fighter; breaking props alone gives neither.
    if (hit.empty()) return;
    if (p.charged && for_local_player())
        if (Fx* fx = Fx::ptr()) fx->hitstop(0.08, 0.1);
    f.velocity += p.dir * 3.0f;
}

void PowerStrength::prop_smash(Fighter& source, const glm::vec3& p, double radius) {
    SceneTree* tree = source.tree();
    if (!tree) return;
    const auto within = [&p](const Node3D& n, double r) { return glm::length(n.global_position() - p) <= r; };
    for (const Weak<Destructible>& h : group_of<Destructible>(*tree, "destructible"))
        if (Destructible* d = h.get(); d && !d->broken() && within(*d, radius + 0.8)) d->smash(&source);
    for (const Weak<BuiltPiece>& h : group_of<BuiltPiece>(*tree, "built"))
        if (BuiltPiece* b = h.get(); b && !b->broken() && within(*b, radius + BUILT_REACH_EXTRA))
            b->take_hit(200.0f, &source, p);
    for (const Weak<TreeBody>& h : group_of<TreeBody>(*tree, "tree_body"))
        if (TreeBody* t = h.get()) t->destroy_in_radius(p, static_cast<float>(radius), &source);
}

void PowerStrength::smash_impact(double q, bool air) {
    Fighter& f = *owner_f;
    const glm::vec3 feet = f.global_position();
    // Power 0 gives 6.5 m and 55 damage, power 1 gives 11 m and 100, and the longest dive, at 1.4,
    // gives 12.8 m and 118.
    const double radius = 6.5 + 4.5 * q, damage = 55.0 + 45.0 * q;
    sound_at_holder("smash", 4.0);
    if (Fx* fx = Fx::ptr()) {
        fx->ring(raised(0.1f), color, radius, 0.55, true);
        fx->ring(raised(0.1f), Color(1.0f, 0.9f, 0.7f), 0.6 * radius, 0.4, true);
        fx->debris(raised(0.4f), Color(0.55f, 0.45f, 0.33f), 30, 12.0);
        fx->burst(raised(0.3f), Color(0.7f, 0.62f, 0.5f, 0.8f), 20, 7.0, 0.8, 0.9, 1.0, 90.0);
        fx->light_flash(raised(1.0f), color, 4.0, 2.0 * radius, 0.2);
    }
    PowerFx::scorch(feet, static_cast<float>(0.45 * radius));
    for (int i = 0; i < 6; ++i) {
        const double a = rng.range(0.0, 2.0 * std::numbers::pi), k = rng.range(0.5, 0.9);
        const glm::vec3 to = feet + glm::vec3(static_cast<float>(std::cos(a)), 0.1f, static_cast<float>(std::sin(a))) *
                                        static_cast<float>(radius * k);
        PowerFx::arc(feet + glm::vec3(0, 0.3f, 0), to, color, rng, 6, 0.6f);
    }
    SceneTree* tree = f.tree();
    if (!tree) return;
    Damage::explode(*tree, feet, radius, damage, &f, 24.0, true, 3.0);
    // Runs after the explosion, so fighters it killed are passed over. Taking the larger value
    // keeps a longer stun that is already running.
    for (Fighter* other : Damage::fighters())
        if (other != &f && other->alive && glm::length(other->global_position() - feet) <= radius)
            other->stun_t = std::max(other->stun_t, 0.6);
    prop_smash(f, feet, 0.9 * radius);
    shake(air ? 0.9 : 0.75);
    rumble(0.8, 1.0, 0.4);
    kick_fov(-6.0);
    if (for_local_player())
        if (Fx* fx = Fx::ptr()) fx->hitstop(0.06, 0.15);
}

// Cancels blows still waiting, so none lands after the end. The old shrink is stopped before a new
// one starts, and that one begins at the current scale, so a charge cut short at 1.14 eases back
// from 1.14.
void PowerStrength::power_end() {
    Fighter& f = *owner_f;
    free_aura();
    stop_clip("smash_raise");
    smash_charging_ = diving_ = false;
    impact_t_ = -1.0;
    for (Punch& p : punches_) p.wait = -1.0;
    stop_shrinking();
    if (f.power_scale != 1.0f) shrink_ = f.add<Shrink>(f.power_scale);
    sound_at_holder("land", -2.0, 0.6);
    enter_cooldown();
    if (f.power_scale < 1.0f) set_scale(1.0f);
}

// A dead holder needs no ease back, and its movement is released if this core still had it. The
// base class runs last, and owner_f may already be null.
void PowerStrength::on_owner_died() {
    stop_shrinking();
    if (owner_f && owner_f->movement_override() == static_cast<MovementOverride*>(this))
        owner_f->clear_movement_override();
    PowerCore::on_owner_died();
}

}  // namespace zd::game

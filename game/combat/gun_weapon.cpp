/*
 * Runs a magazine gun frame by frame: `cycle` decides what happens, and the code here turns its
 * answer into ammo use, clips, sounds and shots. Both step() and reload_pressed() hand the
 * resulting GunStep to apply(), and step() then fires if the cycle reports a shot. fire_one()
 * picks the direction once, calls the virtual shoot() for the damage, then plays the feedback
 * common to these guns. The shotgun and the launcher replace only shoot(). on_setup() has to run
 * first, because the shot, its effects and the cycle all depend on the tuning it loads.
 */
#include "game/combat/gun_weapon.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/hit_rules.h"
#include "game/combat/projectile.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

const Color BLOOD(1.0f, 0.3f, 0.3f);
const Color DUST(0.75f, 0.7f, 0.6f, 0.8f);
const Color SHOT_TRACER(1.0f, 0.9f, 0.5f);
const Color PELLET_TRACER(1.0f, 0.85f, 0.5f);
constexpr int PELLET_TRACERS = 5;

}  // namespace

GunWeapon::GunWeapon(GunClass cls, std::string name) : Weapon(std::move(name)), cls_(cls) {}

void GunWeapon::on_setup() {
    tuning_ = read_gun_tuning(stats, cls_);
    cycle.setup(tuning_);
}

// The holder's reserve for this gun's ammo type. Without a holder or an ammo type it counts as
// zero, so the cycle can be asked in either case.
int GunWeapon::pool() const {
    return owner_f && ammo_type ? owner_f->ammo_of(*ammo_type) : 0;
}

void GunWeapon::reload_pressed() {
    apply(cycle.start_reload(pool(), rules()));
}

void GunWeapon::on_deselected() {
    cycle.abandon_reload();
}

void GunWeapon::step(double dt, const WeaponInput& in) {
    const GunStep s = cycle.tick(dt, in.fire_held, in.fire_pressed, cooldown, pool(), rules());
    apply(s);
    if (s.has(gun_shot)) fire_one();
}

// The flags are tested independently, not as a chain, so a step that carries several gets the
// effects of each.
void GunWeapon::apply(const GunStep& s) {
    if (s.ammo_taken > 0 && owner_f && ammo_type) owner_f->use_ammo(*ammo_type, s.ammo_taken);
    if (s.has(gun_dry_click)) sound_at_holder("empty_click", -6.0);
    if (s.has(gun_shell_reload)) {
        // One loop for each missing round: with 5 of 8 in the magazine the clip gets 3 loops and
        // lasts three times reload_total.
        const int loops = tuning_.mag_size - cycle.mag;
        play_clip("reload", cycle.reload_total * loops, {{"style", "shell"}, {"loops", loops}});
    }
    if (s.has(gun_mag_reload)) {
        play_clip("reload", cycle.reload_total, {{"style", "mag"}});
        sound_at_holder("reload", -4.0);
        kick({0.0f, -0.05f, 0.02f}, {0.7f, 0.0f, 0.3f});
    }
    if (s.has(gun_shell_in)) {
        sound_at_holder("reload_shell", -3.0);
        kick({0.0f, -0.02f, 0.02f}, {0.3f, 0.0f, 0.1f});
    }
    if (s.has(gun_pumped)) {
        stop_clip("reload");
        sound_at_holder("pump", -4.0);
    }
    if (s.has(gun_reload_cut)) stop_clip("reload");
}

void GunWeapon::fire_one() {
    const glm::vec3 origin = shot_origin();
    // The direction is fixed here, before shot_feedback() adds recoil, so a shot's own recoil
    // cannot bend its ray.
    glm::vec3 dir = owner_f ? owner_f->aim_dir_from(origin) : glm::vec3(0, 0, -1);
    ShotStance stance;
    if (owner_f) {
        stance.aiming = owner_f->intents.in_aim;
        stance.speed = glm::length(owner_f->velocity);
        stance.on_floor = owner_f->is_on_floor();
    }
    const double degrees = cycle.take_spread(stance, rules());
    // normalize() needs a vector with a length, so an unusable direction goes on unscattered;
    // hitscan() and the shotgun refuse it themselves.
    if (usable_dir(dir)) dir = cone_scatter(glm::normalize(dir), degrees, rng);
    shoot(origin, dir);
    shot_feedback(origin);
    fired.emit();
}

void GunWeapon::shot_feedback(const glm::vec3& origin) {
    // Feedback strength relative to a shot of 40 damage, kept within limits: 20 damage gives 0.5,
    // 10 gives 0.4 rather than 0.25, and 100 gives 2.2 rather than 2.5.
    const double p = std::clamp(tuning_.dmg / 40.0, 0.4, 2.2);
    const float pf = static_cast<float>(p);
    kick({0.0f, 0.01f * pf, 0.07f * pf}, {0.09f * pf, static_cast<float>(rng.range(-0.03, 0.03)), 0.0f});
    play_clip("shoot", 0.15, {{"power", p}});
    if (owner_f)
        owner_f->add_recoil(static_cast<float>(0.35 * p + rng.randf() * 0.15),
                            static_cast<float>(rng.range(-0.2, 0.2) * p));
    Fx* fx = Fx::ptr();
    // The kick, clip and recoil above happen even without an Fx; the sound, flash and shake below
    // need one.
    if (!fx) return;
    const glm::vec3 muzzle = muzzle_pos();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at(tuning_.shoot_sfx, muzzle, -3.0 + p, rng.range(0.95, 1.05));
    const glm::vec3 aim = owner_f ? owner_f->aim_dir_from(origin) : glm::vec3(0, 0, -1);
    fx->burst(muzzle, tuning_.flash.times(2.0f), 4, 3.0, 0.16, 0.08, 0.0, 25.0, aim);
    fx->light_flash(muzzle, tuning_.flash, 1.6, 6.0, 0.06);
    if (for_local_player()) {
        fx->shake(0.06 * p);
        fx->rumble(0.15 * p, 0.25 * p, 0.08);
    }
}

void GunWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    hitscan(origin, dir, tuning_.range, dmg(tuning_.dmg), SHOT_TRACER);
}

// `damage` is passed on as given, so the caller scales it with dmg() first, as shoot() does. A
// refused shot returns a default RayHit and draws no tracer, while a miss still draws one.
physics::RayHit GunWeapon::hitscan(const glm::vec3& origin, const glm::vec3& dir, double range, double damage,
                                   const Color& tracer, double width) {
    if (!owner_f || !finite_point(origin) || !usable_dir(dir) || !std::isfinite(range)) return {};
    const glm::vec3 end = origin + glm::normalize(dir) * static_cast<float>(range);
    const physics::RayHit hit = owner_f->ray(origin, end, Damage::SHOT_MASK);
    if (hit) {
        HitOptions opt;
        opt.dir = glm::normalize(dir);
        const HitInfo info =
            Damage::hit_collider(hit.body, hit.shape, damage, owner_f, hit.position, hit.normal, opt);
        impact_fx(hit, info.type);
    }
    // The ray starts at `origin` but the tracer at the muzzle; both finish at the same point,
    // which is the hit or, on a miss, the end of the range.
    if (Fx* fx = Fx::ptr()) fx->tracer(muzzle_pos(), hit ? hit.position : end, tracer, width, 0.07);
    return hit;
}

void GunWeapon::impact_fx(const physics::RayHit& hit, HitType type) const {
    Fx* fx = Fx::ptr();
    if (!fx) return;
    switch (type) {
        case HitType::fighter:
            fx->burst(hit.position, BLOOD, 5, 3.0, 0.12, 0.25, -6.0, 60.0, hit.normal);
            break;
        case HitType::world:
        case HitType::tree:
            fx->sparks(hit.position, hit.normal);
            fx->burst(hit.position, DUST, 3, 1.5, 0.22, 0.4, 1.0, 40.0, hit.normal);
            break;
        case HitType::prop:
            fx->sparks(hit.position, hit.normal);
            break;
    }
}

Record GunWeapon::hud_info() const {
    Record r = Weapon::hud_info();
    r["reloading"] = cycle.reload_progress();
    r["bloom"] = cycle.bloom;
    return r;
}

Record GunWeapon::net_extra() const {
    return {{"rl", cycle.reload_progress()}, {"bl", cycle.bloom}};
}

void GunWeapon::set_net_extra(const Record& x) {
    // An absent key leaves that part of the cycle alone. Without the test a partial record would
    // overwrite it with a fallback number.
    if (rec_find(x, "rl")) cycle.set_reload_progress(rec_num(x, "rl", -1.0));
    if (rec_find(x, "bl")) cycle.set_bloom(rec_num(x, "bl"));
}

// Casts one ray per pellet around `dir`, which already carries the scatter of fire_one(). The
// first scatter moves the whole pattern, the second opens it.
void ShotgunWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    if (!owner_f || !finite_point(origin) || !usable_dir(dir)) return;
    const GunTuning& t = tuning();
    const glm::vec3 aim = glm::normalize(dir);
    Fx* fx = Fx::ptr();
    for (int i = 0; i < t.pellets; ++i) {
        const glm::vec3 d = cone_scatter(aim, t.spread, rng);
        const glm::vec3 end = origin + d * static_cast<float>(t.range);
        const physics::RayHit hit = owner_f->ray(origin, end, Damage::SHOT_MASK);
        if (hit) {
            // Damage falls in a straight line down to a floor of 0.35. With a range of 50 a pellet
            // keeps 0.5 at 35, and 0.35 at 50, where the line alone would give 0.29.
            const double falloff = pellet_falloff(glm::length(hit.position - origin), t.range);
            HitOptions opt;
            opt.dir = d;
            const HitInfo info = Damage::hit_collider(hit.body, hit.shape, dmg(t.dmg) * falloff, owner_f,
                                                      hit.position, hit.normal, opt);
            impact_fx(hit, info.type);
        }
        // Pellets past the fifth still hit and do damage; they just draw no tracer.
        if (fx && i < PELLET_TRACERS)
            fx->tracer(muzzle_pos(), hit ? hit.position : end, PELLET_TRACER, 0.02, 0.05);
    }
    if (!tree()) return;
    // The pump follows after 35% of the cooldown as it stands now, so 0.9 s gives 0.315 s. The
    // holder can switch weapons in that time, hence the check inside the callback.
    tree()->after(this, 0.35 * cooldown, [this] {
        if (!is_selected()) return;
        sound_at_holder("pump", -5.0);
        kick({0.0f, 0.0f, 0.1f}, {-0.2f, 0.0f, 0.0f});
        play_clip("shoot", 0.25, {{"power", 0.6}});
    });
}

void LauncherWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    const GunTuning& t = tuning();
    LaunchOptions opt;
    opt.splash = t.splash;
    opt.life = 6.0;
    opt.prop_mult = 3.0;
    opt.size = 0.14;
    // A failed launch skips the extra kick and the back blast, but the common feedback in
    // fire_one() still follows.
    if (!Projectile::launch(owner_f, origin, dir, ProjectileKind::rocket, dmg(t.dmg), t.speed,
                            Color(1.0f, 0.55f, 0.2f), opt))
        return;
    kick({0.0f, 0.02f, 0.18f}, {0.35f, 0.0f, 0.0f});
    if (Fx* fx = Fx::ptr()) {
        fx->burst(muzzle_pos(), Color(1.0f, 0.7f, 0.3f).times(1.6f), 12, 5.0, 0.3, 0.3, 0.0, 40.0,
                  -glm::normalize(dir));
        if (for_local_player()) fx->shake(0.25);
    }
}

}  // namespace zd::game

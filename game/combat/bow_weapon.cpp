/*
 * Runs the bow as a small state machine in step: a fresh press starts a draw, holding fills draw_
 * from 0 to 1, and releasing either looses the arrow or cancels. draw_ is the shared value: it
 * poses the string, scales the shot, feeds the HUD and travels over the network. Both endings go
 * through cancel_draw, which puts the bow back to rest.
 */
#include "game/combat/bow_weapon.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/model_build.h"
#include "game/combat/projectile.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// Does not clamp t; the callers pass draw_, which is kept within 0 to 1.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

void BowWeapon::on_setup() {
    GunWeapon::on_setup();
    Node3D* m = model();
    if (!m) return;
    string_ = dynamic_cast<Node3D*>(m->find_child("String"));
    auto arrow = make_shape(cylinder(0.01f, 0.01f, 0.8f).turned({-1.5708f, 0, 0}),
                            WeaponModels::mat(Color::from_hex("#8a5a2b"), 0.0f, 0.7f));
    arrow->set_visible(false);
    nocked_ = static_cast<Node3D*>(m->add_child(std::move(arrow)));
}

// Checked when a draw starts, while the arrow itself is spent in loose, so a cancelled draw costs
// nothing.
bool BowWeapon::arrow_ready() const {
    return rules().flag(RuleKey::infinite_ammo) || (owner_f && owner_f->ammo_of(Ammo::arrows) > 0);
}

void BowWeapon::step(double dt, const WeaponInput& in) {
    delay_ = std::max(0.0, delay_ - dt);
    if (rules().flag(RuleKey::only_melee)) return;
    // Seconds to a full draw: a charge of 1.2 under a fire_rate of 2 takes 0.6 s.
    const double need = tuning().charge / rules().get(RuleKey::fire_rate);
    if (!drawing_) {
        // Needs a new press, so fire held down through the recovery does not start the next draw.
        if (!in.fire_pressed || delay_ > TIME_EPS) return;
        if (!arrow_ready()) {
            sound_at_holder("empty_click", -6.0);
            return;
        }
        drawing_ = true;
        draw_ = 0.0;
        sound_at_holder("bow_draw", -4.0);
        if (Node3D* n = nocked_.get()) n->set_visible(true);
    }
    // Also reached in the step that started the draw: a press and release within one step finds
    // draw_ at 0 and cancels.
    if (!in.fire_held || in.fire_released) {
        if (draw_ >= MIN_DRAW)
            loose();
        else
            cancel_draw();
        return;
    }
    // The floor on need avoids a division by zero; a charge of 0 gives a full draw in one step.
    draw_ = std::min(1.0, draw_ + dt / std::max(need, 1e-6));
    pose_string();
    if (for_local_player())
        if (Fx* fx = Fx::ptr()) fx->kick_fov(-0.5 * draw_);
}

// The character's draw animation is set even when nothing is drawn; only the string and arrow
// nodes wait for drawn frames. Over a full draw the string's z goes from 0.2 to 0.52 and the
// arrow's from 0.05 to 0.35.
void BowWeapon::pose_string() const {
    if (owner_f && owner_f->character) owner_f->character->anim.set_draw(static_cast<float>(draw_));
    if (!tree() || !tree()->drawn()) return;
    if (Node3D* s = string_.get())
        s->set_position({s->position().x, s->position().y, 0.2f + 0.32f * static_cast<float>(draw_)});
    if (Node3D* n = nocked_.get()) n->set_position({0.0f, 0.0f, 0.05f + 0.3f * static_cast<float>(draw_)});
}

void BowWeapon::loose() {
    const GunTuning& t = tuning();
    const glm::vec3 origin = shot_origin();
    const double f = draw_;
    if (!rules().flag(RuleKey::infinite_ammo) && owner_f) owner_f->use_ammo(Ammo::arrows, 1);
    glm::vec3 dir = owner_f ? owner_f->aim_dir_from(origin) : glm::vec3(0, 0, -1);
    // Scatter shrinks with the draw: 1.5 at the shortest draw that counts (0.25), none at full
    // draw.
    if (usable_dir(dir)) dir = cone_scatter(glm::normalize(dir), (1.0 - f) * 2.0, rng);
    LaunchOptions opt;
    // A stronger draw flies flatter: at f = 0.25 gravity is 12.25, at full draw 7.
    opt.gravity = lerp(14.0, 7.0, f);
    opt.life = 6.0;
    opt.size = 0.05;
    opt.prop_mult = 0.0;
    Projectile::launch(owner_f, origin, dir, ProjectileKind::arrow, dmg(lerp(t.dmg, t.dmg_full, f)),
                       lerp(38.0, t.speed, f), Color(0.85f, 0.85f, 0.9f), opt);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("bow_release", origin, 0.0, 0.9 + 0.3 * f);
    kick({0.0f, 0.0f, 0.06f}, {0.1f, 0.0f, 0.0f});
    play_clip("shoot", 0.2, {{"power", 0.8}});
    if (owner_f) owner_f->add_recoil(0.2f, 0.0f);
    delay_ = RECOVERY / rules().get(RuleKey::fire_rate);
    // Comes after every use of the draw and before the signal, so listeners to fired find the bow
    // already at rest.
    cancel_draw();
    fired.emit();
}

void BowWeapon::cancel_draw() {
    drawing_ = false;
    draw_ = 0.0;
    pose_string();
    if (Node3D* n = nocked_.get()) n->set_visible(false);
}

void BowWeapon::on_deselected() {
    cancel_draw();
    GunWeapon::on_deselected();
}

Record BowWeapon::hud_info() const {
    Record r = GunWeapon::hud_info();
    r["charge"] = draw_;
    r["ammo"] = arrow_ready() ? 1 : 0;
    return r;
}

Record BowWeapon::net_extra() const {
    Record r = GunWeapon::net_extra();
    r["ch"] = draw_;
    return r;
}

void BowWeapon::set_net_extra(const Record& x) {
    GunWeapon::set_net_extra(x);
    // A record without the key leaves the draw as it was; a received value is clamped because
    // posing and shot strength assume 0 to 1.
    if (rec_find(x, "ch")) draw_ = std::clamp(rec_num(x, "ch"), 0.0, 1.0);
}

}  // namespace zd::game

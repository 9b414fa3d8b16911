/*
 * Swings a melee tool in two stages: step() starts the cooldown, clip and sound and schedules
 * strike(), which deals the damage after STRIKE_DELAY. strike() reads the holder's position and
 * aim at that later moment, not at the press. It tries a wide cone first and casts a single ray
 * only if the cone hit nothing, so one swing never does both.
 */
#include "game/combat/pickaxe_weapon.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/damage.h"
#include "game/combat/weapon_models.h"
#include "game/core/db.h"
#include "game/core/fx.h"
#include "game/core/rules.h"
#include "game/core/save.h"
#include "game/core/sfx.h"

namespace zd::game {

std::unique_ptr<Node3D> PickaxeWeapon::build_model() {
    // The local player swings the pickaxe equipped in the profile.
    const Db* db = Db::ptr();
    const Save* save = Save::ptr();
    if (for_local_player() && db && save) {
        const std::string id = save->equipped("pickaxe");
        // An id the database does not hold falls through to the plain model, the same one that is
        // built for anyone but the local player.
        if (db->has_item(id)) {
            const Record& item = db->get_item(id);
            return WeaponModels::build("pickaxe_" + rec_str(item, "style", "pickaxe"),
                                       Color::from_hex(rec_str(item, "color", "#9aa5b5")),
                                       static_cast<int>(rec_int(item, "rarity", 0)));
        }
    }
    return WeaponModels::build("pickaxe", Color::from_hex("#9aa5b5"), 0);
}

void PickaxeWeapon::on_setup() {
    pose = "melee";
}

void PickaxeWeapon::step(double /*dt*/, const WeaponInput& in) {
    if (!(in.fire_held || in.fire_pressed) || cooldown > 0.0 || !tree()) return;
    // A fire_rate of 2 halves the wait to 0.275 s, while STRIKE_DELAY stays as it is.
    cooldown = SWING / rules().get(RuleKey::fire_rate);
    play_clip("punch", 0.42, {{"power", 0.7}});
    kick({0.0f, 0.0f, -0.1f}, {-1.0f, 0.0f, 0.0f});
    sound_at_holder("whoosh", -12.0, 1.6);
    // The strike lands even if the holder has switched away meanwhile.
    tree()->after(this, STRIKE_DELAY, [this] { strike(); });
}

void PickaxeWeapon::strike() {
    Fighter* f = owner_f;
    // The holder may have died between the swing and this call.
    if (!f || !f->alive) return;
    const glm::vec3 aim = f->aim_dir();
    if (!usable_dir(aim)) return;
    const glm::vec3 dir = glm::normalize(aim);
    const glm::vec3 origin = f->global_position() + glm::vec3(0, 1, 0);
    if (!Damage::melee_cone(origin, dir, REACH, HALF_ANGLE, dmg(CONE_DAMAGE), f, KNOCK).empty()) {
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("punch", f->global_position() + dir * 2.0f, -4.0);
        return;
    }
    const glm::vec3 eye = f->eye_pos();
    // Starts at the eye, not at the cone's origin 1 above the feet, and reaches 1.2 further than
    // the cone: 4.4 in all.
    const physics::RayHit hit = f->ray(eye, eye + dir * static_cast<float>(REACH + 1.2), Damage::SHOT_MASK);
    if (!hit) return;
    HitOptions opt;
    opt.prop_mult = 1.0;
    const HitInfo info =
        Damage::hit_collider(hit.body, hit.shape, RAY_DAMAGE, f, hit.position, hit.normal, opt);
    // Only a hit on the world gets its sparks and sound from here; for other kinds the strike ends
    // with the damage.
    if (info.type != HitType::world) return;
    if (Fx* fx = Fx::ptr()) fx->sparks(hit.position, hit.normal);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("tree_hit", hit.position, -8.0, 1.4);
}

Record PickaxeWeapon::hud_info() const {
    return {{"name", display_name},
            {"rarity", 0},
            {"ammo", -1},
            {"reserve", -1},
            {"wood", owner_f ? owner_f->wood : 0}};
}

}  // namespace zd::game

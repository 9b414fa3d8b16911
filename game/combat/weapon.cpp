/*
 * Carries out what held items share: set-up from a catalogue entry, ownership of the model, the
 * recoil spring, and the records for HUD and network. setup() must come first, since it fills the
 * stats and builds the model that mount() then hands to the holder's body. After that tick() runs
 * the cooldown and the spring before the class's own step(). The model is reached through weak
 * pointers, because the scene owns it once it is mounted.
 */
#include "game/combat/weapon.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/scene_tree.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/weapon_models.h"
#include "game/core/game.h"
#include "game/core/rules.h"
#include "game/core/sfx.h"
#include "game/core/upgrades.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

// The held model's spring: stiff, at 85 % of critical damping.
constexpr float KICK_K = 260.0f;
const float KICK_C = 2.0f * std::sqrt(KICK_K) * 0.85f;
constexpr float KICK_IMPULSE = 30.0f;
constexpr float KICK_REST = 1e-6f;

}  // namespace

Weapon::Weapon(std::string name) : Node3D(std::move(name)) {}

// Covers a mounted model, which belongs to its anchor and would otherwise stay behind in the
// scene. One never mounted goes with its unique_ptr.
Weapon::~Weapon() {
    if (Node3D* m = model_.get(); m && !unmounted_model_) m->queue_free();
}

void Weapon::setup(Fighter& f, const Record& def, int r, double mult, int level) {
    owner_f = &f;
    item_id = rec_str(def, "id");
    // The order matters from here on: the stats are copied, then upgraded, then read, so pose,
    // ammo and model come from the upgraded values. on_setup() runs last and can rely on both
    // stats and model.
    if (const Record* s = rec_find(def, "stats"); s && s->is_object()) stats = *s;
    Upgrades::apply_stats_level(stats, rec_str(def, "sub"), level);
    rarity = r;
    dmg_mult = mult;
    display_name = rec_str(def, "name");
    pose = rec_str(stats, "pose", "rifle");
    ammo_type = game::ammo_type(rec_str(stats, "ammo"));
    const Match* match = Game::ptr() ? Game::get().match_ctx : nullptr;
    // The item's hash is the starting value for hashing the holder's name, so both shape the seed.
    // Outside a match the second argument is 0.
    rng.seed(fnv1a64(f.display_name, fnv1a64(item_id)), match ? match->seed : 0);
    unmounted_model_ = build_model();
    if (unmounted_model_) {
        model_ = unmounted_model_.get();
        muzzle_ = dynamic_cast<Node3D*>(unmounted_model_->find_child("Muzzle"));
        rest_ = unmounted_model_->position();
    }
    on_setup();
}

std::unique_ptr<Node3D> Weapon::build_model() {
    return WeaponModels::build(rec_str(stats, "model"),
                               Color::from_hex(rec_str(stats, "color", "#ffffff"), Color(1, 1, 1, 1)),
                               rarity);
}

void Weapon::mount(Node3D* anchor) {
    if (!anchor || !unmounted_model_) return;
    unmounted_model_->set_visible(false);
    // The move empties unmounted_model_, which elsewhere serves as the sign that the model is
    // mounted. It also makes a second mount() do nothing.
    anchor->add_child(std::move(unmounted_model_));
}

void Weapon::set_model_visible(bool on) {
    if (Node3D* m = model_.get()) m->set_visible(on);
}

void Weapon::on_select() {
    selected_ = true;
    set_model_visible(true);
    // The model starts low and tipped, and the spring lifts it into place. Zeroed velocities keep
    // recoil from the last use out of this motion, and the pose is applied at once so the model
    // does not first show at its old place.
    kick_pos_ = {0.0f, -0.25f, 0.25f};
    kick_rot_ = {0.9f, 0.0f, 0.0f};
    kick_vel_ = kick_ang_ = glm::vec3(0.0f);
    apply_kick_pose();
    play_clip("equip", 0.45);
    sound_at_holder("equip", -6.0);
    on_selected();
}

void Weapon::on_deselect() {
    selected_ = false;
    set_model_visible(false);
    on_deselected();
}

void Weapon::tick(double dt, const WeaponInput& in) {
    // Counted down before step(), so a cooldown that ends in this step no longer holds the weapon
    // back in it.
    cooldown = std::max(0.0, cooldown - dt);
    step_kick(dt);
    step(dt, in);
}

void Weapon::kick(const glm::vec3& pos, const glm::vec3& rot) {
    kick_vel_ += KICK_IMPULSE * pos;
    kick_ang_ += KICK_IMPULSE * rot;
}

void Weapon::step_kick(double dt) {
    const float d = static_cast<float>(dt);
    // Velocity is updated first and the position then moves by the new velocity, which keeps so
    // stiff a spring steady at small fixed steps. From on_select()'s offset of -0.25 at 1/60 s,
    // the first step gives a velocity of 1.08 and an offset of about -0.232.
    kick_vel_ += (-kick_pos_ * KICK_K - kick_vel_ * KICK_C) * d;
    kick_pos_ += kick_vel_ * d;
    kick_ang_ += (-kick_rot_ * KICK_K - kick_ang_ * KICK_C) * d;
    kick_rot_ += kick_ang_ * d;
    // A spring come to rest is set to exact zero: left to decay, its values sink into
    // subnormal floats, whose arithmetic is many times slower on every step a weapon is held.
    const glm::vec3 most = glm::max(glm::max(glm::abs(kick_pos_), glm::abs(kick_vel_)),
                                    glm::max(glm::abs(kick_rot_), glm::abs(kick_ang_)));
    // Velocities count as well as offsets: a spring swinging through its rest point has no offset
    // but is still moving.
    if (std::max({most.x, most.y, most.z}) < KICK_REST) kick_pos_ = kick_vel_ = kick_rot_ = kick_ang_ = glm::vec3(0.0f);
    apply_kick_pose();
}

void Weapon::apply_kick_pose() {
    Node3D* m = model_.get();
    // Only a model that someone sees is moved; gameplay never reads it.
    if (!m || unmounted_model_ || !m->is_inside_tree() || !m->tree()->drawn()) return;
    m->set_position(rest_ + kick_pos_);
    m->set_rotation(kick_rot_);
}

glm::vec3 Weapon::shot_origin() const {
    const glm::vec3 feet = owner_f ? owner_f->global_position() : global_position();
    return feet + glm::vec3(0.0f, static_cast<float>(SHOT_HEIGHT), 0.0f);
}

glm::vec3 Weapon::muzzle_pos() const {
    const Node3D* m = muzzle_.get();
    // An undrawn model does not get its kick pose, so its muzzle would be out of date; the fixed
    // origin is used instead.
    if (m && m->is_inside_tree() && m->tree()->drawn()) return m->global_position();
    return shot_origin();
}

Record Weapon::hud_info() const {
    // -1 means there is no reserve to show, as opposed to an empty one.
    const int reserve = owner_f && ammo_type ? owner_f->ammo_of(*ammo_type) : -1;
    return {{"name", display_name}, {"rarity", rarity}, {"ammo", magazine()}, {"reserve", reserve}};
}

Record Weapon::net_get() const {
    return {{"m", magazine()}, {"s", stack}, {"x", net_extra()}};
}

// A missing or non-numeric magazine or stack leaves the current value alone. A missing "x" is
// passed on as an empty object, so a class that reads its extras with defaults, as the tracker
// does, falls back to them.
void Weapon::net_set(const Record& d) {
    if (const Record* m = rec_find(d, "m"); m && m->is_number()) set_magazine(rec_int(d, "m"));
    if (const Record* s = rec_find(d, "s"); s && s->is_number())
        stack = static_cast<int>(std::clamp<std::int64_t>(rec_int(d, "s"), 1, max_stack()));
    const Record* x = rec_find(d, "x");
    set_net_extra(x && x->is_object() ? *x : Record::object());
}

void Weapon::release() {
    if (Node3D* m = model_.get(); m && !unmounted_model_) m->queue_free();
    queue_free();
}

const RuleSet& Weapon::rules() {
    return Game::live_rules();
}

void Weapon::play_clip(const std::string& clip, double dur, const Record& params) const {
    if (owner_f && owner_f->character) owner_f->character->play(clip, dur, params);
}

void Weapon::stop_clip(const std::string& clip) const {
    if (owner_f && owner_f->character) owner_f->character->stop_clip(clip);
}

void Weapon::sound_at_holder(const std::string& sound, double db, double pitch) const {
    if (Sfx* sfx = Sfx::ptr(); sfx && owner_f) sfx->play_at(sound, owner_f->global_position(), db, pitch);
}

bool Weapon::for_local_player() const {
    return owner_f && owner_f->is_player;
}

}  // namespace zd::game

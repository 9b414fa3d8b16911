/*
 * Runs one combatant's step and keeps its health, carried items and link to its visible body. tick
 * is the driver: it counts timers down, applies the rules, turns held buttons into press and
 * release edges, moves by phase, slides through the physics world, then serves weapons, abilities
 * and the body. The game and the match are looked up at each use and may be absent, which leaves
 * rules at their neutral values. The Character child appears only in enter_tree, so set_look
 * before that just stores what enter_tree will apply.
 */
#include "game/actors/fighter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/state_hash.h"
#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "game/actors/character.h"
#include "game/actors/character_look.h"
#include "game/actors/match_link.h"
#include "game/actors/movement_override.h"
#include "game/combat/ability.h"
#include "game/combat/weapon.h"
#include "game/core/game.h"
#include "game/world/terrain.h"

namespace zd::game {

// The position in AMMO_NAMES is cast straight to the enum, so the names must stay in the enum's
// order.
std::optional<Ammo> ammo_type(std::string_view name) {
    for (std::size_t i = 0; i < AMMO_COUNT; ++i)
        if (AMMO_NAMES[i] == name) return static_cast<Ammo>(i);
    return std::nullopt;
}

Fighter::Fighter() : Fighter("Fighter") {}

Fighter::Fighter(std::string name) : physics::CharacterBody(std::move(name)), looks_rng_(0) {
    set_collision_layer(LAYER);
    set_collision_mask(MASK);
    floor_max_angle = 52.0f * 3.14159265f / 180.0f;
    floor_snap_length = 0.55f;
    gadgets.reserve(4);
    abilities.reserve(4);
    // Each fighter its own streams, spread by its id until a match seeds them.
    seed_streams(id());
}

// Two streams from one seed, so extra draws from one do not shift the other. The first detail draw
// is spent on lod_t_, which gives fighters different starting values; seeding again repeats both
// streams from the start.
void Fighter::seed_streams(std::uint64_t seed) {
    looks_rng_.seed(seed, 91);
    detail_rng_.seed(seed, 93);
    lod_t_ = detail_rng_.randf();
}

Fighter::~Fighter() = default;

void Fighter::enter_tree() {
    CharacterBody::enter_tree();
    // A fighter that enters the tree again keeps the body it has; building a second one would
    // leave two children and mount everything twice.
    if (character) return;
    resize_collider(size_scale * power_scale);
    auto body = std::make_unique<Character>();
    body->apply_look(look.is_object() && !look.empty() ? look : default_look(), look_over);
    body->run_style = run_style;
    // The tree owns the body from here on; `character` is a borrowed pointer.
    character = static_cast<Character*>(add_child(std::move(body)));
    // What was carried before the body existed goes to its anchors now; the hand's weapon is
    // taken up.
    for (Weapon* w : slots)
        if (w) w->mount(mount_point());
    for (Weapon* g : gadgets) g->mount(character->joint("back_mount"));
    // Taken up only after mounting, so that the weapon is already at its anchor when on_select
    // runs.
    if (Weapon* w = current_weapon(); w && !w->is_selected()) w->on_select();
    apply_size();
    air_jumps_left_ = static_cast<int>(std::floor(rule(RuleKey::air_jumps)));
}

double Fighter::rule(RuleKey k) {
    const Game* g = Game::ptr();
    return g ? g->rule(k) : rule_info(k).neutral;
}

bool Fighter::flag(RuleKey k) {
    const Game* g = Game::ptr();
    return g && g->flag(k);
}

MatchLink* Fighter::match() {
    const Game* g = Game::ptr();
    return g ? g->match_link : nullptr;
}

const Terrain* Fighter::terrain() const {
    const MatchLink* m = match();
    return m ? m->terrain() : nullptr;
}

int Fighter::net_id_value() const {
    const MatchLink* m = match();
    return m ? m->net_id_of(*this) : -1;
}

// The fields are stored even when there is no body yet, since enter_tree reads them. An empty look
// wears the default one, with the overrides still laid on top.
void Fighter::set_look(const Record& l, const Record& overrides, const std::string& style) {
    look = l;
    look_over = overrides;
    run_style = style;
    if (!character) return;
    character->apply_look(look.is_object() && !look.empty() ? look : default_look(), look_over);
    character->run_style = run_style;
}

glm::vec3 Fighter::eye_pos() const {
    return global_position() + glm::vec3(0.0f, HEIGHT * 0.9f * size_scale * power_scale, 0.0f);
}

// Only height is compared, so the caller must already know that the point lies on this fighter.
bool Fighter::is_head_point(const glm::vec3& point) const {
    return point.y > global_position().y + HEAD_LINE * body_height();
}

// The last argument lifts the capsule by half its height, which keeps the fighter's origin at its
// feet at any scale.
void Fighter::resize_collider(float s) {
    set_capsule(RADIUS * s, HEIGHT * s, HEIGHT * s * 0.5f);
}

void Fighter::apply_size() {
    size_scale = static_cast<float>(rule(RuleKey::size));
    const float s = size_scale * power_scale;
    if (character) character->set_scale(glm::vec3(s));
    resize_collider(s);
    const double target = rules_max_hp();
    // A change of the maximum keeps the share of health: 50 of 100 becomes 100 of 200. The lower
    // bound of 1 keeps a shrinking maximum from killing, and differences up to half a point are
    // ignored.
    if (std::abs(target - max_hp) > 0.5) {
        hp = std::clamp(hp / max_hp * target, 1.0, target);
        max_hp = target;
    }
}

double Fighter::rules_max_hp() const {
    return 100.0 * rule(RuleKey::max_hp);
}

void Fighter::use_ammo(Ammo type, int n) {
    ammo[type] = std::max(0, ammo[type] - n);
}

void Fighter::add_ammo(Ammo type, int n) {
    // Rounds to the nearest whole round, halves away from zero: 5 at a gain of 1.5 is 7.5 and adds
    // 8.
    ammo[type] += static_cast<int>(std::lround(n * rule(RuleKey::ammo_gain)));
}

void Fighter::add_wood(int n) {
    wood = std::min(wood + n, MAX_WOOD);
    // The statistic counts the full amount gathered, including what the cap on carried wood turned
    // away.
    stat_wood += n;
}

void Fighter::heal(double amount) {
    // An amount that is no number would read as a full heal through std::min.
    if (!alive || !std::isfinite(amount) || amount <= 0.0) return;
    hp = std::min(max_hp, hp + amount * rule(RuleKey::heal_gain));
}

void Fighter::add_shield(double amount) {
    if (!alive || !std::isfinite(amount) || amount <= 0.0) return;
    // Shields share the healing rule's factor; there is no separate one.
    shield = std::min(max_shield, shield + amount * rule(RuleKey::heal_gain));
}

// Yaw 0 and pitch 0 look along -z, a yaw of a quarter turn looks along -x, and positive pitch
// looks up. The result has length 1 by construction.
glm::vec3 Fighter::aim_dir() const {
    const float yaw = intents.aim_yaw, pitch = intents.aim_pitch;
    return {-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
}

glm::vec3 Fighter::aim_dir_from(const glm::vec3& origin) const {
    if (intents.has_aim_target) {
        const glm::vec3 d = intents.aim_target - origin;
        // Within one unit of the target a small shift of the origin would swing the direction
        // wildly, so the view angles are used instead.
        if (glm::length(d) > 1.0f) return safe_normalize(d);
    }
    return aim_dir();
}

physics::RayHit Fighter::ray(const glm::vec3& from, const glm::vec3& to, std::uint32_t mask,
                             std::span<physics::Body* const> exclude) const {
    if (!world()) return {};
    // This fighter first, then the caller's exclusions; a handful at most.
    std::array<physics::Body*, 8> list{};
    // The fighter takes one of the eight places, so seven of the caller's bodies fit; further ones
    // are not excluded from the ray.
    std::size_t n = 0;
    list[n++] = const_cast<Fighter*>(this);
    for (physics::Body* b : exclude)
        if (n < list.size()) list[n++] = b;
    return world()->ray(from, to, physics::Query{mask, std::span<physics::Body* const>(list.data(), n)});
}

// The owner is held weakly but the mover is a bare pointer, so the mover must live at least as
// long as the owner: the owner's life is the only thing checked before use.
void Fighter::set_movement_override(Object& owner, MovementOverride& mover) {
    override_owner_ = Weak<Object>(&owner);
    override_ = &mover;
}

void Fighter::clear_movement_override() {
    override_owner_.reset();
    override_ = nullptr;
}

MovementOverride* Fighter::movement_override() {
    if (override_owner_.id() == 0) return nullptr;
    // Once the owner is gone, the mover pointer is dropped without being touched, and power_mode
    // is cleared so the mode's name does not outlast it.
    if (!Object::alive(override_owner_.id())) {
        clear_movement_override();
        power_mode.clear();
        return nullptr;
    }
    return override_;
}

void Fighter::tick(double dt) {
    if (!alive) {
        update_dead(dt);
        return;
    }
    take_item_intents();
    if (on_bus) {
        velocity = glm::vec3(0.0f);
        if (character) character->set_visible(false);
        // The press that takes the fighter off the bus must not count again once it drops.
        prev_jump_ = intents.in_jump;
        prev_fire_ = intents.in_fire;
        prev_aim_ = intents.in_aim;
        ability_prev_ = intents.want_ability;
        return;
    }
    if (character) character->set_visible(true);
    const auto down = [dt](double& t) { t = std::max(0.0, t - dt); };
    down(invuln_t);
    down(stun_t);
    down(swap_lock);
    down(recent_fire_);

    tick_rules(dt);
    if (!alive) return;  // a drain or burn can kill
    const bool in_control = stun_t <= 0.0;

    const Intents& in = intents;
    WeaponInput wi;
    // A press is a button down now and up last step, or a press flag set on its own, which catches
    // a tap too short to be seen as held.
    wi.fire_pressed = (in.in_fire && !prev_fire_) || in.fire_pressed;
    wi.fire_released = prev_fire_ && !in.in_fire;
    wi.aim_pressed = (in.in_aim && !prev_aim_) || in.aim_pressed;
    wi.aim_released = prev_aim_ && !in.in_aim;
    const bool jump_pressed = (in.in_jump && !prev_jump_) || in.jump_pressed;
    const std::array<bool, 2> ability_pressed = {
        (in.want_ability[0] && !ability_prev_[0]) || in.ability_pressed[0],
        (in.want_ability[1] && !ability_prev_[1]) || in.ability_pressed[1]};
    // The history is updated even while stunned, so a button held all through a stun does not
    // count as a new press when control returns.
    prev_fire_ = in.in_fire;
    prev_aim_ = in.in_aim;
    prev_jump_ = in.in_jump;

    switch (phase) {
        case Phase::DROP:
            move_drop(dt, jump_pressed);
            break;
        case Phase::GLIDE:
            move_glide(dt, jump_pressed);
            break;
        case Phase::GROUND: {
            MovementOverride* mover = movement_override();
            // An override that returns false has declined this step, and ordinary ground movement
            // takes over. The jump is withheld under stun only here; drop and glide receive it as
            // pressed.
            if (!mover || !mover->move(*this, dt, in_control))
                move_ground(dt, jump_pressed && in_control, in_control);
            break;
        }
    }
    if (!alive) return;  // a skydive landing or an override's hit
    // One bad component makes the whole sum NaN or infinite, so a single test covers all three. It
    // must come before the slide, or the bad value would reach the position.
    if (!std::isfinite(velocity.x + velocity.y + velocity.z)) velocity = glm::vec3(0.0f);
    move_and_slide(dt);
    after_move(dt);
    if (!alive) return;

    // Read after movement, so a phase changed during this step counts at once. Weapons are still
    // ticked when it is false, only with their inputs masked; abilities depend on control alone
    // and not on the phase.
    const bool real = in_control && phase == Phase::GROUND;
    wi.fire_held = in.in_fire && real;
    wi.aim_held = in.in_aim && real;
    wi.fire_pressed = wi.fire_pressed && real;
    wi.fire_released = wi.fire_released && real;
    wi.aim_pressed = wi.aim_pressed && real;
    wi.aim_released = wi.aim_released && real;
    tick_weapons(dt, real, wi);
    tick_abilities(dt, in_control, ability_pressed);
    update_character(dt);
    intents.want_reload = false;
}

// The order of the adds is part of the result, so two runs compare only if they use the same
// sequence. A new field that steers the step belongs here, or runs could drift apart unnoticed.
void Fighter::hash_state(StateHash& h) const {
    h.add(global_position()).add(velocity).add(hp).add(shield).add(max_hp).add(alive);
    h.add(static_cast<int>(phase)).add(on_bus).add(swimming).add(selected);
    // An empty slot adds a mark of its own, so the same weapon in a different slot changes the
    // hash.
    for (const Weapon* w : slots) h.add(w ? std::string_view(w->item_id) : std::string_view("-"));
    h.add(invuln_t).add(stun_t).add(swap_lock).add(coyote_).add(jump_buffer_).add(air_jumps_left_);
    h.add(fall_speed_).add(drop_vy_).add(drop_age_).add(face_yaw).add(emote_t_).add(recent_fire_);
    h.add(wood).add(kills).add(damage_dealt).add(size_scale);
    for (int c : ammo.counts) h.add(c);
    // Both draw inside the step, so a step run twice or skipped shows here too.
    h.add(looks_rng_).add(detail_rng_);
}

}  // namespace zd::game

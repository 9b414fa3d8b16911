/*
 * Drives a power through its states: ready, charging, active, ending, cooldown and back to ready,
 * or used for a single-use core. step() handles the trigger and then runs the state;
 * background_tick() runs the state alone, so a frame should call one of them, or time counts
 * twice. begin() starts the charge, end_power() hands over to power_end(), and enter_cooldown()
 * clears the effects and gives the holder back its normal values. The shell, the glow and the
 * ribbons last until clear_fx(); the aura is freed separately.
 */
#include "game/combat/power_core.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/utf8.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/power_fx.h"
#include "game/combat/ribbon_trail.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/rules.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// Must keep the order of CoreState, whose values index this table. The names also travel in the
// net record, so a peer with a different spelling would ignore the state.
constexpr std::array<std::string_view, 6> STATE_NAMES = {"ready", "charging", "active", "ending", "cooldown", "used"};

}  // namespace

std::string_view core_state_name(CoreState s) {
    return STATE_NAMES[static_cast<std::size_t>(s)];
}

std::optional<CoreState> core_state_of(std::string_view name) {
    for (std::size_t i = 0; i < STATE_NAMES.size(); ++i)
        if (STATE_NAMES[i] == name) return static_cast<CoreState>(i);
    return std::nullopt;
}

PowerCore::PowerCore(std::string name) : Weapon(std::move(name)) {}

PowerCore::~PowerCore() = default;

double PowerCore::rule(RuleKey k) {
    return rules().get(k);
}

void PowerCore::on_setup() {
    energy_max = rec_num(stats, "energy", 100.0);
    energy = energy_max;
    drain = rec_num(stats, "drain", 9.0);
    cooldown_total = rec_num(stats, "cooldown", 25.0);
    color = Color::from_hex(rec_str(stats, "color", "#ffffff"), Color(1, 1, 1, 1));
    works_in_power_mode = true;
    if (Node3D* m = model()) orb_ = dynamic_cast<Node3D*>(m->find_child("Orb"));
}

// Seconds left at the present drain: 45 energy at 9 per second with a cd_mult of 1 gives 5. The
// 0.01 floor prevents a division by zero.
double PowerCore::remaining() const {
    if (state != CoreState::active) return 0.0;
    return energy / std::max(drain * rule(RuleKey::cd_mult), 0.01);
}

double PowerCore::cooldown_fraction() const {
    if (state != CoreState::cooldown) return 0.0;
    // Clamped because cooldown_left can also come from DEAD_COOLDOWN or a net record and need not
    // fit this core's own total.
    return std::clamp(cooldown_left / std::max(cooldown_total * rule(RuleKey::cd_mult), 0.01), 0.0, 1.0);
}

MeshInstance3D* PowerCore::shell() const {
    return shell_.get();
}
OmniLight3D* PowerCore::glow() const {
    return glow_.get();
}
Particles3D* PowerCore::aura() const {
    return aura_.get();
}

// Restarts time_, which the fades in update_effects() read, and holds locks_switching on from the
// charge to the end of the ending state.
void PowerCore::set_state(CoreState s) {
    state = s;
    time_ = 0.0;
    locks_switching = s == CoreState::charging || s == CoreState::active || s == CoreState::ending;
}

void PowerCore::go_active() {
    set_state(CoreState::active);
    energy = energy_max;
}

void PowerCore::step(double dt, const WeaponInput& in) {
    if (in.fire_pressed) {
        switch (state) {
            case CoreState::ready:
                // The empty power_mode test keeps a second power from starting on top of a running
                // one.
                if (owner_f && owner_f->phase == Phase::GROUND && owner_f->power_mode.empty()) begin();
                break;
            case CoreState::active: fire_while_active(); break;
            case CoreState::cooldown:
                if (Sfx* sfx = Sfx::ptr(); sfx && for_local_player()) sfx->play("error", -8.0);
                break;
            default: break;
        }
    }
    run_state(dt);
    clock_ += dt;
    // One pulse takes about a second and moves the scale between 0.88 and 1.12.
    if (Node3D* orb = orb_.get(); orb && orb->is_inside_tree() && orb->tree()->drawn())
        orb->set_scale(glm::vec3(1.0f + 0.12f * static_cast<float>(std::sin(clock_ * 1000.0 / 160.0))));
}

void PowerCore::background_tick(double dt) {
    run_state(dt);
}

void PowerCore::reload_pressed() {
    if (state == CoreState::active) end_power();
}

// Old effects are cleared before new ones take over their handles. power_begin() comes last, so it
// finds the charging state, the shell and the glow in place.
void PowerCore::begin() {
    if (!owner_f) return;
    ++owner_f->stat_powers;
    set_state(CoreState::charging);
    clear_fx();
    shell_ = PowerFx::make_shell(*owner_f, color);
    glow_ = PowerFx::make_glow(*owner_f, color);
    power_begin();
}

// Does not change the state itself but leaves that to power_end(). In the other states the call
// has no effect.
void PowerCore::end_power() {
    if (state == CoreState::charging || state == CoreState::active) power_end();
}

void PowerCore::run_state(double dt) {
    time_ += dt;
    update_effects(dt);
    switch (state) {
        case CoreState::charging: update_charging(dt); break;
        case CoreState::active:
            // cd_mult scales the drain here and the wait in enter_cooldown(): 0.5 makes a power
            // last twice as long and halves its cooldown.
            energy -= drain * dt * rule(RuleKey::cd_mult);
            update_active(dt);
            // update_active() may already have ended the power. Without this second look at the
            // state, power_end() could run twice.
            if (state == CoreState::active && energy <= 0.0) {
                energy = 0.0;
                end_power();
            }
            break;
        case CoreState::ending: update_ending(dt); break;
        case CoreState::cooldown:
            // energy_regen sets the pace of the countdown: at 2, a wait of 25 s passes in 12.5 s.
            cooldown_left -= dt * rule(RuleKey::energy_regen);
            if (cooldown_left <= 0.0) {
                cooldown_left = 0.0;
                set_state(CoreState::ready);
                energy = energy_max;
                if (for_local_player()) {
                    if (Sfx* sfx = Sfx::ptr()) sfx->play("pickup", -8.0);
                    banner(ascii_upper(display_name) + " READY", "");
                }
            }
            break;
        case CoreState::ready:
        case CoreState::used: break;
    }
}

void PowerCore::update_effects(double dt) {
    MeshInstance3D* sh = shell_.get();
    if (!sh) return;
    const bool low = energy < LOW_ENERGY * energy_max;
    double k = 0.0;
    switch (state) {
        case CoreState::charging: k = std::clamp(time_ / 1.0, 0.0, 1.0); break;
        case CoreState::active:
            // Swings between 0.35 and 0.75. On low energy 0.25 is added during every other sixth
            // of a second, which blinks three times a second.
            k = 0.55 + 0.2 * std::sin(7.0 * time_);
            if (low && static_cast<int>(6.0 * time_) % 2 == 0) k += 0.25;
            break;
        // Fades from 0.6 to nothing in half a second.
        case CoreState::ending: k = std::max(0.0, 0.6 - 1.2 * time_); break;
        default: break;
    }
    PowerFx::set_shell_strength(sh, static_cast<float>(k));
    if (owner_f) PowerFx::fit_shell(sh, owner_f->size_scale * owner_f->power_scale);
    if (OmniLight3D* g = glow_.get()) g->energy = static_cast<float>(2.2 * k);
    // The timer also runs while no crackle is wanted, so once it has run out the first crackle
    // comes as soon as energy gets low.
    crackle_t_ -= dt;
    if (crackle_t_ <= 0.0 && (state == CoreState::charging || (state == CoreState::active && low))) {
        crackle_t_ = CRACKLE_EVERY;
        if (fancy()) PowerFx::crackle(raised(1.0f), color, rng, 0.9f, 1);
    }
}

void PowerCore::clear_fx() {
    PowerFx::free_all(ribbons_);
    PowerFx::free_one(shell_.get());
    PowerFx::free_one(glow_.get());
    shell_.reset();
    glow_.reset();
}

void PowerCore::enter_cooldown() {
    clear_fx();
    set_state(CoreState::cooldown);
    cooldown_left = cooldown_total * rule(RuleKey::cd_mult);
    reset_holder();
    if (!single_use || !owner_f) return;
    Fighter& f = *owner_f;
    // A single-use core gives up its hotbar slot, searched from 1 because slot 0 belongs to the
    // pickaxe. The state is written directly, since set_state() above has already released the
    // switching lock.
    for (int i = 1; i < Fighter::HOTBAR; ++i) {
        if (f.slot(i) != this) continue;
        state = CoreState::used;
        f.set_slot(i, nullptr);  // releases this core at the frame's end
        f.ensure_selected_valid();
        return;
    }
}

void PowerCore::reset_holder() {
    if (!owner_f) return;
    Fighter& f = *owner_f;
    f.power_mode.clear();
    // Removes the movement override only if it is this core; one installed by something else
    // stays.
    if (f.movement_override() == static_cast<MovementOverride*>(this)) f.clear_movement_override();
    f.resist_extra = 0.0;
    f.speed_mult_extra = 1.0;
    f.fall_immune = false;
}

// Cleans up without going through power_end(), and starts a cooldown from whatever state the core
// was in. The holder's scale is restored here too, with apply_size() to make it take effect.
void PowerCore::on_owner_died() {
    free_aura();
    clear_fx();
    set_state(CoreState::cooldown);
    cooldown_left = DEAD_COOLDOWN;
    reset_holder();
    if (owner_f && owner_f->power_scale != 1.0f) {
        owner_f->power_scale = 1.0f;
        owner_f->apply_size();
    }
}

void PowerCore::make_aura(float radius, double rate, bool inward) {
    free_aura();
    Fx* fx = Fx::ptr();
    if (!fx || !owner_f) return;
    std::unique_ptr<Particles3D> p = fx->make_emitter(color.times(1.8f), rate, 0.7, 0.22, 0.4);
    p->emission_sphere_radius = radius;
    // Particles start almost at rest and are pulled to the centre. The pull grows with the radius,
    // so the way in takes as long in a wide aura as in a narrow one; a radius of 2 gives 6 to 9.
    if (inward) {
        p->radial_accel_min = -4.5f * radius;
        p->radial_accel_max = -3.0f * radius;
        p->speed_min = 0.0f;
        p->speed_max = 0.2f;
    }
    p->set_name("PowerAura");
    p->set_position({0.0f, 0.9f, 0.0f});
    // The holder's node owns the emitter from here on, and aura_ only refers to it.
    aura_ = static_cast<Particles3D*>(owner_f->add_child(std::move(p)));
}

void PowerCore::free_aura() {
    PowerFx::free_one(aura_.get());
    aura_.reset();
}

void PowerCore::add_ribbons(std::vector<Weak<RibbonTrail>> r) {
    ribbons_.insert(ribbons_.end(), r.begin(), r.end());
}

Record PowerCore::hud_info() const {
    return {{"name", display_name},
            {"rarity", rarity},
            {"ammo", -1},
            {"reserve", -1},
            {"power", true},
            {"state", std::string(core_state_name(state))},
            {"energy", energy / std::max(energy_max, 0.01)},
            {"color", color.to_hex()},
            {"cooldown", cooldown_fraction()},
            {"remaining", remaining()}};
}

Record PowerCore::net_extra() const {
    return {{"st", std::string(core_state_name(state))}, {"en", energy}, {"cl", cooldown_left}};
}

void PowerCore::set_net_extra(const Record& x) {
    // A state this build does not know (a newer peer, a broken packet) leaves the core as it is.
    if (const Record* st = rec_find(x, "st"); st && st->is_string())
        if (const auto s = core_state_of(st->get<std::string>())) {
            // Written directly because set_state() would restart time_ with each record and hold
            // the effects at their first moment. The lock therefore has to be worked out again
            // here.
            state = *s;
            locks_switching = state == CoreState::charging || state == CoreState::active || state == CoreState::ending;
        }
    // clamp() would not stop a NaN, hence the isfinite() test. Finite values are cut to the range:
    // 140 with a maximum of 100 becomes 100.
    if (const Record* en = rec_find(x, "en"); en && en->is_number() && std::isfinite(en->get<double>()))
        energy = std::clamp(en->get<double>(), 0.0, energy_max);
    if (const Record* cl = rec_find(x, "cl"); cl && cl->is_number() && std::isfinite(cl->get<double>()))
        cooldown_left = std::max(0.0, cl->get<double>());
}

// This and the four helpers below act only for the local player, so someone else's power does not
// shake or flash this screen.
void PowerCore::shake(double amount) const {
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) fx->shake(amount);
}
void PowerCore::kick_fov(double degrees) const {
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) fx->kick_fov(degrees);
}
void PowerCore::screen_flash(const Color& c, double alpha, double duration) const {
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) fx->flash(c, alpha, duration);
}
void PowerCore::rumble(double weak, double strong, double duration) const {
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) fx->rumble(weak, strong, duration);
}
void PowerCore::banner(const std::string& title, const std::string& subtitle) const {
    if (Fx* fx = Fx::ptr(); fx && for_local_player()) fx->show_banner(title, subtitle, color);
}

// Says whether costly extras are worth drawing: never for a hidden character or on low quality.
// With no Game, visibility alone decides.
bool PowerCore::fancy() const {
    if (!owner_f || !owner_f->character || !owner_f->character->is_visible_in_tree()) return false;
    const Game* g = Game::ptr();
    return !g || g->quality_name != "low";
}

glm::vec3 PowerCore::raised(float h) const {
    const glm::vec3 at = owner_f ? owner_f->global_position() : global_position();
    return at + glm::vec3(0.0f, h, 0.0f);
}

}  // namespace zd::game

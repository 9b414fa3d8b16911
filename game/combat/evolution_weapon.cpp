/*
 * Turns the damage its holder deals into levels, and levels into stronger fire. on_damage_dealt
 * adds up damage and raises level while the next threshold is met; level_up then rebuilds the
 * model and plays the effects. shoot, nova, splash and hud_info read level afresh on each call,
 * whereas the model's parts change only when build_level_visuals runs. level is also the index
 * into the colour, name, damage and threshold arrays, so it has to stay within 0 to MAX_LEVEL.
 * Network state enters through set_net_extra, which skips the level-up effects.
 */
#include "game/combat/evolution_weapon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/utf8.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/combat/aim_math.h"
#include "game/combat/model_build.h"
#include "game/combat/projectile.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
// Homing looks for fighters within 14 m of a point 40 m along the shot; straight ahead that covers
// distances of 26 to 54 m.
constexpr double HOMING_AHEAD = 40.0, HOMING_REACH = 14.0;  // m
constexpr double HOMING_TURN = 1.4;                         // rad/s
constexpr double NOVA_KNOCK = 18.0;
const Color PIP_COLOR = Color::from_hex("#ffd24a");
const Color BODY_COLOR = Color::from_hex("#f4f0ff");

}  // namespace

const std::array<Color, EvolutionWeapon::LEVELS> EvolutionWeapon::COLORS = {
    Color::from_hex("#ff9ad9"), Color::from_hex("#ff7ad9"), Color::from_hex("#ff8a5a"),
    Color::from_hex("#ffb02e"), Color::from_hex("#6affd8"), Color::from_hex("#ffffff")};

void EvolutionWeapon::on_setup() {
    GunWeapon::on_setup();
    const Record* given = rec_find(stats, "levels");
    // All or nothing: a list of the wrong length, or with one entry that is not a finite number,
    // leaves every default in place.
    const bool usable = given && given->is_array() && given->size() == LEVELS &&
                        std::all_of(given->begin(), given->end(), [](const Record& v) {
                            return v.is_number() && std::isfinite(num_or(v, NAN));
                        });
    if (given && !usable)
        logf("Evolution thresholds of {} are not six numbers; using the defaults.", item_id);
    if (usable)
        for (int i = 0; i < LEVELS; ++i) levels[static_cast<std::size_t>(i)] = num_or((*given)[i]);
    build_level_visuals();
}

double EvolutionWeapon::nova_total() const {
    return level >= MAX_LEVEL ? 6.0 : 8.0;
}

double EvolutionWeapon::splash() const {
    return level < 2 ? 0.0 : 1.8 + 0.3 * (level - 2);
}

void EvolutionWeapon::background_tick(double dt) {
    nova_cd_ = std::max(0.0, nova_cd_ - dt);
}

void EvolutionWeapon::step(double dt, const WeaponInput& in) {
    nova_cd_ = std::max(0.0, nova_cd_ - dt);
    if (Node3D* halo = halo_.get()) {
        // The halo exists at the top level, where this gives 7 rad/s. The angle advances even when
        // nothing is drawn, so halo_spin keeps up with time.
        spin_ += dt * (2 + level);
        if (tree() && tree()->drawn()) halo->set_rotation({0.0f, 0.0f, static_cast<float>(spin_)});
    }
    // Checked before the gun's own step, so cycle.reloading is still the state left by earlier
    // ticks: a reload that begins in this step does not stop the nova.
    if (level >= NOVA_LEVEL && in.aim_pressed && nova_cd_ <= 0.0 && !cycle.reloading) nova();
    GunWeapon::step(dt, in);
}

bool EvolutionWeapon::earns_mastery() const {
    if (!owner_f || !owner_f->is_player) return false;
    // The shop's item preview fights with a stand-in that earns nothing.
    const Game* game = Game::ptr();
    if (!game) return true;
    const auto& demo = game->demo_fighters;
    return std::find(demo.begin(), demo.end(), owner_f) == demo.end();
}

void EvolutionWeapon::on_damage_dealt(double amount, Fighter&, bool, bool) {
    // A NaN would stick in progress_damage and make every later threshold test false.
    if (!std::isfinite(amount) || amount <= 0.0) return;
    progress_damage += amount;
    if (earns_mastery())
        if (Save* save = Save::ptr()) save->add_mastery(item_id, amount);
    // A loop, since one hit can pass several thresholds: with the defaults, 300 damage from
    // nothing meets 100 and 260 but not 500, so level_up runs twice and level ends at 2.
    while (level < MAX_LEVEL && progress_damage >= levels[static_cast<std::size_t>(level + 1)]) {
        ++level;
        level_up();
    }
}

void EvolutionWeapon::level_up() {
    const Color c = COLORS[static_cast<std::size_t>(level)];
    build_level_visuals();
    sound_at_holder("level_up", 2.0);
    play_clip("cast", 0.7, {{"open", 0.3}});
    kick({0.0f, 0.05f, 0.1f}, {-0.6f, 0.0f, 0.0f});
    Fx* fx = Fx::ptr();
    if (!fx || !owner_f) return;
    const glm::vec3 muzzle = muzzle_pos();
    fx->ring(owner_f->global_position() + glm::vec3(0, 1, 0), c, 4.5, 0.6, false);
    fx->burst(muzzle, c.times(2.5f), 30, 6.0, 0.24, 0.7, 0.0);
    fx->light_flash(muzzle, c, 4.0, 10.0, 0.3);
    if (!for_local_player()) return;
    fx->show_banner(
        fmt::format("EVOLVED: {}", ascii_upper(std::string(NAMES[static_cast<std::size_t>(level)]))),
        fmt::format("{}  -  Level {} / 6", display_name, level + 1), c);
    fx->flash(c, 0.3, 0.4);
    fx->shake(0.3);
    fx->rumble(0.5, 0.8, 0.3);
}

void EvolutionWeapon::build_level_visuals() {
    Node3D* root = model();
    if (!root) return;
    if (Node3D* old = extras_.get()) old->queue_free();
    const Color c = COLORS[static_cast<std::size_t>(level)];
    const auto glow = WeaponModels::mat(c, 0.1f, 0.2f, 2.0f + 0.5f * static_cast<float>(level));
    const auto body = WeaponModels::mat(BODY_COLOR, 0.6f, 0.25f);
    auto* parts = static_cast<Node3D*>(root->add_child(std::make_unique<Node3D>("EvolutionParts")));
    extras_ = parts;
    // The old halo goes with the old parts; clearing the handle keeps step from turning it in the
    // meantime.
    halo_.reset();
    if (level >= 1) parts->add_child(make_shape(box({0.05f, 0.05f, 0.25f}).at({0, 0.03f, -0.9f}), body));
    if (level >= 2) parts->add_child(make_shape(sphere(0.06f).at({0, 0.03f, -1.05f}), glow));
    if (level >= 3)
        for (const float side : {1.0f, -1.0f})
            parts->add_child(make_shape(
                box({0.02f, 0.12f, 0.3f}).at({0.07f * side, 0.06f, -0.2f}).turned({0, 0, 0.3f * side}),
                glow));
    if (level >= 4) {
        parts->add_child(make_shape(sphere(0.045f).at({0, 0.15f, -0.3f}), glow));
        parts->add_child(make_shape(box({0.08f, 0.02f, 0.5f}).at({0, 0.1f, -0.25f}), glow));
    }
    if (level >= MAX_LEVEL) {
        auto* halo = static_cast<Node3D*>(parts->add_child(std::make_unique<Node3D>("Halo")));
        halo->set_position({0, 0.03f, -0.75f});
        halo->add_child(make_shape(torus(0.13f, 0.14f, 20, 6).turned({1.5707963f, 0, 0}), glow));
        halo->add_child(make_shape(torus(0.18f, 0.19f, 20, 6), glow));
        halo_ = halo;
        Particles3D* sparkle = sparkle_.get();
        // The emitter hangs from the model root, not from the parts, so it outlives a rebuild and
        // is created only when none is there.
        if (!sparkle) {
            if (Fx* fx = Fx::ptr()) {
                sparkle = static_cast<Particles3D*>(
                    root->add_child(fx->make_emitter(c.times(2.0f), 25.0, 0.5, 0.08, 0.5)));
                sparkle->set_position({0, 0.05f, -0.75f});
                sparkle_ = sparkle;
            }
        }
    }
    if (Particles3D* sparkle = sparkle_.get()) sparkle->color = c.times(2.0f);
    const Save* save = Save::ptr();
    const double mastery = save ? save->mastery(item_id) : 0.0;
    // One pip per 2500 mastery: 6000 gives 2, and 12500 gives the full 5. Pips are counted only
    // here, so mastery gained since the last rebuild shows at the next one.
    const int pips =
        std::min(static_cast<int>(std::floor(std::max(0.0, mastery) / MASTERY_PER_PIP)), MAX_PIPS);
    const auto pip = WeaponModels::mat(PIP_COLOR, 0.8f, 0.2f, 2.0f);
    for (int i = 0; i < pips; ++i)
        parts->add_child(
            make_shape(sphere(0.014f).at({0.045f, -0.02f + 0.03f * static_cast<float>(i), 0.12f}), pip));
}

Fighter* EvolutionWeapon::homing_target(const glm::vec3& origin, const glm::vec3& dir) const {
    const glm::vec3 ahead = origin + dir * static_cast<float>(HOMING_AHEAD);
    Fighter* best = nullptr;
    float best_d = static_cast<float>(HOMING_REACH);
    for (Fighter* f : Damage::fighters()) {
        if (!f || f == owner_f || !f->alive) continue;
        const float d = glm::distance(f->global_position(), ahead);
        if (d > best_d) continue;
        // On a tie the earlier fighter in the list stays; the test for best lets one at exactly 14
        // m be chosen.
        if (best && d == best_d) continue;
        best = f;
        best_d = d;
    }
    return best;
}

void EvolutionWeapon::shoot(const glm::vec3& origin, const glm::vec3& dir) {
    if (!usable_dir(dir)) return;
    const Color c = COLORS[static_cast<std::size_t>(level)];
    const double damage = dmg(tuning().dmg * DAMAGE_FACTOR[static_cast<std::size_t>(level)]);
    LaunchOptions opt;
    opt.size = 0.1 + 0.025 * level;
    opt.life = 2.5;
    opt.splash = splash();
    opt.prop_mult = 0.0;
    const int n = level >= MAX_LEVEL ? 3 : level >= NOVA_LEVEL ? 2 : 1;
    const double spread = level >= MAX_LEVEL ? 2.2 : 1.4;
    const glm::vec3 aim = glm::normalize(dir);
    for (int i = 0; i < n; ++i) {
        // Centres the fan on the aim: three bolts leave at -2.2, 0 and 2.2 degrees, two at -0.7
        // and 0.7. Each carries the full damage.
        const double angle = (i - (n - 1) / 2.0) * spread * DEG;
        const glm::vec3 d = n > 1 ? glm::rotate(aim, static_cast<float>(angle), glm::vec3(0, 1, 0)) : aim;
        LaunchOptions bolt = opt;
        if (level >= MAX_LEVEL) {
            bolt.turn_rate = HOMING_TURN;
            // Each bolt searches along its own direction, so the three can chase different
            // fighters.
            bolt.target = homing_target(origin, d);
        }
        Projectile::launch(owner_f, origin, d, ProjectileKind::bolt, damage, BOLT_SPEED, c, bolt);
    }
    kick({0.0f, 0.01f, 0.06f + 0.01f * static_cast<float>(level)}, {0.1f, 0.0f, 0.0f});
}

void EvolutionWeapon::nova() {
    if (!owner_f || !tree()) return;
    const bool top = level >= MAX_LEVEL;
    // A press without an owner or a tree has returned above and costs no cooldown.
    nova_cd_ = nova_total() * rules().get(RuleKey::cd_mult);
    const double radius = top ? 12.0 : 8.0;
    const double damage = dmg(top ? 70.0 : 45.0);
    const glm::vec3 centre = owner_f->global_position() + glm::vec3(0, 1, 0);
    const Color c = COLORS[static_cast<std::size_t>(level)];
    if (Fx* fx = Fx::ptr()) {
        fx->ring(centre, c, radius, 0.5, false);
        fx->ring(centre, c, 0.7 * radius, 0.4, true);
        fx->flash_sphere(centre, c.times(1.5f), 0.5 * radius, 0.3);
        fx->light_flash(centre, c, 4.0, 2.0 * radius, 0.25);
        if (for_local_player()) {
            fx->shake(0.4);
            fx->rumble(0.6, 0.9, 0.25);
        }
    }
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("explosion", centre, -4.0, 1.4);
    play_clip("cast", 0.6, {{"open", 1.2}});
    Damage::explode(*tree(), centre, radius, damage, owner_f, NOVA_KNOCK, true, 1.0);
}

Record EvolutionWeapon::hud_info() const {
    Record r = GunWeapon::hud_info();
    const bool top = level >= MAX_LEVEL;
    const double here = levels[static_cast<std::size_t>(level)];
    const double next = levels[static_cast<std::size_t>(top ? MAX_LEVEL : level + 1)];
    r["evo"] = true;
    r["evo_level"] = level + 1;
    r["evo_name"] = std::string(NAMES[static_cast<std::size_t>(level)]);
    r["evo_max"] = top;
    // With thresholds 100 and 260, 180 damage gives 80 / 160 = 0.5. The inner max keeps equal
    // thresholds from dividing by zero.
    r["evo_progress"] =
        top ? 1.0 : std::clamp((progress_damage - here) / std::max(next - here, 1.0), 0.0, 1.0);
    r["evo_damage"] = progress_damage;
    r["evo_next"] = next;
    // The remaining cooldown includes cd_mult but nova_total does not, so a factor above 1 would
    // pass 1.0 without the clamp. -1 means the level has no nova yet.
    r["alt"] = level >= NOVA_LEVEL ? std::clamp(nova_cd_ / nova_total(), 0.0, 1.0) : -1.0;
    return r;
}

Record EvolutionWeapon::net_extra() const {
    Record x = GunWeapon::net_extra();
    x["lv"] = level;
    x["pd"] = progress_damage;
    x["al"] = nova_cd_;
    return x;
}

void EvolutionWeapon::set_net_extra(const Record& x) {
    GunWeapon::set_net_extra(x);
    const int was = level;
    // Clamped as a 64-bit value before narrowing, so whatever arrives is a valid index into the
    // level arrays. A missing key keeps the current level.
    level = static_cast<int>(std::clamp<std::int64_t>(rec_int(x, "lv", level), 0, MAX_LEVEL));
    progress_damage = std::max(0.0, rec_num(x, "pd", progress_damage));
    // With 0.0 as its first argument std::max also turns a NaN into 0. A missing key clears the
    // cooldown, while the level and the damage keep their values.
    nova_cd_ = std::max(0.0, rec_num(x, "al", 0.0));
    if (level != was) build_level_visuals();
}

}  // namespace zd::game

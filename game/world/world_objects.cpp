/*
 * Runs the usable objects and the two fixtures that act by themselves. A usable object sets its
 * prompt, hold time and radius when built, gets its place in setup, and does its work in use.
 * Shrine, vending machine and terminal hold the Loot weakly and look it up at each use, doing
 * nothing when it is gone. The spring and the launch pad instead go through the running match's
 * fighters on every physics step. Sounds and effects are left out when Sfx or Fx does not exist,
 * without changing the outcome.
 */
#include "game/world/world_objects.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/lights.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/combat/power_core.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/mesh_util.h"

namespace zd::game {

namespace {

const Color VIOLET(0.7f, 0.4f, 1.0f);
const Color CYAN(0.3f, 1.0f, 0.9f);

}  // namespace

// Shrine

WorldObjects::Shrine::Shrine() : Interactable("Shrine") {
    prompt = "Take shrine power";
    hold_time = 1.0;
    radius = 3.2f;
}

void WorldObjects::Shrine::setup(Loot& l, const glm::vec3& pos) {
    loot = &l;
    set_position(pos);
    // Each shrine makes its own crystal material, because process dims it during the recharge; a
    // shared one would dim every shrine at once.
    crystal_mat_ = StandardMaterial::make();
    crystal_mat_->albedo = Color(0.7f, 0.5f, 1.0f);
    crystal_mat_->emission_enabled = true;
    crystal_mat_->emission = VIOLET;
    crystal_mat_->emission_energy = 3.0f;
    crystal = add<Node3D>("Crystal");
    crystal->set_position({0, 1.7f, 0});
    crystal->add<MeshInstance3D>(Mesh::sphere(0.55f, 1.5f, 6, 3), crystal_mat_);
    auto* light = add<OmniLight3D>();
    light->color = VIOLET;
    light->energy = 2.0f;
    light->range = 14.0f;
    light->set_position({0, 1.7f, 0});
    Color beam = VIOLET;
    beam.a = 0.15f;
    auto* b = add<MeshInstance3D>(Mesh::cylinder(0.1f, 0.4f, 12.0f, 8), MeshUtil::glow_material(beam));
    b->set_position({0, 6.0f, 0});
    b->cast_shadow = false;
    set_interpolated(false);
}

// Refuses during the recharge, and while one of slots 1 to 6 holds a single-use core. The cast
// gives null for an empty slot or another kind of item, so those are passed over.
bool WorldObjects::Shrine::can_use(const Fighter& f) const {
    if (cooldown > 0.0) return false;
    for (int i = 1; i <= 6; ++i)
        if (const auto* core = dynamic_cast<const PowerCore*>(f.slot(i)); core && core->single_use) return false;
    return true;
}

// The recharge is tested first, so a refusal from can_use further down can only mean a held orb.
// The cast cuts off the fraction: 74.9 shows as 74s, and the last second shows as 0s.
std::string WorldObjects::Shrine::prompt_for(const Fighter& f) const {
    if (cooldown > 0.0) return fmt::format("Shrine recharging ({}s)", static_cast<int>(cooldown));
    return can_use(f) ? prompt : "You already hold a Power Orb";
}

void WorldObjects::Shrine::use(Fighter& f) {
    Loot* l = loot.get();
    if (!l) return;
    // The orb has to exist as an item in the world before try_pickup can hand it to the fighter.
    LootItem* orb = l->spawn(l->rolls().orb_data(), global_position() + glm::vec3(0, 1, 0));
    if (!l->try_pickup(f, orb)) return;  // it stays there for anyone to take
    // The recharge starts only once the fighter has the orb. The object is switched off along with
    // it, and physics_process switches it back on.
    cooldown = RECHARGE;
    enabled = false;
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("pickup_rare", at, 2.0);
    if (Fx* fx = Fx::ptr()) {
        fx->ring(at + glm::vec3(0, 0.2f, 0), VIOLET, 6.0, 0.6);
        fx->burst(at + glm::vec3(0, 1.7f, 0), Color(1.6f, 1.0f, 2.0f), 30, 6.0, 0.25, 0.8, 0.0);
    }
}

// Counts down in step time. The step that brings the cooldown to zero or below also enables the
// shrine again; after that the early return leaves enabled alone.
void WorldObjects::Shrine::physics_process(double dt) {
    if (cooldown <= 0.0) return;
    cooldown -= dt;
    if (cooldown <= 0.0) enabled = true;
}

// Works out the pose from the total time instead of adding to the last one: a turn of 1.5 rad/s,
// about 4.2 s a round, and a bob of 0.1 about height 1.7. Before setup the crystal is null; setup
// makes the material first, so this one check covers both.
void WorldObjects::Shrine::process(double dt) {
    clock_ += dt;
    if (!crystal) return;
    crystal->set_transform(Transform3(basis_from_euler({0.0f, static_cast<float>(clock_ * 1.5), 0.0f}),
                                      {0, static_cast<float>(1.7 + std::sin(clock_ * 2.0) * 0.1), 0}));
    crystal_mat_->emission_energy = cooldown > 0.0 ? 0.3f : 3.0f;
}

// Vending machine

WorldObjects::Vending::Vending() : Interactable("Vending") {
    prompt = "Trade 50 wood for supplies";
    hold_time = 0.4;
    radius = 2.8f;
}

void WorldObjects::Vending::setup(Loot& l, const glm::vec3& pos) {
    loot = &l;
    set_position(pos);
}

bool WorldObjects::Vending::can_use(const Fighter& f) const {
    return f.wood >= VENDING_COST;
}

std::string WorldObjects::Vending::prompt_for(const Fighter& f) const {
    return can_use(f) ? prompt : "Need 50 wood";
}

void WorldObjects::Vending::use(Fighter& f) {
    Loot* l = loot.get();
    // Both checks come before the payment, so a fighter pays nothing when there is no Loot to
    // spawn from, and wood cannot go below zero.
    if (!l || f.wood < VENDING_COST) return;
    f.wood -= VENDING_COST;
    // One draw chooses the goods: 40% a small shield, 30% a medkit, 30% ammo. For example, 0.55
    // gives a medkit.
    const double r = l->rng.randf();
    LootData d;
    if (r < 0.4) {
        d = LootRolls::heal_data("shield_small");
    } else if (r < 0.7) {
        d = LootRolls::heal_data("medkit");
    } else {
        const auto& table = LootTables::AMMO_FOR;
        // The ammo branch takes a second number from the loot generator, so how far a purchase
        // moves that generator depends on what it gave. The table must have at least one row, or
        // the remainder would divide by zero.
        d = LootRolls::ammo_data(table[l->rng.next_u32() % table.size()].second, 1.5);
    }
    const glm::vec3 at = global_position();
    // The offset runs along the world's axes, so turning the machine does not move the spot where
    // the goods appear.
    l->spawn(d, at + glm::vec3(0, 1.0f, -1.4f), true);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("purchase", at, -2.0);
    if (Fx* fx = Fx::ptr()) fx->burst(at + glm::vec3(0, 1, -1), Color(0.96f, 1.44f, 1.6f), 12, 4.0, 0.16, 0.4);
}

// Vault terminal

WorldObjects::Terminal::Terminal() : Interactable("Terminal") {
    prompt = "Hack the vault";
    hold_time = 6.0;
    radius = 2.4f;
}

void WorldObjects::Terminal::setup(Loot& l, const glm::vec3& pos) {
    loot = &l;
    set_position(pos);
}

// Opens the vault once. A missing Loot returns before done is set, so the terminal stays usable in
// that case; past that point no second use gets through.
void WorldObjects::Terminal::use(Fighter&) {
    if (done) return;
    Loot* l = loot.get();
    if (!l) return;
    done = true;
    enabled = false;
    remove_from_group("interactable");
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) {
        sfx->play_at("chest_open", at, 4.0);
        sfx->play_at("pickup_rare", at, 2.0);
    }
    if (Fx* fx = Fx::ptr()) {
        fx->ring(at + glm::vec3(0, 0.2f, 0), CYAN, 8.0, 0.7);
        fx->show_banner("VAULT OPENED", "Nova Labs - legendary loot!", CYAN);
    }
    // The whole bundle is rolled now, and only the launches are spread out: the gaps put the third
    // item 0.3 s after the first.
    const std::vector<LootData> vault = l->rolls().vault_bundle();
    Tween* t = Tween::create(this);
    for (std::size_t i = 0; i < vault.size(); ++i) {
        if (i > 0) t->interval(LAUNCH_GAP);
        // Each callback keeps its own copy of the record, because the vault list is gone once use
        // returns. It looks the Loot up again, as that may have gone in the meantime.
        t->callback([this, d = vault[i]] {
            if (Loot* lm = loot.get()) lm->spawn(d, global_position() + glm::vec3(0, 1.4f, 1.2f), true);
        });
    }
}

// Bounty board

WorldObjects::BountyBoard::BountyBoard() : Interactable("BountyBoard") {
    prompt = "Read bounty board";
    hold_time = 0.0;
    radius = 3.4f;
}

// The board keeps no state of its own; without a running match, reading it does nothing.
void WorldObjects::BountyBoard::use(Fighter& f) {
    if (Match* m = Match::running()) m->post_bounty(f);
}

// Healing spring

WorldObjects::Spring::Spring() : Node3D("Spring") {}

void WorldObjects::Spring::setup(const glm::vec3& pos) {
    set_position(pos);
    auto disc = StandardMaterial::make();
    disc->albedo = Color(0.4f, 1.0f, 0.7f, 0.6f);
    disc->transparency = Transparency::Alpha;
    disc->emission_enabled = true;
    disc->emission = Color(0.3f, 1.0f, 0.6f);
    disc->emission_energy = 1.4f;
    add<MeshInstance3D>(Mesh::cylinder(RADIUS, RADIUS, 0.1f, 24), disc);
    if (Fx* fx = Fx::ptr()) {
        // The emitter is fully set up before it is handed over to the spring as a child.
        auto emitter = fx->make_emitter(Color(0.8f, 1.6f, 1.12f), 12.0, 1.2, 0.14, 0.4, 1.0);
        emitter->emission_sphere_radius = 3.5f;
        emitter->set_position({0, 0.3f, 0});
        add_child(std::move(emitter));
    }
}

// Heals within an upright cylinder: less than 4.6 m away on the ground plane and less than 3 m
// above or below. Both amounts are scaled by dt, so the rate does not depend on the step length;
// at 60 steps a second, one step gives about 0.117 health.
void WorldObjects::Spring::physics_process(double dt) {
    Match* m = Match::running();
    if (!m) return;
    const glm::vec3 c = global_position();
    for (Fighter* f : m->fighters) {
        if (!f || !f->alive) continue;
        const glm::vec3 p = f->global_position();
        const float dx = p.x - c.x, dz = p.z - c.z;
        if (dx * dx + dz * dz >= RADIUS * RADIUS || std::abs(p.y - c.y) >= 3.0f) continue;
        f->heal(7.0 * dt);
        f->add_shield(2.0 * dt);
    }
}

// Launch pad

WorldObjects::LaunchPad::LaunchPad() : Node3D("LaunchPad") {}

void WorldObjects::LaunchPad::setup(const glm::vec3& pos, const glm::vec3& v, const Color& c) {
    set_position(pos);
    vel = v;
    color = c;
    const Color bright(c.r * 1.6f, c.g * 1.6f, c.b * 1.6f, 1.0f);
    auto mat = StandardMaterial::make();
    mat->albedo = bright;
    mat->shading = Shading::Unshaded;
    ring_ = add<MeshInstance3D>(Mesh::torus(1.05f, 1.35f, 24, 6), mat);
    // Squashes the ring to half its height. process rebuilds this transform, so the 0.5 and the
    // 0.26 must stay the same in both places.
    ring_->set_transform(Transform3(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0.5f, 0), glm::vec3(0, 0, 1)),
                                    {0, 0.26f, 0}));
    ring_->set_interpolated(false);
    // The arrow lies face up, its point toward -z.
    auto* arrow = add<MeshInstance3D>(Mesh::prism({0.9f, 0.9f, 0.06f}), mat);
    arrow->set_transform(Transform3(basis_from_euler({-1.5707963f, 0.0f, 0.0f}), {0, 0.27f, 0}));
}

// Counts steps even without a match, then launches each living fighter in the GROUND phase within
// 1.7 m of the centre and 1.8 m of its height. The time is the step count times dt, not a running
// sum, so rounding errors do not pile up.
void WorldObjects::LaunchPad::physics_process(double dt) {
    time_ = static_cast<double>(++steps_) * dt;
    Match* m = Match::running();
    if (!m) return;
    const glm::vec3 c = global_position();
    for (Fighter* f : m->fighters) {
        if (!f || !f->alive || f->phase != Phase::GROUND) continue;
        const glm::vec3 p = f->global_position();
        const float dx = p.x - c.x, dz = p.z - c.z;
        if (dx * dx + dz * dz >= 1.7f * 1.7f || std::abs(p.y - c.y) >= 1.8f) continue;
        // Launches are remembered by fighter id, one entry for each fighter and updated in place,
        // so the cooldown of one does not hold up another.
        auto it = std::find_if(last_launch_.begin(), last_launch_.end(),
                               [f](const auto& e) { return e.first == f->id(); });
        // At 60 steps a second this is 72 steps. The test below also refuses the 72nd, so a
        // fighter thrown at step 100 can go again from step 173.
        const long long cooldown = std::llround(COOLDOWN / dt);
        if (it != last_launch_.end() && steps_ - it->second <= cooldown) continue;
        if (it == last_launch_.end())
            last_launch_.emplace_back(f->id(), steps_);
        else
            it->second = steps_;
        // Replaces the velocity instead of adding to it, so a run or a fall into the pad does not
        // change the throw.
        f->velocity = vel;
        f->play_clip("jump", 0.4);
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("launchpad", c, 2.0);
        if (Fx* fx = Fx::ptr()) {
            fx->ring(c + glm::vec3(0, 0.2f, 0), color, 4.0, 0.4);
            fx->burst(c + glm::vec3(0, 0.4f, 0), Color(color.r * 2, color.g * 2, color.b * 2), 16, 6.0, 0.2, 0.5,
                      0.0, 30.0);
            // The ring, burst and sound mark every launch; the camera effects are for the player's
            // own fighter only.
            if (f->is_player) {
                fx->kick_fov(12.0);
                fx->shake(0.2);
            }
        }
    }
}

// Pulses the ring's size between 0.94 and 1.06. The clock comes from physics_process, so the pulse
// moves on with the physics steps and not with the frames.
void WorldObjects::LaunchPad::process(double) {
    if (!ring_) return;
    const float s = 1.0f + 0.06f * static_cast<float>(std::sin(time_ * 6.0));
    ring_->set_transform(Transform3(glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, 0.5f * s, 0), glm::vec3(0, 0, s)),
                                    {0, 0.26f, 0}));
}

}  // namespace zd::game

/*
 * Keeps the state of felled and standing props and turns hits into sounds, particles, wood and a
 * notice to the game. Direct hits and blasts both end in fell, which reports the tree and pays out
 * wood, while destroy_silent makes the same change without either. All of them mark the entry dead
 * and then hide it, so a prop falls once. A static registry maps block numbers to weak references,
 * through which a body can be found by number.
 */
#include "game/world/tree_body.h"

#include <fmt/format.h>

#include <cmath>
#include <random>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/render/multi_mesh_instance.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/wood.h"

namespace zd::game {

namespace {

const Color CHIPS{0.6f, 0.42f, 0.25f, 1.0f};
const Color SPLINTERS{0.55f, 0.38f, 0.22f, 1.0f};
const Color LEAVES{0.3f, 0.6f, 0.3f, 1.0f};
const Color WOOD_TEXT{0xd9 / 255.0f, 0xa2 / 255.0f, 0x5a / 255.0f, 1.0f};

// The pitch of a chop: varied per hit, never part of what peers must agree on.
double chop_pitch() {
    // Seeded once and shared by all bodies, so the pitch differs between runs and machines.
    static Pcg32 rng(std::random_device{}());
    return rng.range(0.85, 1.15);
}

}  // namespace

TreeBody::TreeBody() : StaticBody("TreeBody") {
    set_collision_layer(1);
    set_collision_mask(0);
    add_to_group("tree_body");
}

TreeBody::~TreeBody() {
    // The registry never keeps a freed body.
    auto& r = registry();
    auto it = r.find(net_index);
    // Another body may have been registered under the same number since, so the ids are compared
    // before erasing.
    if (it != r.end() && it->second.id() == id()) r.erase(it);
}

std::map<int, Weak<TreeBody>>& TreeBody::registry() {
    static std::map<int, Weak<TreeBody>> r;
    return r;
}

TreeBody* TreeBody::find(int block) {
    auto& r = registry();
    auto it = r.find(block);
    if (it == r.end()) return nullptr;
    TreeBody* b = it->second.get();
    // A dead reference is dropped during the lookup, so the registry can shrink here.
    if (!b) r.erase(it);
    return b;
}

void TreeBody::register_body(TreeBody* body, int block) {
    if (!body) return;
    // fell passes this number to the callback, so it has to match the registry key. Registering a
    // block again replaces the earlier reference.
    body->net_index = block;
    registry()[block] = Weak<TreeBody>(body);
}

void TreeBody::clear_registry() {
    registry().clear();
}

std::size_t TreeBody::registry_size() {
    return registry().size();
}

int TreeBody::add_entry(const physics::ShapeDesc& shape, const PropEntry& entry) {
    const int i = add_shape(shape);
    // Sizes the list to the index add_shape returned, which keeps entries and colliders in step.
    entries.resize(static_cast<std::size_t>(i) + 1);
    entries[i] = entry;
    return i;
}

const PropEntry* TreeBody::entry_for_shape(int shape_idx) const {
    // The pointer goes into the vector, so a later add_entry may invalidate it.
    if (shape_idx < 0 || shape_idx >= static_cast<int>(entries.size())) return nullptr;
    return &entries[shape_idx];
}

bool TreeBody::take_hit_shape(int shape_idx, float dmg, Node* source) {
    if (shape_idx < 0 || shape_idx >= static_cast<int>(entries.size())) return false;
    PropEntry& e = entries[shape_idx];
    // Must come before the rock test: a tree with 10 hp hit for 20 ends at -10, and would
    // otherwise spark like rock once felled.
    if (!e.alive) return false;
    Fx* fx = Fx::ptr();
    if (e.hp < 0.0f) {  // rock: only sparks
        if (fx) fx->sparks(e.pos + glm::vec3(0, 1, 0), {0, 1, 0}, Color(0.8f, 0.8f, 0.8f));
        return true;
    }
    // A NaN taken off hp would make every later comparison false, and the tree could never fall.
    if (std::isfinite(dmg)) {
        e.hp -= dmg;
    } else {
        logf("tree body {}: damage {} to shape {} is no number; counted as 0", net_index, dmg, shape_idx);
    }
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("tree_hit", e.pos, -2.0, chop_pitch());
    if (fx) fx->burst(e.pos + glm::vec3(0, 1.5f, 0), CHIPS, 6, 3.0, 0.14, 0.5);
    if (e.hp <= 0.0f) fell(shape_idx, source);
    return true;
}

int TreeBody::destroy_in_radius(const glm::vec3& center, float radius, Node* source) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const PropEntry& e = entries[i];
        if (!e.alive || e.hp < 0.0f) continue;
        // Measured in three dimensions to the prop's base, with the radius itself included.
        if (glm::length(e.pos - center) <= radius) {
            fell(i, source);
            ++n;
        }
    }
    return n;
}

void TreeBody::destroy_silent(int i) {
    if (i < 0 || i >= static_cast<int>(entries.size()) || !entries[i].alive) return;
    entries[i].alive = false;
    hide(i);
    if (Fx* fx = Fx::ptr()) fx->debris(entries[i].pos + glm::vec3(0, 2, 0), SPLINTERS, 10, 6.0);
}

void TreeBody::fell(int i, Node* source) {
    PropEntry& e = entries[i];
    if (!e.alive) return;
    // Cleared before the callback, so a handler that leads back here for the same tree returns at
    // once.
    e.alive = false;
    destroyed_cb(net_index, i);
    hide(i);
    const glm::vec3 base = e.pos;
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("wood_break", base);
    Fx* fx = Fx::ptr();
    if (fx) {
        fx->debris(base + glm::vec3(0, 2, 0), SPLINTERS, 14, 7.0);
        fx->burst(base + glm::vec3(0, 3, 0), LEAVES, 10, 4.0, 0.3, 0.8);
    }
    const int added = give_wood(source, e.wood);
    // The popup shows what give_wood returned, not the entry's wood, and stays away when that is
    // 0.
    if (added > 0 && fx)
        fx->text_popup(base + glm::vec3(0, 2.5f, 0), fmt::format("+{} wood", added), WOOD_TEXT, 40);
}

void TreeBody::hide(int i) {
    const PropEntry& e = entries[i];
    // A zero matrix shrinks the instance to a point instead of removing it, so the other entries'
    // idx values stay right. The collider is likewise disabled, not removed, even if the mesh is
    // already gone.
    if (auto* mm = e.mm.get()) mm->set_instance_transform(e.idx, Transform3(glm::mat3(0.0f), e.pos));
    set_shape_disabled(i, true);
}

}  // namespace zd::game

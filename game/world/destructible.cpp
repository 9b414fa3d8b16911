/*
 * Creates breakable props, numbers them and carries them from the first hit to removal. make()
 * gives a prop its id and registry slot, adds it to the tree and then calls build() for its
 * health, mesh and collider. Hits through take_hit() and smash() end in break_apart(), which acts
 * only on the server or offline; a network client removes its copy through silent_break(). The
 * registry holds plain pointers indexed by id, so the destructor has to clear its slot.
 * reset_ids() belongs before a match's first prop, or numbering carries on from the last match.
 */
#include "game/world/destructible.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/core/scene_tree.h"
#include "engine/render/mesh_instance.h"
#include "game/combat/damage.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/net/net.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/mesh_util.h"
#include "game/world/wood.h"

namespace zd::game {

namespace {

// Indexed by the value of PropType, so the rows must keep the enum's order. The columns are those
// of PropTypeInfo: a crate has 45 hit points, a 45% loot chance and 12 wood.
const std::array<PropTypeInfo, 3> INFOS{{
    {"crate", 45.0f, 0.45f, 12, {1.1f, 1.1f, 1.1f}},
    {"barrel", 30.0f, 0.0f, 0, {0.9f, 1.3f, 0.9f}},
    {"pallet", 60.0f, 0.2f, 10, {1.6f, 1.4f, 1.6f}},
}};

const Color SPLINTERS = Color::from_hex("#a8763e");
const Color WOOD_TEXT = Color::from_hex("#d9a25a");

// With no Net at all this is false, so an offline game breaks its props itself.
bool is_network_client() {
    const Net* net = Net::ptr();
    return net && net->is_client();
}

// Parts are laid out around the prop's centre; build() lifts the finished mesh by half the
// collider height.
std::vector<MeshPart> recipe(PropType t) {
    using MU = MeshUtil;
    std::vector<MeshPart> parts;
    switch (t) {
        case PropType::crate: {
            parts.push_back(MU::part(MU::box_mesh({1.1f, 1.1f, 1.1f}), {}, Color::from_hex("#a8763e")));
            const Color band = Color::from_hex("#6e4a25");
            for (float a : {-1.0f, 1.0f}) {
                // At 1.14 against the crate's 1.1 the bands stand out by 0.02 on each side, which
                // keeps their faces from coinciding with the box.
                parts.push_back(MU::part(MU::box_mesh({0.14f, 1.14f, 1.14f}), {0.4f * a, 0, 0}, band));
                parts.push_back(MU::part(MU::box_mesh({1.14f, 0.14f, 1.14f}), {0, 0.4f * a, 0}, band));
            }
            break;
        }
        case PropType::barrel: {
            parts.push_back(MU::part(MU::cyl_mesh(0.42f, 0.42f, 1.3f, 10), {}, Color::from_hex("#c23b2e")));
            for (float y : {-0.4f, 0.4f})
                parts.push_back(MU::part(MU::cyl_mesh(0.445f, 0.445f, 0.1f, 10), {0, y, 0}, Color::from_hex("#3a3a40")));
            parts.push_back(MU::part(MU::cyl_mesh(0.3f, 0.3f, 0.05f, 8), {0, 0.66f, 0}, Color::from_hex("#ffcf3a")));
            break;
        }
        case PropType::pallet: {
            for (float y : {-0.6f, 0.0f, 0.6f})
                parts.push_back(MU::part(MU::box_mesh({1.6f, 0.15f, 0.3f}), {0, y, 0}, Color::from_hex("#b58347")));
            parts.push_back(MU::part(MU::box_mesh({1.4f, 1.0f, 1.4f}), {0, 0.1f, 0}, Color::from_hex("#6b7a8a")));
            break;
        }
    }
    return parts;
}

}  // namespace

const PropTypeInfo& Destructible::info(PropType t) {
    return INFOS[static_cast<std::size_t>(t)];
}

// A slot is null once its prop has been destroyed. A broken prop stays listed until its destructor
// runs, so finding one does not mean it is unbroken.
std::vector<Destructible*>& Destructible::registry() {
    static std::vector<Destructible*> r;
    return r;
}

void Destructible::reset_ids() {
    // Old props lose their ids before the list is emptied. Otherwise one that outlives the reset
    // would share its number with a new prop.
    for (Destructible* d : registry())
        if (d) d->net_id = -1;  // a prop of the last match keeps standing, nameless
    registry().clear();
    next_id_ = 0;
    broken_cb.clear();
}

Destructible* Destructible::find(int net_id) {
    auto& r = registry();
    if (net_id < 0 || net_id >= static_cast<int>(r.size())) return nullptr;
    return r[net_id];
}

// Each kind is combined once, on first use, and all props of that kind share the mesh.
MeshRef Destructible::mesh_of(PropType t) {
    static std::array<MeshRef, 3> cache;
    MeshRef& m = cache[static_cast<std::size_t>(t)];
    if (!m) m = MeshUtil::combine(recipe(t));
    return m;
}

Destructible::Destructible() : StaticBody("Destructible") {
    set_collision_layer(1);
    set_collision_mask(0);
    add_to_group("destructible");
}

Destructible::~Destructible() {
    auto& r = registry();
    // The slot is cleared only if it still points here, so a prop can't wipe another's entry; the
    // -1 left by reset_ids() fails the first test.
    if (net_id >= 0 && net_id < static_cast<int>(r.size()) && r[net_id] == this) r[net_id] = nullptr;
}

Destructible* Destructible::make(Node* parent, PropType type, const glm::vec3& pos, float yaw) {
    auto prop = std::make_unique<Destructible>();
    prop->type = type;
    // The id is taken before the prop enters the tree, and the slot is filled at the same time, so
    // find() already works while add_child() runs.
    prop->net_id = next_id_++;
    prop->set_transform(Transform3(basis_from_euler({0.0f, yaw, 0.0f}), pos));
    auto& r = registry();
    r.resize(static_cast<std::size_t>(prop->net_id) + 1, nullptr);
    r[prop->net_id] = prop.get();
    auto* p = static_cast<Destructible*>(parent->add_child(std::move(prop)));
    p->build();
    return p;
}

void Destructible::build() {
    const PropTypeInfo& k = info(type);
    hp = k.hp;
    static const auto material = MeshUtil::vertex_color_material(0.8f);
    // The body's origin is at its foot: a crate 1.1 m tall has its mesh and collider raised by
    // 0.55 m.
    const glm::vec3 up(0.0f, k.box.y * 0.5f, 0.0f);
    mesh_ = add<MeshInstance3D>(mesh_of(type), material);
    mesh_->set_position(up);
    add_shape(physics::ShapeDesc::box(k.box, Transform3(glm::mat3(1.0f), up)));
}

bool Destructible::take_hit(float dmg, Node* source, const glm::vec3&) {
    if (broken_) return false;
    // A NaN would make every later health test false and leave the prop unbreakable, so non-finite
    // damage is dropped. The hit still plays its effects and counts as taken.
    if (std::isfinite(dmg)) hp -= dmg;
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("tree_hit", global_position(), -4.0, 1.3);
    if (mesh_ && is_inside_tree()) {
        MeshInstance3D* m = mesh_;
        auto set = [m](double s) {
            // At s = 1 the mesh is 8% wider and 6% lower. Only the mesh is scaled, so the collider
            // keeps its size during the wobble.
            const float f = static_cast<float>(s);
            m->set_scale({1.0f + 0.08f * f, 1.0f - 0.06f * f, 1.0f + 0.08f * f});
        };
        Tween::create(this)->value(set, 0.0, 1.0, 0.04).value(set, 1.0, 0.0, 0.08);
    }
    // On a network client this call returns at once, so the prop stays standing with its health at
    // or below zero until silent_break() comes.
    if (hp <= 0.0f) break_apart(source);
    return true;
}

void Destructible::smash(Node* source) {
    if (!broken_) break_apart(source);
}

void Destructible::break_apart(Node* source) {
    if (is_network_client()) return;  // the server decides, and says so
    broken_ = true;
    // The id goes out before the blast, so a barrel is announced ahead of any props its explosion
    // breaks.
    broken_cb(net_id);
    const glm::vec3 p = global_position() + glm::vec3(0.0f, 0.6f, 0.0f);
    const PropTypeInfo& k = info(type);
    Fx* fx = Fx::ptr();
    Match* match = Match::running();
    if (type == PropType::barrel) {
        if (fx) fx->explosion(p, BARREL_BLAST_RADIUS);
        // Marked broken first, so the blasts it sets off pass it by.
        if (tree()) Damage::explode(*tree(), p, BARREL_BLAST_RADIUS, BARREL_BLAST_DAMAGE, source);
    } else {
        if (Sfx* sfx = Sfx::ptr()) sfx->play_at("crate_break", p);
        if (fx) fx->debris(p, SPLINTERS, 14, 6.0);
        if (k.wood > 0) {
            // The popup shows the amount give_wood() reports rather than the prop's full yield,
            // and stays away when that is 0.
            const int added = give_wood(source, k.wood);
            if (added > 0 && fx)
                fx->text_popup(p + glm::vec3(0, 1, 0), fmt::format("+{} wood", added), WOOD_TEXT, 36);
        }
        // The chance is drawn from the loot generator: only the server or an offline game gets
        // here, and clients learn of the spawn.
        if (match && match->loot && match->loot->rng.randf() < k.loot_chance) match->spawn_loot_at(p);
    }
    queue_free();
}

// Calls no hook, gives no wood, rolls no loot and sets off no blast, as those belong to the side
// that decided the break. A repeated call does nothing.
void Destructible::silent_break() {
    if (broken_) return;
    broken_ = true;
    const glm::vec3 p = global_position() + glm::vec3(0.0f, 0.6f, 0.0f);
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("crate_break", p);
    if (Fx* fx = Fx::ptr()) fx->debris(p, SPLINTERS, 10, 5.0);
    queue_free();
}

}  // namespace zd::game

/*
 * Gives a floor item its look, its label and its motion. `setup` copies the item's data and hangs
 * the model on a holder node, with a beam and a ground ring beside it. `animate` then turns and
 * bobs only that holder, while `step_flight` moves the whole item from its start to its landing
 * point, so the two motions add up and neither overwrites the other. `title` reads the copied
 * data, so it needs `setup` first.
 */
#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <random>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "game/combat/weapon_models.h"
#include "game/core/db.h"
#include "game/world/loot.h"
#include "game/world/mesh_util.h"

namespace zd::game {

namespace {

constexpr double TAU = 6.28318530717958647692;

// Looks the type up by name; one the table lacks gets the same colour as "light".
Color ammo_color(std::string_view type) {
    static const std::array<std::pair<std::string_view, const char*>, 6> COLORS{{
        {"light", "#d9b25a"}, {"shells", "#e2574c"}, {"heavy", "#6a7a5a"},
        {"rockets", "#ff8a3d"}, {"arrows", "#8a5a2b"}, {"energy", "#4affe8"},
    }};
    for (const auto& [k, c] : COLORS)
        if (k == type) return Color::from_hex(c);
    return Color::from_hex("#d9b25a");
}

// The bob's phase: a look, never part of what peers must agree on.
double bob_phase() {
    // Seeded once per run from the system, apart from the match generators, so drawing a phase
    // here never shifts a seeded loot roll.
    static Pcg32 rng(std::random_device{}());
    return rng.randf() * TAU;
}

// The beam and the ground ring share one additive material per rarity.
std::shared_ptr<StandardMaterial> beam_material(int rarity) {
    // Filled on first use and kept until the program ends. Since items of one rarity share the
    // pointer, changing the material of one would change them all.
    static std::array<std::shared_ptr<StandardMaterial>, 6> cache;
    auto& m = cache[std::clamp(rarity, 0, 5)];
    if (!m) {
        Color c = Db::rarity_color(rarity);
        // Rarity 2 and up glows at twice the opacity of 0 and 1.
        c.a = rarity >= 2 ? 0.28f : 0.14f;
        m = MeshUtil::glow_material(c);
    }
    return m;
}

const Record& entry_of(const std::string& id) {
    // The function returns a reference, so the record used without a `Db` has to outlive the call.
    static const Record empty;
    const Db* db = Db::ptr();
    return db ? db->get_item(id) : empty;
}

std::string item_name(const std::string& id) {
    return rec_str(entry_of(id), "name", id);
}

// Several items can share a model by naming it under "stats"; without that entry the item's own id
// is the key.
std::string model_key(const std::string& id) {
    const Record& e = entry_of(id);
    const auto it = e.find("stats");
    return it != e.end() && it->is_object() ? rec_str(*it, "model", id) : id;
}

// The caller's fallback, the rarity colour, is returned as it is when the item has no "stats"
// object, and is otherwise handed to the hex parser.
Color model_accent(const std::string& id, const Color& fallback) {
    const Record& e = entry_of(id);
    const auto it = e.find("stats");
    if (it == e.end() || !it->is_object()) return fallback;
    return Color::from_hex(rec_str(*it, "color"), fallback);
}

// Range and shadow are set on each mesh instance, so this walks the whole subtree. It has to run
// after the model's parts are attached, since parts added later would keep their own settings.
void set_range(Node* n, float range) {
    if (auto* mi = dynamic_cast<MeshInstance3D*>(n)) {
        mi->visibility_range.end = range;
        mi->cast_shadow = false;
    }
    for (const auto& c : n->children()) set_range(c.get(), range);
}

}  // namespace

LootItem::LootItem() : Node3D("LootItem") {}

// Meant to run once per item: each call adds a new holder, beam and ring and takes none away.
void LootItem::setup(const LootData& d) {
    data = d;
    t = bob_phase();
    const Color c = Db::rarity_color(d.rarity);
    holder = add<Node3D>("Holder");
    // The same resting height that `animate` bobs around; change both together or the item jumps
    // on its first frame.
    holder->set_position({0.0f, 0.85f, 0.0f});
    Node3D* model = nullptr;
    switch (d.type) {
        case LootType::weapon:
        case LootType::special: {
            model = static_cast<Node3D*>(holder->add_child(
                WeaponModels::build(model_key(d.id), model_accent(d.id, c), d.rarity)));
            // One basis holds both the quarter turn about y and the scale of 1.5.
            model->set_basis(basis_from_euler({0.0f, 1.5707963f, 0.0f}) * glm::mat3(1.5f));
            break;
        }
        case LootType::heal:
            model = static_cast<Node3D*>(holder->add_child(WeaponModels::build(model_key(d.id), c, d.rarity)));
            model->set_scale(glm::vec3(2.2f));
            break;
        case LootType::orb:
            // The model is built as rarity 3 whatever the orb's own rarity, which still colours
            // the model's accent, the beam and the ring.
            model = static_cast<Node3D*>(holder->add_child(WeaponModels::build(model_key(d.id), c, 3)));
            model->set_scale(glm::vec3(1.6f));
            break;
        case LootType::ammo: {
            model = holder->add<Node3D>("Ammo");
            model->add<MeshInstance3D>(MeshUtil::box_mesh({0.34f, 0.24f, 0.24f}),
                                       WeaponModels::mat(ammo_color(d.ammo), 0.2f, 0.5f, 0.6f));
            // The dark band is 0.02 wider than the box in x and z, so it stands out 0.01 on each
            // side and the faces don't flicker against each other.
            model->add<MeshInstance3D>(MeshUtil::box_mesh({0.36f, 0.06f, 0.26f}),
                                       WeaponModels::mat(Color::from_hex("#2b2f38"), 0.4f, 0.5f));
            break;
        }
        case LootType::wood: {
            model = holder->add<Node3D>("Logs");
            const auto log_mat = WeaponModels::mat(Color::from_hex("#9a6b3a"), 0.0f, 0.8f);
            const MeshRef log = MeshUtil::cyl_mesh(0.09f, 0.09f, 0.5f, 8);
            for (int i = 0; i < 3; ++i) {
                auto* m = model->add<MeshInstance3D>(log, log_mat);
                // Lying along x, side by side, the third on top.
                m->set_transform(Transform3(basis_from_euler({0.0f, 0.2f * i, 1.5707963f}),
                                            {-0.1f + 0.1f * i, i == 2 ? 0.12f : 0.0f, 0.0f}));
            }
            break;
        }
    }
    // Each loot type has a case above that sets `model`; a new type needs one too, or this gets a
    // null node.
    set_range(model, 70.0f);
    static const MeshRef beam_mesh = Mesh::cylinder(0.05f, 0.16f, 5.0f, 8);
    static const MeshRef ring_mesh = Mesh::torus(0.5f, 0.6f, 16, 4);
    auto* beam = add<MeshInstance3D>(beam_mesh, beam_material(d.rarity));
    // Half the beam's height of 5, so it rises from the item's origin.
    beam->set_position({0.0f, 2.5f, 0.0f});
    beam->cast_shadow = false;
    // The ranges are staggered: the model goes at 70, the ring at 100 and the beam at 160, so a
    // distant item shows as a beam alone.
    beam->visibility_range.end = 160.0f;
    auto* ring = add<MeshInstance3D>(ring_mesh, beam_material(d.rarity));
    // Squashes the ring to a fifth of its height and lifts it 0.05 to keep it clear of the ground.
    ring->set_transform(Transform3(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0.2f, 0), glm::vec3(0, 0, 1)),
                                   {0.0f, 0.05f, 0.0f}));
    ring->cast_shadow = false;
    ring->visibility_range.end = 100.0f;
}

std::string LootItem::title() const {
    switch (data.type) {
        case LootType::weapon:
            return fmt::format("{} {}", Db::rarity_name(data.rarity), item_name(data.id));
        case LootType::special:
        case LootType::heal: return item_name(data.id);
        case LootType::ammo: {
            std::string type = data.ammo;
            // The cast to unsigned char matters: `toupper` is undefined for negative values, which
            // a plain char can hold.
            if (!type.empty()) type[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
            return fmt::format("{} ammo x{}", type, data.amount > 0 ? data.amount : 10);
        }
        case LootType::wood: return fmt::format("Wood x{}", data.amount > 0 ? data.amount : 30);
        case LootType::orb: return fmt::format("Power Orb: {}", item_name(data.id));
    }
    return "Item";
}

void LootItem::animate(double dt) {
    t += dt;
    if (!holder) return;
    const glm::vec3 rot = holder->rotation();
    holder->set_rotation({rot.x, static_cast<float>(rot.y + 1.4 * dt), rot.z});
    holder->set_position({0.0f, static_cast<float>(0.85 + std::sin(t * 2.2) * 0.08), 0.0f});
}

// Returns whether the flight goes on after this step. The step that lands the item also returns
// false, but has already put it on the landing point.
bool LootItem::step_flight(double dt) {
    if (!flight.active) return false;
    flight.time += dt;
    const double tm = flight.time;
    const glm::vec3 a = flight.from, b = flight.land;
    glm::vec3 p;
    // A toss rises 1.6 in the first 0.25 s, stays level until 0.5 s while it finishes its way
    // across, then drops straight down until 0.75 s. From a start at height 0, it is at 0.8 after
    // 0.125 s.
    if (flight.toss) {
        const float across = static_cast<float>(std::min(tm / 0.5, 1.0));
        p.x = a.x + (b.x - a.x) * across;
        p.z = a.z + (b.z - a.z) * across;
        const float top = a.y + 1.6f;
        if (tm < 0.25)
            p.y = a.y + 1.6f * static_cast<float>(tm / 0.25);
        else if (tm < 0.5)
            p.y = top;
        else
            p.y = top + (b.y - top) * static_cast<float>(std::min((tm - 0.5) / 0.25, 1.0));
        flight.active = tm < 0.75;
    } else {
        // Without a toss the item goes in a straight line for 0.6 s.
        const float f = static_cast<float>(std::min(tm / 0.6, 1.0));
        p = a + (b - a) * f;
        flight.active = tm < 0.6;
    }
    set_position(p);
    return flight.active;
}

}  // namespace zd::game

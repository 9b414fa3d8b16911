/*
 * Creates a placed wall, floor or ramp as a solid body, wears it down under hits and removes it
 * when its health runs out. make() is the way in: it sets the identity, adds the piece to the tree
 * and then builds mesh and shape. take_hit() leads to break_apart(), which frees the grid cell,
 * reports the id and queues the deletion.
 */
#include "game/world/built_piece.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tween.h"
#include "engine/render/mesh_instance.h"
#include "game/combat/weapon_models.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/net/net.h"
#include "game/world/mesh_util.h"

namespace zd::game {

namespace {

const Color FRESH = Color::from_hex("#c69a5c");
const Color WORN = Color::from_hex("#5a3a20");

bool is_network_client() {
    const Net* net = Net::ptr();
    return net && net->is_client();
}

}  // namespace

Color BuiltPiece::color_at(float share) {
    // Health can fall below zero on the last hit, so the share is clamped. A share of 0.25 gives a
    // colour three quarters of the way to WORN.
    const float f = std::clamp(share, 0.0f, 1.0f);
    return FRESH.lerp(WORN, 1.0f - f);
}

BuiltPiece* BuiltPiece::make(Node* parent, PieceKind kind, const Transform3& xf, std::string key, int forced_id) {
    auto piece = std::make_unique<BuiltPiece>();
    piece->kind = kind;
    piece->grid_key = std::move(key);
    // A forced id of zero or more is used as given and does not advance the counter.
    piece->net_id = forced_id >= 0 ? forced_id : next_id_++;
    auto* p = static_cast<BuiltPiece*>(parent->add_child(std::move(piece)));
    p->set_global_transform(xf);
    // build() reads the kind to choose size and seams, so it must follow the assignments above.
    p->build();
    return p;
}

BuiltPiece::BuiltPiece() : StaticBody("BuiltPiece") {
    set_collision_layer(1);
    set_collision_mask(0);
    add_to_group("built");
}

BuiltPiece::~BuiltPiece() = default;

void BuiltPiece::build() {
    max_hp = BASE_HP * static_cast<float>(Game::ptr() ? Game::get().rule(RuleKey::build_hp) : 1.0);
    hp = max_hp;
    const PieceKindInfo& k = BuildGrid::info(kind);
    material_ = StandardMaterial::make();
    material_->albedo = FRESH;
    material_->roughness = 0.8f;
    auto* look = add<Node3D>("Look");
    look->add<MeshInstance3D>(MeshUtil::box_mesh(k.size), material_);
    const auto seam_mat = WeaponModels::mat(Color::from_hex("#8a6a3a"), 0.0f, 0.9f);
    const MeshRef seam = MeshUtil::box_mesh({0.05f, k.size.y + 0.02f, k.size.z + 0.02f});
    for (int i = 0; i < k.seams; ++i) {
        auto* m = look->add<MeshInstance3D>(seam, seam_mat);
        // Seams split the width evenly without touching the edges: five on a 4 m floor stand about
        // 0.67 m apart, from -1.33 to 1.33.
        m->set_position({-k.size.x / 2 + (i + 1) * k.size.x / (k.seams + 1), 0.0f, 0.0f});
    }
    add_shape(physics::ShapeDesc::box(k.size));
}

bool BuiltPiece::take_hit(float dmg, Node*, const glm::vec3&) {
    if (broken_ || is_network_client()) return false;
    // Damage that is NaN or infinite leaves the health alone, yet the hit still shows its effects
    // and returns true.
    if (std::isfinite(dmg)) hp -= dmg;
    material_->albedo = color_at(max_hp > 0.0f ? hp / max_hp : 0.0f);
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("tree_hit", at, -4.0, 0.8);
    if (Fx* fx = Fx::ptr()) fx->burst(at, Color(0.7f, 0.5f, 0.3f), 5, 3.0, 0.16, 0.4);
    if (hp <= 0.0f) break_apart();
    return true;
}

void BuiltPiece::break_apart() {
    if (broken_) return;
    // Set before the callback, so a further hit or break during it does nothing. The cell is left
    // first, so the listener already finds it free.
    broken_ = true;
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("build_break", at);
    if (Fx* fx = Fx::ptr()) fx->debris(at, FRESH, 18, 7.0);
    leave_cell();
    broken_cb(net_id);
    queue_free();
}

void BuiltPiece::leave_cell() {
    if (!cells) return;
    auto it = cells->find(grid_key);
    // The ids are compared because a newer piece may hold the same key by now; its entry must
    // stay.
    if (it != cells->end() && it->second.id() == id()) cells->erase(it);
    cells = nullptr;
}

}  // namespace zd::game

/*
 * Runs build mode for one fighter: each frame process() gathers the buttons and update() moves the
 * preview, judges the spot and places a piece while fire is held. Occupied cells live in a map
 * from grid key to piece, taken from the running match or from the builder itself. The static
 * functions take the map and the fighter as arguments, so they work without a Builder.
 */
#include "game/world/builder.h"

#include <algorithm>
#include <string>

#include "engine/core/tween.h"
#include "engine/input/actions.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/fighter.h"
#include "game/actors/player.h"
#include "game/combat/weapon.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/world/match.h"
#include "game/world/mesh_util.h"

namespace zd::game {

namespace {

const Color GOOD(0.3f, 1.0f, 0.5f, 0.35f);
const Color BAD(1.0f, 0.3f, 0.3f, 0.35f);

}  // namespace

bool Builder::building_forbidden() {
    return Game::ptr() && Game::get().flag(RuleKey::no_build);
}

Builder::Builder() : Node3D("Builder") {}

// May be called again to switch fighters; the ghost is made only once. Its mesh is a unit cube
// that update() stretches to the chosen piece.
void Builder::setup(Fighter& p) {
    player = &p;
    if (ghost_) return;
    ghost_mat_ = StandardMaterial::make();
    ghost_mat_->shading = Shading::Unshaded;
    ghost_mat_->transparency = Transparency::Alpha;
    ghost_mat_->cull = CullMode::None;
    ghost_mat_->albedo = GOOD;
    ghost_ = add<MeshInstance3D>(MeshUtil::box_mesh({1, 1, 1}), ghost_mat_);
    ghost_->set_visible(false);
    ghost_->set_interpolated(false);
    ghost_->cast_shadow = false;
}

BuildCells& Builder::cells() {
    Match* m = Match::running();
    return m ? m->build_cells : own_cells_;
}

// Returning early on an unchanged state lets update() call this every frame for a dead fighter
// without repeating the click. The held weapon is hidden exactly while building is on.
void Builder::set_active(bool on) {
    if (active == on) return;
    active = on;
    Fighter* f = player.get();
    if (f) {
        f->build_mode = on;
        if (Weapon* w = f->current_weapon()) w->set_model_visible(!on);
    }
    if (ghost_) ghost_->set_visible(on);
    if (Sfx* sfx = Sfx::ptr()) sfx->play("ui_click", -8.0);
}

bool Builder::spot_free(const BuildGrid::Placement& p) {
    return spot_free(cells(), kind(), p, player.get());
}

bool Builder::spot_free(const BuildCells& cells, PieceKind k, const BuildGrid::Placement& p, const Fighter* me) {
    auto it = cells.find(p.key);
    // An entry whose piece no longer exists counts as free, so a stale key does not lock the cell.
    if (it != cells.end() && it->second.get()) return false;
    Match* m = Match::running();
    if (!m) return true;
    for (const Fighter* f : m->fighters) {
        if (!f || f == me || !f->alive) continue;
        if (BuildGrid::blocks(k, p, f->global_position(), f->body_height())) return false;
    }
    return true;
}

void Builder::update(double dt, const BuildButtons& b) {
    Fighter* f = player.get();
    if (!f || !f->alive) {
        set_active(false);
        return;
    }
    // Counted down before the mode checks, so the wait also runs out while build mode is off.
    cooldown = std::max(0.0, cooldown - dt);
    if (b.toggle_pressed && f->phase == Phase::GROUND) {
        if (building_forbidden()) {
            if (Sfx* sfx = Sfx::ptr()) sfx->play("error", -6.0);
            if (Fx* fx = Fx::ptr()) fx->show_banner("BUILDING DISABLED", "A Tech rule forbids building", Color(1, 0.4f, 0.4f));
        } else {
            set_active(!active);
        }
    }
    // A rule can start while the mode is already on, so it is tested each frame and not only at
    // the toggle.
    if (active && building_forbidden()) set_active(false);
    if (!active) return;
    if (b.slot_pressed >= 0 && b.slot_pressed < 3) {
        kind_index = b.slot_pressed;
        if (Sfx* sfx = Sfx::ptr()) sfx->play("ui_click", -8.0);
    }
    spot = BuildGrid::place(kind(), f->global_position(), f->intents.aim_yaw, f->intents.aim_pitch);
    valid = spot_free(*spot);
    const bool affordable = f->wood >= BuildGrid::COST;
    if (ghost_) {
        const glm::vec3 s = BuildGrid::info(kind()).size;
        // The diagonal matrix stands on the right, so the cube is stretched along the piece's own
        // axes before it is turned. The other order would skew a tilted ramp.
        ghost_->set_global_transform(Transform3(spot->xf.basis * glm::mat3(glm::vec3(s.x, 0, 0), glm::vec3(0, s.y, 0),
                                                                          glm::vec3(0, 0, s.z)),
                                                spot->xf.origin));
        ghost_mat_->albedo = valid && affordable ? GOOD : BAD;
    }
    // A blocked spot is refused silently, with only the red ghost to show it; the sound and popup
    // below are for missing wood.
    if (!b.fire_held || !valid || cooldown > 0.0) return;
    if (affordable) {
        place(*f, *spot);
        return;
    }
    // Fire may stay held, so this spaces the refusals 0.4 seconds apart instead of one per frame.
    cooldown = REFUSE_COOLDOWN;
    if (Sfx* sfx = Sfx::ptr()) sfx->play("error", -6.0);
    if (Fx* fx = Fx::ptr())
        fx->text_popup(f->global_position() + glm::vec3(0, 2.4f, 0), "Need wood", Color(1, 0.6f, 0.4f), 36);
}

void Builder::place(Fighter& f, const BuildGrid::Placement& p) {
    cooldown = PLACE_COOLDOWN;
    place_piece(f, kind(), p, cells(), this);
}

// Checks neither wood nor the cell: the caller must have done both, as update() does, or the wood
// can go negative and a standing piece lose its entry.
BuiltPiece* Builder::place_piece(Fighter& f, PieceKind k, const BuildGrid::Placement& p, BuildCells& cells,
                                 Node* fallback) {
    f.wood -= BuildGrid::COST;
    // Pieces live with the match; without one (a preview), with the fallback.
    Match* m = Match::running();
    Node* parent = m ? static_cast<Node*>(m) : fallback;
    BuiltPiece* piece = BuiltPiece::make(parent, k, p.xf, p.key);
    cells[p.key] = piece;
    // The piece uses this pointer to remove its own entry when it breaks, so the map must stay at
    // the same address until then.
    piece->cells = &cells;
    // The last argument grows with the kind: 0.9 for a wall, 1.05 for a floor, 1.2 for a ramp.
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("build", p.xf.origin, 0.0, 0.9 + 0.15 * static_cast<int>(k));
    if (Fx* fx = Fx::ptr()) fx->burst(p.xf.origin, Color(0.85f, 0.65f, 0.4f), 6, 3.0, 0.18, 0.3);
    if (Node3D* look = dynamic_cast<Node3D*>(piece->find_child("Look", false))) {
        // Only the look grows from 0.6 to full size; the collision shape hangs on the piece itself
        // and has its full size at once.
        look->set_scale(glm::vec3(0.6f));
        Tween::create(piece)->value([look](double s) { look->set_scale(glm::vec3(static_cast<float>(s))); }, 0.6,
                                    1.0, 0.12, Trans::Back, Ease::Out);
    }
    return piece;
}

void Builder::process(double dt) {
    const auto& a = input::Actions::get();
    BuildButtons b;
    b.toggle_pressed = a.just_pressed("build_toggle");
    // If several slots are pressed in one frame, the highest wins.
    for (int i = 0; i < 3; ++i)
        if (a.just_pressed("slot_" + std::to_string(i + 1))) b.slot_pressed = i;
    b.fire_held = a.pressed("fire") && Player::fire_allowed();
    update(dt, b);
}

}  // namespace zd::game

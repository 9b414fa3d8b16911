#pragma once
// The local player's build mode: a translucent ghost of a wall, floor or ramp snapped in front
// of the player, green where it can stand and the player has the wood, red where not; fire
// places it for 10 wood while fire gets through the same gate as a weapon's shots. It runs in
// the frame, from the player's buttons and aim.
#include <memory>
#include <optional>

#include "engine/core/node3d.h"
#include "game/world/build_grid.h"
#include "game/world/built_piece.h"

namespace zd {
class MeshInstance3D;
class StandardMaterial;
}  // namespace zd

namespace zd::game {

class Fighter;

// The buttons of one frame as the builder reads them.
struct BuildButtons {
    bool toggle_pressed = false;
    int slot_pressed = -1;  // 0 wall, 1 floor, 2 ramp; -1 none
    bool fire_held = false;
};

class Builder : public Node3D {
public:
    static constexpr double PLACE_COOLDOWN = 0.16;
    static constexpr double REFUSE_COOLDOWN = 0.4;

    Builder();

    Weak<Fighter> player;
    bool active = false;
    int kind_index = 0;
    double cooldown = 0.0;
    bool valid = false;
    std::optional<BuildGrid::Placement> spot;

    void setup(Fighter& player);
    PieceKind kind() const { return static_cast<PieceKind>(kind_index); }
    // The cells in use: the running match's, else the builder's own.
    BuildCells& cells();
    MeshInstance3D* ghost() const { return ghost_; }

    // One frame of build mode from these buttons.
    void update(double dt, const BuildButtons& b);

    // Shared with the bots' cover. Whether the live rules forbid building.
    static bool building_forbidden();
    // Whether the cell of p is free and no living fighter but `me` stands in it.
    static bool spot_free(const BuildCells& cells, PieceKind k, const BuildGrid::Placement& p, const Fighter* me);
    // Places the piece for f's wood into cells, under the running match (else under fallback).
    static BuiltPiece* place_piece(Fighter& f, PieceKind k, const BuildGrid::Placement& p, BuildCells& cells,
                                   Node* fallback);
    void process(double dt) override;

private:
    void set_active(bool on);
    bool spot_free(const BuildGrid::Placement& p);
    void place(Fighter& f, const BuildGrid::Placement& p);

    BuildCells own_cells_;
    MeshInstance3D* ghost_ = nullptr;
    std::shared_ptr<StandardMaterial> ghost_mat_;
};

}  // namespace zd::game

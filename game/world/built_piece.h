#pragma once
// A placed wall, floor or ramp: a solid wooden box with hit points that darkens with every hit
// and breaks at zero, freeing its cell.
#include <map>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/physics/body.h"
#include "game/combat/damage.h"
#include "game/combat/damage.h"
#include "game/world/build_grid.h"
#include "game/world/owned_hook.h"

namespace zd {
class StandardMaterial;
}

namespace zd::game {

class BuiltPiece;
// Grid key → the piece standing in that cell.
using BuildCells = std::map<std::string, Weak<BuiltPiece>>;

class BuiltPiece : public physics::StaticBody, public PropTarget {
public:
    static constexpr float BASE_HP = 150.0f;

    // A piece under parent at xf with the next id (or `forced_id` when one is given, as a client
    // takes the server's), its health from the rule "build_hp" now.
    static BuiltPiece* make(Node* parent, PieceKind kind, const Transform3& xf, std::string key,
                            int forced_id = -1);
    // Called with the id of every piece that breaks (the server shares it).
    static inline OwnedHook<int> broken_cb;
    static int next_id() { return next_id_; }

    BuiltPiece();
    ~BuiltPiece() override;

    PieceKind kind = PieceKind::wall;
    float hp = 0.0f, max_hp = 0.0f;
    std::string grid_key;
    int net_id = 0;
    bool broken() const override { return broken_; }
    // The cells this piece is entered in (the match's, which outlive it); it leaves them when it
    // breaks. An entry whose piece is gone counts as a free cell.
    BuildCells* cells = nullptr;

    bool take_hit(float dmg, Node* source = nullptr, const glm::vec3& point = {}) override;
    void break_apart();
    // The colour at a share of health left: #c69a5c at full, #5a3a20 at none.
    static Color color_at(float health_share);

private:
    void build();
    void leave_cell();

    bool broken_ = false;
    std::shared_ptr<StandardMaterial> material_;
    static inline int next_id_ = 1;
};

}  // namespace zd::game

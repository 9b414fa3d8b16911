#pragma once
// Where a built piece goes: the snapping of walls, floors and ramps in front of a fighter, and
// the grid key that names its cell on every peer.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/transform.h"

namespace zd::game {

enum class PieceKind { wall, floor, ramp };

struct PieceKindInfo {
    std::string_view name;
    glm::vec3 size;  // in the piece's frame: width x, height y, depth z
    int seams;       // plank seams across the width
};

struct BuildGrid {
    static constexpr int COST = 10;        // wood per piece
    static constexpr float GRID = 4.0f;    // cell size; origins snap to half of it
    static constexpr float CLEARANCE = 1.6f;

    static const PieceKindInfo& info(PieceKind k);
    static std::optional<PieceKind> kind_named(std::string_view name);

    // The nearest multiple of step; a value halfway between two goes up (toward +infinity).
    static double snap(double v, double step);
    // The cell's name, "kind@x,y,z" with each coordinate in tenths of a metre rounded half up
    // and written from that whole number (so -0.04 reads 0.0 and every peer writes the same).
    static std::string key(PieceKind k, const glm::vec3& origin);

    struct Placement {
        Transform3 xf;      // the piece's transform; its origin is the cell's origin
        std::string key;
    };
    // The piece of that kind in front of a fighter at pos aiming along yaw and pitch.
    static Placement place(PieceKind k, const glm::vec3& pos, float yaw, float pitch);

    // Whether a fighter standing at feet (a capsule of that height) blocks the piece: within
    // CLEARANCE horizontally of its origin while its height overlaps the piece's.
    static bool blocks(PieceKind k, const Placement& p, const glm::vec3& feet, float fighter_height);
};

}  // namespace zd::game

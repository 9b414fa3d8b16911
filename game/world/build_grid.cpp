/*
 * Computes where a wall, floor or ramp lands in front of a fighter and names that spot with a text
 * key. place() reduces the aim to one of four ground directions, steps forward, snaps the result
 * and builds the key from the final origin. blocks() then tests such a placement against a
 * fighter's body. Nothing is stored here, so equal inputs give equal keys.
 */
#include "game/world/build_grid.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zd::game {

namespace {

// Indexed by PieceKind, so the order must match the enum; kind_named relies on it in the other
// direction.
const std::array<PieceKindInfo, 3> INFOS{{
    {"wall", {4.0f, 3.6f, 0.35f}, 6},
    {"floor", {4.0f, 0.3f, 4.0f}, 5},
    {"ramp", {4.0f, 0.3f, 5.4f}, 5},
}};

constexpr float RAMP_TILT = 0.72f;

std::string tenths_text(double v) {
    const double tenths = std::floor(v * 10.0 + 0.5);
    // NaN and infinity have no whole number of tenths, and one past the integers' range has no
    // fraction left to write.
    if (std::isnan(v)) return "nan";
    if (!(std::fabs(tenths) < 1e15)) return fmt::format("{:.1f}", v);
    const auto t = static_cast<std::int64_t>(tenths);
    const std::int64_t a = t < 0 ? -t : t;
    return fmt::format("{}{}.{}", t < 0 ? "-" : "", a / 10, a % 10);
}

}  // namespace

const PieceKindInfo& BuildGrid::info(PieceKind k) {
    return INFOS[static_cast<std::size_t>(k)];
}

std::optional<PieceKind> BuildGrid::kind_named(std::string_view name) {
    for (std::size_t i = 0; i < INFOS.size(); ++i)
        if (INFOS[i].name == name) return static_cast<PieceKind>(i);
    return std::nullopt;
}

double BuildGrid::snap(double v, double step) {
    return std::floor(v / step + 0.5) * step;
}

std::string BuildGrid::key(PieceKind k, const glm::vec3& o) {
    return fmt::format("{}@{},{},{}", info(k).name, tenths_text(o.x), tenths_text(o.y), tenths_text(o.z));
}

BuildGrid::Placement BuildGrid::place(PieceKind k, const glm::vec3& pos, float yaw, float pitch) {
    const glm::dvec3 f(-std::sin(double(yaw)), 0.0, -std::cos(double(yaw)));
    glm::dvec3 axis(0.0);
    if (std::abs(f.x) > std::abs(f.z))
        axis.x = f.x > 0 ? 1.0 : -1.0;
    else
        axis.z = f.z >= 0 ? 1.0 : -1.0;
    const glm::dvec3 p(pos);
    // Snapping the height lets small differences underfoot share a key: 0.02 becomes 0.
    const double h = snap(p.y, 0.05);
    const double half = GRID * 0.5;
    // Walls facing opposite ways get the same basis, so a cell's wall looks the same from either
    // side's builder.
    const float heading = axis.z != 0.0 ? 0.0f : 1.57079632679f;
    glm::dvec3 origin(0.0);
    glm::mat3 basis = basis_from_euler({0.0f, heading, 0.0f});
    switch (k) {
        case PieceKind::wall: {
            const glm::dvec3 q = p + axis * (GRID * 0.75);
            origin = {snap(q.x, half), h + 1.8, snap(q.z, half)};
            break;
        }
        case PieceKind::floor: {
            // Half the thickness below the feet puts the floor's top level with them; aiming up
            // past 0.35 raises it by a wall's height.
            glm::dvec3 o(snap(p.x + 2.0 * axis.x, half), pitch > 0.35f ? h + 3.6 : h - 0.15,
                         snap(p.z + 2.0 * axis.z, half));
            o += axis * 2.0;
            origin = {snap(o.x, half), o.y, snap(o.z, half)};
            break;
        }
        case PieceKind::ramp: {
            const glm::dvec3 c = p + axis * 2.9;
            origin = {snap(c.x, 0.5), h + 1.75, snap(c.z, 0.5)};
            // The tilt applies first, then the turn. Half the ramp's length times sin 0.72 is
            // about 1.78, so a centre 1.75 up leaves the low end near the feet.
            const float turn = static_cast<float>(std::atan2(-axis.x, -axis.z));
            basis = basis_from_euler({0.0f, turn, 0.0f}) * basis_from_euler({RAMP_TILT, 0.0f, 0.0f});
            break;
        }
    }
    const glm::vec3 o(origin);
    return {Transform3(basis, o), key(k, o)};
}

bool BuildGrid::blocks(PieceKind k, const Placement& p, const glm::vec3& feet, float fighter_height) {
    const glm::vec3 o = p.xf.origin;
    const float dx = feet.x - o.x, dz = feet.z - o.z;
    if (dx * dx + dz * dz > CLEARANCE * CLEARANCE) return false;
    // The piece's vertical reach: half the height of its turned box around the origin.
    const glm::vec3 s = info(k).size * 0.5f;
    const glm::mat3& b = p.xf.basis;
    // Sums the vertical share of each half-axis: 1.8 for a wall, about 1.89 for a tilted ramp.
    const float half_h = std::abs(b[0][1]) * s.x + std::abs(b[1][1]) * s.y + std::abs(b[2][1]) * s.z;
    return feet.y < o.y + half_h && feet.y + fighter_height > o.y - half_h;
}

}  // namespace zd::game

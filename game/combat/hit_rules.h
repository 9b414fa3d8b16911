#pragma once
// The numbers of hit resolution: the headshot multiplier, the shotgun's fall-off with distance, and the share
// of an explosion that reaches a fighter.
#include <algorithm>

namespace zd::game {

inline constexpr double HEADSHOT_MULT = 1.5;
inline constexpr double CHEST_HEIGHT = 0.9;      // m above the feet: what blasts and cones aim at
inline constexpr double HIT_POINT_HEIGHT = 1.0;  // m above the feet: where blast and melee damage land
inline constexpr double BLAST_WALL_FACTOR = 0.4;
inline constexpr double BLAST_SELF_FACTOR = 0.5;
inline constexpr double BUILT_REACH_EXTRA = 2.0;  // built pieces are reached this far past the radius
inline constexpr double TREE_FELL_SHARE = 0.6;    // of the radius, when the blast fells trees

inline double pellet_falloff(double distance, double range) {
    return std::clamp(1.0 - distance / (range * 1.4), 0.35, 1.0);
}

struct BlastShare {
    double amount = 0.0;
    double knock = 0.0;
};

// What a fighter at `distance` (chest to centre) within `radius` takes: `seen` is the sight test
// from the centre, `self` the source caught in its own blast (which skips that test).
inline BlastShare blast_share(double distance, double radius, double damage, double knock, bool falloff,
                              bool seen, bool self) {
    const double t = falloff ? 1.0 - distance / radius : 1.0;
    BlastShare s{damage * std::clamp(t, 0.25, 1.0), knock * std::clamp(t, 0.3, 1.0)};
    if (self)
        s.amount *= BLAST_SELF_FACTOR;
    else if (!seen)
        s.amount *= BLAST_WALL_FACTOR;
    return s;
}

}  // namespace zd::game

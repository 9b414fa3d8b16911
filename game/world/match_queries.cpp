// The match's answers to bots: how far inside the storm circle a point lies, and where to go.
#include <algorithm>
#include <cmath>

#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"
#include "game/world/world_data.h"

namespace zd::game {
namespace {

constexpr double TAU = 6.28318530717958647692;
// Stands for "far inside" wherever no storm applies.
constexpr double NO_STORM_MARGIN = 999.0;

struct Circle {
    glm::dvec2 center;
    double radius;
};

// The circle to plan for: the current one while the storm is calm, otherwise the one it is moving
// to, so that bots don't head for ground about to be lost.
Circle next_circle(const StormState& s) {
    if (s.stage == StormStage::calm) return {s.center, s.radius};
    return {s.to_center, s.to_radius};
}

}  // namespace

double Match::storm_margin(const glm::vec3& p) const {
    if (!storm || mode == "ctf") return NO_STORM_MARGIN;
    return storm->margin(p);
}

glm::vec3 Match::storm_safe_point(const glm::vec3& p) const {
    const auto on_ground = [this](double x, double z) {
        const auto fx = static_cast<float>(x), fz = static_cast<float>(z);
        return glm::vec3(fx, terrain ? terrain->height_at(fx, fz) : 0.0f, fz);
    };
    // With no storm the point itself is the answer, set on the ground.
    if (!storm) return on_ground(p.x, p.z);
    const Circle c = next_circle(storm->state);
    glm::dvec2 target = c.center;
    const glm::dvec2 off = glm::dvec2(p.x, p.z) - c.center;
    const double d = std::hypot(off.x, off.y);
    // A point beyond 0.6 of the radius is sent to 0.4 of it on the same bearing, any other to the
    // centre. With radius 100, a point 80 out goes to 40 out, and one 50 out to the centre. Here d
    // is above zero, so the division is defined.
    if (d > 0.6 * c.radius) target += off / d * (0.4 * c.radius);
    return on_ground(target.x, target.y);
}

// Without a storm this gives the world's origin and takes no draws from the match's generator.
glm::vec3 Match::random_point_in_safe_zone() {
    glm::dvec2 at(0.0);
    if (storm) {
        const Circle c = next_circle(storm->state);
        const double angle = rng.randf() * TAU;
        // The square root spreads points evenly over the area instead of crowding the centre: with
        // radius 100, a draw of 0.25 lands 40 out.
        const double dist = std::sqrt(rng.randf()) * 0.8 * c.radius;
        // Clamped on each axis by itself, so the limit is a square, not a circle.
        const double lim = 0.9 * WorldData::PLAY_RADIUS;
        at = {std::clamp(c.center.x + std::cos(angle) * dist, -lim, lim),
              std::clamp(c.center.y + std::sin(angle) * dist, -lim, lim)};
    }
    const auto x = static_cast<float>(at.x), z = static_cast<float>(at.y);
    return {x, terrain ? terrain->height_at(x, z) : 0.0f, z};
}

// Every place is equally likely, whatever its tier; the offset is up to 30 on each axis.
glm::vec3 Match::random_loot_spot() {
    if (!pois || pois->poi_list.empty()) return random_point_in_safe_zone();
    const PoiRecord& place = pois->poi_list[rng.next_u32() % pois->poi_list.size()];
    const auto dx = static_cast<float>(rng.range(-30.0, 30.0));
    const auto dz = static_cast<float>(rng.range(-30.0, 30.0));
    return place.pos + glm::vec3(dx, 0.0f, dz);
}

}  // namespace zd::game

/*
 * Defines the island's height as a chain of functions and answers queries on the sampled grid.
 * `raw_height` blends the biome profiles, `carve_water` cuts lakes and rivers into that, and
 * `final_height` levels the flat places last. `setup` builds the inputs in the same order, because
 * lakes need the noises, rivers need the lakes, and the flat heights need both. `height_at`,
 * `normal_at`, `water_level_at` and `is_water` read the stored `heights` and `water_levels` arrays
 * instead of evaluating the noise again.
 */
#include "game/world/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/body.h"
#include "game/core/game.h"
#include "game/net/net.h"

namespace zd::game {
namespace {

constexpr double PI = 3.14159265358979323846;

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

double smoothstep(double e0, double e1, double v) {
    // The clamp makes the result exactly 0 before e0 and exactly 1 after e1, so blends meet their
    // neighbours without a step.
    const double s = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return s * s * (3.0 - 2.0 * s);
}

double dist(double ax, double az, double bx, double bz) {
    const double dx = ax - bx, dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

// A grid coordinate held inside [0, hi]; a position that is not finite answers as at the
// nearest border (NaN as at the first one) instead of indexing outside the grid.
double clamp_grid(double g, double hi) {
    if (std::isnan(g)) return 0.0;
    return std::clamp(g, 0.0, hi);
}

NoiseSettings noise(int seed, double freq, FractalForm form, int octaves) {
    return {static_cast<std::uint64_t>(seed), freq, form, octaves};
}

}  // namespace

Terrain::Terrain() : Node3D("Terrain") {
    // The grid dimensions are valid from construction on, before any heights exist.
    configure();
}

Terrain::~Terrain() {
    // A batch still running writes into the row and chunk slots: it finishes before they go.
    batch_.reset();
}

void Terrain::configure() {
    configure(Game::ptr() ? Game::get().quality.terrain_cell : 5.0);
}

void Terrain::configure(double preset_cell) {
    const Net* net = Net::ptr();
    // Peers in a network game must share one grid, so the quality preset counts only while the
    // network is inactive.
    double cell = (net && net->active()) ? 5.0 : preset_cell;
    // The negated comparison also catches NaN, which a plain `cell <= 0.0` would let through.
    if (!(cell > 0.0) || !std::isfinite(cell)) {
        logf("terrain: cell size {} is no length; using 5 m", cell);
        cell = 5.0;
    }
    // The integer division rounds the cell count down to a multiple of CHUNK, so the chunks tile
    // the grid with no remainder. CELL is then derived from the count, so the grid spans exactly
    // SIZE and a cell can come out larger than asked for.
    int n = static_cast<int>(std::lround(WorldData::SIZE / cell)) / CHUNK * CHUNK;
    n = std::max(n, CHUNK);
    N = n;
    CELL = WorldData::SIZE / static_cast<float>(n);
    // Vertices per side, one more than the cells; this is the row stride of the height and water
    // arrays.
    V = N + 1;
    CHUNKS = N / CHUNK;
}

// Biome weights: the point is warped by noise, then every seed weighs exp(-(d - dmin) / 55)
// by its reach-scaled distance d.
std::array<float, WorldData::BIOME_COUNT> Terrain::biome_weights(float xf, float zf) const {
    // A position that is not finite is taken at the nearest border of the square, like the
    // grid queries do.
    auto border = [](float v) { return std::isfinite(v) ? v : (v > 0 ? WorldData::HALF : -WorldData::HALF); };
    const double x = border(xf), z = border(zf);
    const double wx = x + 120.0 * n_w_.at(x, z);
    // The same noise serves both axes; swapping and offsetting the coordinates gives the z warp a
    // value of its own.
    const double wz = z + 120.0 * n_w_.at(z + 500.0, x - 500.0);
    // The array's fixed length has to cover every entry of BIOME_SEEDS.
    std::array<double, 13> d{};
    double dmin = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < WorldData::BIOME_SEEDS.size(); ++i) {
        const auto& s = WorldData::BIOME_SEEDS[i];
        d[i] = dist(wx, wz, s.x, s.z) / s.reach;
        dmin = std::min(dmin, d[i]);
    }
    std::array<double, WorldData::BIOME_COUNT> total{};
    double sum = 0.0;
    for (std::size_t i = 0; i < WorldData::BIOME_SEEDS.size(); ++i) {
        // Subtracting dmin gives the nearest seed a weight of exactly 1, so the sum cannot
        // underflow to zero far from all seeds. A seed 55 units farther weighs about 0.37, one 110
        // farther about 0.14.
        const double w = std::exp(-(d[i] - dmin) / 55.0);
        // Seeds of the same biome add up, and after the division by the sum the weights total 1.
        total[WorldData::BIOME_SEEDS[i].biome] += w;
        sum += w;
    }
    std::array<float, WorldData::BIOME_COUNT> out{};
    for (int b = 0; b < WorldData::BIOME_COUNT; ++b) out[b] = static_cast<float>(total[b] / sum);
    return out;
}

int Terrain::biome_at(float x, float z) const {
    const auto w = biome_weights(x, z);
    int best = 0;
    for (int b = 1; b < WorldData::BIOME_COUNT; ++b)
        if (w[b] > w[best]) best = b;
    return best;
}

double Terrain::raw_height(double x, double z) const {
    const auto w = biome_weights(static_cast<float>(x), static_cast<float>(z));
    const double n = n_h_.at(x, z);
    const double d = n_d_.at(x, z);
    // Moves the ridged noise from -1..1 to 0..1, so ridges only ever add height.
    const double rd = (n_r_.at(x, z) + 1.0) * 0.5;
    const double dune = std::fabs(n_dune_.at(x, z)) * 7.0;
    // The weighted sum of the six biome profiles.
    double h = w[0] * (5.5 + 4.5 * n + 1.0 * d) + w[1] * (8.5 + 9.0 * n + 2.0 * d) +
               w[2] * (5.5 + 5.0 * n + dune) + w[3] * (13.0 + 8.0 * n + 38.0 * rd) +
               w[4] * (1.0 + 2.6 * n + 0.7 * d) + w[5] * (10.0 + 8.0 * n + 12.0 * rd);
    const double vr = dist(x, z, VOLCANO.x, VOLCANO.y);
    // The cone adds up to 62 m at its axis, and the crater takes as much as 34 m away again inside
    // 48 m. That leaves 28 m at the centre and a rim of about 45 m at the crater's edge.
    if (vr < 230.0) {
        h += std::pow(1.0 - vr / 230.0, 1.35) * 62.0;
        if (vr < 48.0) h -= (1.0 - vr / 48.0) * 34.0;
    }
    // The coast comes after the volcano and overrides everything: from 0.8 of the scaled radius
    // the land sinks, and from 0.97 outward it is exactly -12 m.
    const double r01 = std::sqrt(x * x + z * z) / (WorldData::HALF - 10.0);
    return lerp(h, -12.0, smoothstep(0.8, 0.97, r01));
}

float Terrain::lake_radius(const LakeInfo& lake, float angle) const {
    const double a = angle;
    // Whole multiples of the angle make the outline close on itself where atan2 jumps from pi to
    // -pi. The radius stays between 0.76 and 1.24 times r.
    return static_cast<float>(
        lake.r * (1.0 + 0.16 * std::sin(3.0 * a + lake.seed) + 0.08 * std::sin(5.0 * a + 2.0 * lake.seed)));
}

float Terrain::lake_level_at(glm::vec2 p, float fallback) const {
    for (const auto& l : lakes_)
        if (dist(p.x, p.y, l.pos.x, l.pos.y) < l.r) return l.level;
    return fallback;
}

Terrain::RiverHit Terrain::river_query(const RiverInfo& r, double x, double z) const {
    // Outside the box the distance is infinite, so callers' width tests fail without walking the
    // points.
    if (x < r.box_min.x || x > r.box_max.x || z < r.box_min.y || z > r.box_max.y)
        return {std::numeric_limits<double>::infinity(), NO_WATER};
    double best = std::numeric_limits<double>::infinity();
    double level = NO_WATER;
    for (std::size_t i = 0; i + 1 < r.pts.size(); ++i) {
        const double ax = r.pts[i].x, az = r.pts[i].y;
        const double bx = r.pts[i + 1].x - ax, bz = r.pts[i + 1].y - az;
        const double len2 = bx * bx + bz * bz;
        // Projects the point onto the segment and holds it between the two ends. Two equal points
        // give a zero length and fall back to the first end instead of dividing by zero.
        const double t = len2 > 0.0 ? std::clamp(((x - ax) * bx + (z - az) * bz) / len2, 0.0, 1.0) : 0.0;
        const double d = dist(x, z, ax + bx * t, az + bz * t);
        if (d < best) {
            best = d;
            level = lerp(r.levels[i], r.levels[i + 1], t);
        }
    }
    return {best, level};
}

double Terrain::carve_water(double h, double x, double z) const {
    for (const auto& l : lakes_) {
        const double d = dist(x, z, l.pos.x, l.pos.y);
        if (d > 1.9 * l.r) continue;
        const double R = lake_radius(l, static_cast<float>(std::atan2(z - l.pos.y, x - l.pos.x)));
        if (d < R) {
            const double q = d / R;
            // A parabolic bowl: 3.85 m below the water level in the middle, rising to 0.35 m above
            // it at the outline, so the visible shore lies at about 96% of R. Taking the minimum
            // means that water only ever lowers the ground.
            h = std::min(h, l.level + 0.35 - 4.2 * (1.0 - q * q));
        } else if (d < 1.6 * R) {
            // The bank starts at the bowl's edge height and fades back to the untouched ground at
            // 1.6 R, so no step appears at the outline.
            h = std::min(h, lerp(l.level + 0.35, h, smoothstep(R, 1.6 * R, d)));
        }
    }
    for (const auto& r : rivers_) {
        const RiverHit q = river_query(r, x, z);
        if (q.dist > 3.2 * r.w) continue;
        if (q.dist < r.w) {
            const double u = q.dist / r.w;
            // The river bed has the same shape: 1.6 m below the level at the centre line and 0.3 m
            // above it at distance w.
            h = std::min(h, q.level + 0.3 - 1.9 * (1.0 - u * u));
        } else {
            h = std::min(h, lerp(q.level + 0.3, h, smoothstep(r.w, 3.2 * r.w, q.dist)));
        }
    }
    return h;
}

double Terrain::natural_height(double x, double z) const {
    return carve_water(raw_height(x, z), x, z);
}

double Terrain::final_height(double x, double z) const {
    double h = natural_height(x, z);
    for (const auto& f : flats_) {
        const double d = dist(x, z, f.c.x, f.c.y);
        // Within `flat` the ground is exactly the target; across `blend` it returns to what was
        // there. For a camp with 9 m flat and 12 m blend, a point 15 m out gets half of each.
        // Entries apply in order, so where two overlap the later one has the last word, and both
        // override carved water.
        if (d < f.flat + f.blend) h = lerp(h, f.target, 1.0 - smoothstep(f.flat, f.flat + f.blend, d));
    }
    return h;
}

double Terrain::water_level(double x, double z) const {
    double wl = NO_WATER;
    for (const auto& l : lakes_) {
        const double d = dist(x, z, l.pos.x, l.pos.y);
        // The cheap distance test comes first and spares atan2 for points far from the lake.
        if (d < 1.9 * l.r &&
            d < 1.08 * lake_radius(l, static_cast<float>(std::atan2(z - l.pos.y, x - l.pos.x))))
            wl = std::max(wl, static_cast<double>(l.level));
    }
    // A lake takes precedence over a river that runs through it. The margin of 1 tells a real
    // level from the NO_WATER marker without comparing for equality.
    if (wl > NO_WATER + 1.0) return wl;
    for (const auto& r : rivers_) {
        const RiverHit q = river_query(r, x, z);
        if (q.dist < 1.15 * r.w) wl = std::max(wl, q.level);
    }
    return wl;
}

// Seeds the noises and derives the lakes, the rivers and the flattening entries.
void Terrain::setup() {
    // The noises come first because `raw_height`, used throughout the rest of this function, reads
    // them. Each has its own seed offset, so the layers do not repeat one another.
    n_h_ = FractalNoise(noise(world_seed + 0, 0.0045, FractalForm::Sum, 4));
    n_d_ = FractalNoise(noise(world_seed + 1, 0.03, FractalForm::Sum, 2));
    n_r_ = FractalNoise(noise(world_seed + 2, 0.005, FractalForm::Ridged, 4));
    n_w_ = FractalNoise(noise(world_seed + 3, 0.004, FractalForm::Sum, 5));
    n_dune_ = FractalNoise(noise(world_seed + 4, 0.012, FractalForm::Sum, 5));
    n_col_ = FractalNoise(noise(world_seed + 5, 0.08, FractalForm::Sum, 5));

    // Clearing the lists lets the function run again for another seed without piling up entries.
    lakes_.clear();
    rivers_.clear();
    flats_.clear();
    for (std::size_t li = 0; li < WorldData::LAKES.size(); ++li) {
        const auto& t = WorldData::LAKES[li];
        double lo = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 16; ++k) {
            const double a = 2.0 * PI * k / 16.0;
            // Samples the ground every 22.5 degrees on a ring at 1.3 r. The lowest point sets the
            // level, so the lake stays 0.7 m below its lowest sampled rim, unless the floor just
            // above sea level lifts it.
            lo = std::min(lo,
                          raw_height(t.pos.x + std::cos(a) * 1.3 * t.r, t.pos.y + std::sin(a) * 1.3 * t.r));
        }
        LakeInfo l;
        l.pos = t.pos;
        l.r = t.r;
        l.level = static_cast<float>(std::max(lo - 0.7, WorldData::SEA_LEVEL + 0.4));
        // This phase varies the outline from lake to lake. A world seed of 100 gives the lake at
        // index 2 a phase of 3.4 + 3 = 6.4.
        l.seed = static_cast<float>(1.7 * static_cast<double>(li) + (world_seed % 97));
        lakes_.push_back(l);
    }
    for (const auto& t : WorldData::RIVERS) {
        RiverInfo r;
        r.w = t.w;
        double total = 0.0;
        for (std::size_t i = 0; i + 1 < t.pts.size(); ++i) total += glm::length(t.pts[i + 1] - t.pts[i]);
        double along = 0.0;
        for (std::size_t i = 0; i + 1 < t.pts.size(); ++i) {
            const glm::dvec2 a = t.pts[i], b = t.pts[i + 1];
            const glm::dvec2 ab = b - a;
            const double seg = std::sqrt(ab.x * ab.x + ab.y * ab.y);
            // Points lie roughly 8 m apart, with at least two to a segment: 100 m gives 12 steps
            // of 8.3 m.
            const int steps = std::max(2, static_cast<int>(std::floor(seg / 8.0)));
            // Dividing by the length requires neighbouring control points to differ.
            const glm::dvec2 perp(ab.y / seg, -ab.x / seg);
            // The segment's end is left out because the next segment starts there; the river's
            // very last point is added after the loop.
            for (int k = 0; k < steps; ++k) {
                const double tt = static_cast<double>(k) / steps;
                const double s = along + seg * tt;
                // The sideways wander fades out over the last 60 m at both ends, so the river
                // still begins and ends exactly at its given points.
                const double fade = std::clamp(std::min(s, total - s) / 60.0, 0.0, 1.0);
                const double wiggle = n_w_.at(1.6 * s + world_seed, 0.0) * 26.0 * fade;
                const glm::dvec2 p = a + ab * tt + perp * wiggle;
                r.pts.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
            }
            along += seg;
        }
        r.pts.push_back(t.pts.back());
        const float start = lake_level_at(
            r.pts.front(), static_cast<float>(raw_height(r.pts.front().x, r.pts.front().y) - 1.0));
        const float end = lake_level_at(r.pts.back(), WorldData::SEA_LEVEL - 0.3f);
        double running = start;
        for (const auto& p : r.pts) {
            // Water cannot rise downstream, so the level is the lowest seen so far, kept 1.1 m
            // under the ground. Starting at 10 with ground at 12, 9 and 11, the levels are 10, 7.9
            // and 7.9, but never below the level at the mouth.
            running = std::min(running, raw_height(p.x, p.y) - 1.1);
            r.levels.push_back(static_cast<float>(std::max(running, static_cast<double>(end))));
        }
        r.inside.assign(r.pts.size(), 0);
        for (std::size_t i = 0; i < r.pts.size(); ++i) {
            for (const auto& l : lakes_) {
                if (dist(r.pts[i].x, r.pts[i].y, l.pos.x, l.pos.y) >= 0.85 * l.r) continue;
                r.inside[i] = 1;
                // The source takes its lake's level outright; later points may only be lowered to
                // it.
                r.levels[i] = i == 0 ? l.level : std::min(r.levels[i], l.level);
            }
        }
        // Joining a lake can lower a point below those after it, so a second pass restores the
        // downhill order.
        for (std::size_t i = 1; i < r.levels.size(); ++i)
            r.levels[i] = std::min(r.levels[i], r.levels[i - 1]);
        r.box_min = r.box_max = r.pts.front();
        for (const auto& p : r.pts) {
            r.box_min = glm::min(r.box_min, p);
            r.box_max = glm::max(r.box_max, p);
        }
        // The box must reach beyond 3.2 w, the widest distance `carve_water` uses, or the banks
        // would be cut off at its border.
        const float grow = 3.4f * r.w + 4.0f;
        r.box_min -= glm::vec2(grow);
        r.box_max += glm::vec2(grow);
        rivers_.push_back(std::move(r));
    }
    // Targets come from `natural_height`, which already includes the water but not the flats, so
    // no entry depends on another.
    for (const auto& p : WorldData::POIS)
        flats_.push_back({p.pos, p.flat, p.blend, static_cast<float>(natural_height(p.pos.x, p.pos.y))});
    for (const auto& c : WorldData::CAMPS)
        flats_.push_back({c, 9.0f, 12.0f, static_cast<float>(natural_height(c.x, c.y))});
}

float Terrain::grid_height(int xi, int zi) const {
    xi = std::clamp(xi, 0, N);
    zi = std::clamp(zi, 0, N);
    // Rows run along x, one row per z. The clamp repeats the border for outside indices, but the
    // array must be filled.
    return heights[static_cast<std::size_t>(zi) * V + xi];
}

float Terrain::height_at(float x, float z) const {
    if (heights.empty()) return 0.0f;
    // Stopping just short of N keeps the cell index at N - 1 or less, so the neighbour at +1
    // exists.
    const double gx = clamp_grid((x + WorldData::HALF) / CELL, N - 0.001);
    const double gz = clamp_grid((z + WorldData::HALF) / CELL, N - 0.001);
    const int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
    const double fx = gx - ix, fz = gz - iz;
    const double h00 = grid_height(ix, iz), h10 = grid_height(ix + 1, iz);
    const double h01 = grid_height(ix, iz + 1), h11 = grid_height(ix + 1, iz + 1);
    return static_cast<float>(lerp(lerp(h00, h10, fx), lerp(h01, h11, fx), fz));
}

glm::vec3 Terrain::normal_at(float x, float z) const {
    const float dx = height_at(x + 2.0f, z) - height_at(x - 2.0f, z);
    const float dz = height_at(x, z + 2.0f) - height_at(x, z - 2.0f);
    // The y of 4 equals the distance between the two samples, so the vector has the right slope
    // before scaling. A rise of 4 m over those 4 m in x gives (-0.71, 0.71, 0).
    return glm::normalize(glm::vec3(-dx, 4.0f, -dz));
}

float Terrain::water_level_at(float x, float z) const {
    if (water_levels.empty()) return WorldData::SEA_LEVEL;
    // Takes the nearest vertex and does not interpolate, because blending a lake's level with the
    // NO_WATER marker would give a meaningless height.
    const int ix = static_cast<int>(std::round(clamp_grid((x + WorldData::HALF) / CELL, N)));
    const int iz = static_cast<int>(std::round(clamp_grid((z + WorldData::HALF) / CELL, N)));
    return std::max(WorldData::SEA_LEVEL, water_levels[static_cast<std::size_t>(iz) * V + ix]);
}

bool Terrain::is_water(float x, float z) const {
    // Puddles up to 15 cm deep count as land.
    return height_at(x, z) < water_level_at(x, z) - 0.15f;
}

}  // namespace zd::game

/*
 * Computes seeded simplex noise and sums it over octaves. The constructor shuffles a table from
 * the seed and at() only reads it, so a point's value does not depend on which points were asked
 * for before. All octaves share one table.
 */
#include "engine/core/noise.h"

#include <cmath>

#include "engine/core/rng.h"

namespace zd {
namespace {

// Twelve gradient directions: the edges' midpoints of a cube, projected to the plane.
constexpr double GRAD[12][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0},  {-1, 0},
                                {0, 1}, {0, -1}, {1, 1},  {-1, 1},  {1, -1}, {-1, -1}};

const double F2 = 0.5 * (std::sqrt(3.0) - 1.0);
const double G2 = (3.0 - std::sqrt(3.0)) / 6.0;

// The cast drops the fraction toward zero, so negatives may need a step down: -1.5 becomes -1,
// then -2, while -2.0 stays.
int fast_floor(double v) {
    const int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

}  // namespace

Simplex2::Simplex2(std::uint64_t seed) {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    Pcg32 rng(seed, 0x5eed);
    for (int i = 255; i > 0; --i) {
        const auto j = rng.below(static_cast<std::uint32_t>(i + 1));
        std::swap(p[i], p[j]);
    }
    // Stored twice so that lookups need no wrap: the largest index in at() is 255 + 1 + 255 = 511.
    for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

double Simplex2::at(double x, double y) const {
    // Lattice indices are ints: far beyond any world, or not a number, there is no noise.
    constexpr double LIMIT = 1e8;
    // Written as a negation so that a NaN, for which both comparisons are false, returns here as
    // well.
    if (!(std::abs(x) < LIMIT && std::abs(y) < LIMIT)) return 0.0;
    const double s = (x + y) * F2;
    const int i = fast_floor(x + s);
    const int j = fast_floor(y + s);
    const double t = (i + j) * G2;
    const double x0 = x - (i - t);
    const double y0 = y - (j - t);
    // Picks one of the cell's two triangles: offsets 0.5 and 0.2 step along x first, a tie along
    // y.
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = 1 - i1;
    const double x1 = x0 - i1 + G2;
    const double y1 = y0 - j1 + G2;
    const double x2 = x0 - 1.0 + 2.0 * G2;
    const double y2 = y0 - 1.0 + 2.0 * G2;
    const int ii = i & 255;
    const int jj = j & 255;
    const int g[3] = {perm_[ii + perm_[jj]] % 12, perm_[ii + i1 + perm_[jj + j1]] % 12,
                      perm_[ii + 1 + perm_[jj + 1]] % 12};
    const double px[3] = {x0, x1, x2};
    const double py[3] = {y0, y1, y2};
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        double a = 0.5 - px[k] * px[k] - py[k] * py[k];
        // Beyond the radius the corner must be dropped, as squaring would turn the negative
        // falloff positive.
        if (a <= 0.0) continue;
        a *= a;
        sum += a * a * (GRAD[g[k]][0] * px[k] + GRAD[g[k]][1] * py[k]);
    }
    return 70.0 * sum;
}

FractalNoise::FractalNoise(const NoiseSettings& s) : s_(s), base_(s.seed) {
    // With no octaves, at() would divide 0 by 0.
    if (s_.octaves < 1) s_.octaves = 1;
}

double FractalNoise::at(double x, double y) const {
    double freq = s_.frequency;
    double amp = 1.0;
    double sum = 0.0;
    double norm = 0.0;
    for (int o = 0; o < s_.octaves; ++o) {
        // Each octave is moved by a fixed offset so that the lattices of octaves do not line up.
        const double n = base_.at(x * freq + o * 19.19, y * freq - o * 7.31);
        // The ridged form turns n = 0 into 1, and 0.5 or -0.5 into 0.
        sum += amp * (s_.form == FractalForm::Ridged ? 1.0 - 2.0 * std::fabs(n) : n);
        norm += amp;
        freq *= 2.0;
        amp *= 0.5;
    }
    return sum / norm;
}

}  // namespace zd

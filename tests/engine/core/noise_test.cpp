/*
 * Samples fractal noise over grids and checks its range, smoothness, dependence on the seed and
 * exact bits. The bit checks fold 4096 samples into one number through sample_hash, so a change of
 * the last bit in one sample changes the result.
 */
#include "engine/core/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/rng.h"

namespace zd {
namespace {

// Copies the bytes, because a cast would convert the value and a read through another pointer type
// is undefined.
std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A hash of many samples: pinned, so any change in the arithmetic (or a compiler that fuses
// multiply-adds) shows up as a changed island.
std::uint64_t sample_hash(const FractalNoise& n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < 4096; ++i) {
        // A 64 by 64 grid: i = 65 is column 1 of row 1, x = -386.3 and z = -338.7.
        const double x = (i % 64) * 13.7 - 400.0, z = (i / 64) * 11.3 - 350.0;
        h = (h ^ bits(n.at(x, z))) * 0x100000001b3ull;
    }
    return h;
}

TEST(Noise, StaysInRangeAndIsSmooth) {
    for (FractalForm form : {FractalForm::Sum, FractalForm::Ridged}) {
        FractalNoise n({1337, 0.0045, form, 4});
        // Start at the wrong ends, so the first sample in range replaces both.
        double lo = 1, hi = -1;
        for (int i = 0; i < 20000; ++i) {
            const double x = (i % 200) * 7.9 - 800, z = (i / 200) * 16.1 - 800;
            const double v = n.at(x, z);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            EXPECT_LT(std::abs(n.at(x + 0.01, z) - v), 0.01);
        }
        EXPECT_GE(lo, -1.0);
        EXPECT_LE(hi, 1.0);
        // Rules out noise that stays in range but is nearly flat.
        EXPECT_LT(lo, -0.3);
        EXPECT_GT(hi, 0.3);
    }
}

TEST(Noise, SeedsDifferAndRepeat) {
    FractalNoise a({1337, 0.03, FractalForm::Sum, 2});
    FractalNoise b({1338, 0.03, FractalForm::Sum, 2});
    FractalNoise a2({1337, 0.03, FractalForm::Sum, 2});
    EXPECT_EQ(sample_hash(a), sample_hash(a2));
    EXPECT_NE(sample_hash(a), sample_hash(b));
}

TEST(Noise, SameBitsOnEveryMachine) {
    EXPECT_EQ(sample_hash(FractalNoise({1337, 0.0045, FractalForm::Sum, 4})), 12080703572997922779ull);
    EXPECT_EQ(sample_hash(FractalNoise({1339, 0.005, FractalForm::Ridged, 4})), 17961145302498588606ull);
}

TEST(Noise, OctavesAddDetail) {
    FractalNoise one({7, 0.01, FractalForm::Sum, 1});
    FractalNoise five({7, 0.01, FractalForm::Sum, 5});
    double diff = 0;
    for (int i = 0; i < 100; ++i) diff += std::abs(one.at(i * 3.1, 5.0) - five.at(i * 3.1, 5.0));
    // Over 100 samples this asks for a mean difference above 0.01.
    EXPECT_GT(diff, 1.0);
}

}  // namespace
}  // namespace zd

namespace zd {

TEST(Noise, PositionsFarOutOrNotNumbersGiveNoNoise) {
    const Simplex2 n(7);
    // NaN fails every ordered comparison, so a range check written only as "too far" would let it
    // through.
    for (double v : {1e11, -1e300, std::nan(""), static_cast<double>(INFINITY)})
        EXPECT_EQ(n.at(v, 3.0), 0.0) << v;
    EXPECT_NE(n.at(12.3, 45.6), 0.0);
}

}  // namespace zd

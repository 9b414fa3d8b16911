#pragma once
// Seeded two-dimensional simplex gradient noise, summed over octaves as fractal Brownian motion
// (lacunarity 2, gain 0.5) or in ridged form. Only IEEE additions, multiplications, floor and a
// correctly rounded square root are used (and the build forbids fused multiply-add), so every
// machine computes the same bits for the same seed and point.
#include <array>
#include <cstdint>

namespace zd {

// Plain simplex noise of one seed, about -1..1.
class Simplex2 {
public:
    explicit Simplex2(std::uint64_t seed = 0);
    double at(double x, double y) const;

private:
    std::array<std::uint8_t, 512> perm_{};
};

enum class FractalForm {
    Sum,     // fBm: octaves of noise added, each at twice the frequency and half the amplitude
    Ridged,  // each octave folded to 1 - 2|n| before adding: sharp crests along the zero lines
};

struct NoiseSettings {
    std::uint64_t seed = 0;
    double frequency = 0.01;  // multiplies the input coordinates (world metres)
    FractalForm form = FractalForm::Sum;
    int octaves = 3;
};

class FractalNoise {
public:
    FractalNoise() : FractalNoise(NoiseSettings{}) {}
    explicit FractalNoise(const NoiseSettings& s);
    // The octave sum divided by the summed amplitudes, so within -1..1.
    double at(double x, double y) const;
    const NoiseSettings& settings() const { return s_; }

private:
    NoiseSettings s_;
    Simplex2 base_;
};

}  // namespace zd

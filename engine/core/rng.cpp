/*
 * Draws step one 64-bit state in next_u32, so the number and order of earlier calls shape later
 * results.
 */
#include "engine/core/rng.h"

#include <cmath>

namespace zd {

void Pcg32::seed(std::uint64_t seed_value, std::uint64_t stream) {
    state_ = 0;
    // An odd increment lets the state visit all 2^64 values.
    inc_ = (stream << 1u) | 1u;
    next_u32();
    state_ += seed_value;
    next_u32();
}

std::uint32_t Pcg32::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask gives 32 - rot, but 0 when rot is 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t Pcg32::below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // This is 2^32 mod bound: for 10 it is 6, and rejecting draws 0 to 5 leaves a multiple of 10
    // values.
    const std::uint32_t threshold = (-bound) % bound;
    for (;;) {
        const std::uint32_t r = next_u32();
        if (r >= threshold) return r % bound;
    }
}

std::int64_t Pcg32::range_int(std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1u;
    if (span > 0xffffffffull) return lo + static_cast<std::int64_t>(next_u32());
    return lo + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(span)));
}

double Pcg32::normal(double sd) {
    const double u = 1.0 - randf();  // in (0, 1]: the logarithm stays finite
    // A separate statement fixes the order of the two draws.
    const double v = randf();
    return sd * std::sqrt(-2.0 * std::log(u)) * std::cos(6.28318530717958647692 * v);
}

}  // namespace zd

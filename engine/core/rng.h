#pragma once
// Seeded randomness that every peer and build draws alike: PCG32 (XSH RR) and 64-bit FNV-1a.
// Never std::*_distribution or std::hash, whose results differ between library versions.
#include <cstdint>
#include <string_view>

namespace zd {

inline constexpr std::uint64_t FNV1A64_BASIS = 0xcbf29ce484222325ull;

// 64-bit FNV-1a of the bytes of `text`; from `h`, the hash of the bytes before them.
constexpr std::uint64_t fnv1a64(std::string_view text, std::uint64_t h = FNV1A64_BASIS) {
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

class Pcg32 {
public:
    Pcg32() { seed(0); }
    explicit Pcg32(std::uint64_t seed_value, std::uint64_t stream = 54) { seed(seed_value, stream); }

    void seed(std::uint64_t seed_value, std::uint64_t stream = 54);
    std::uint32_t next_u32();
    // Uniform in [0, 1).
    double randf() { return next_u32() * (1.0 / 4294967296.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * randf(); }
    // Uniform whole number in [lo, hi], both ends included.
    std::int64_t range_int(std::int64_t lo, std::int64_t hi);
    // Uniform in [0, bound) without modulo bias; 0 for a bound of 0.
    std::uint32_t below(std::uint32_t bound);
    // Normally distributed around 0 with deviation `sd`, from two uniform draws (Box-Muller).
    double normal(double sd);

    // The whole state: two generators with equal state and increment draw alike from here on.
    std::uint64_t state() const { return state_; }
    std::uint64_t increment() const { return inc_; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace zd

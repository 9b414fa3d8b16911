#pragma once
// A running hash of simulated state, to tell whether two runs (peers, a replay and its
// recording, two worlds stepped side by side) are still alike: 64-bit FNV-1a over the bit
// patterns of the values, low byte first, so every machine gets the same hash. Zero is hashed
// as +0 and every NaN as one quiet NaN: arithmetic keeps neither a zero's sign nor a NaN's
// payload reliably, and neither changes what the game does.
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <string_view>

#include "engine/core/rng.h"

namespace zd {

class StateHash {
public:
    StateHash& add(float v) {
        if (v == 0.0f) v = 0.0f;
        if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
        return bits(std::bit_cast<std::uint32_t>(v));
    }
    StateHash& add(double v) {
        if (v == 0.0) v = 0.0;
        if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
        return bits(std::bit_cast<std::uint64_t>(v));
    }
    // Every whole number (and truth value) as 64 bits, so the width of a field does not count.
    template <std::integral T>
    StateHash& add(T v) {
        return bits(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    }
    StateHash& add(const glm::vec3& v) { return add(v.x).add(v.y).add(v.z); }
    // The length first, so ("ab", "c") and ("a", "bc") differ.
    StateHash& add(std::string_view text) {
        add(text.size());
        h_ = fnv1a64(text, h_);
        return *this;
    }
    // What decides a generator's next draws: its state and increment.
    StateHash& add(const Pcg32& g) { return add(g.state()).add(g.increment()); }

    std::uint64_t value() const { return h_; }

private:
    template <std::unsigned_integral U>
    StateHash& bits(U u) {
        char bytes[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xffu);
        h_ = fnv1a64(std::string_view(bytes, sizeof(U)), h_);
        return *this;
    }

    std::uint64_t h_ = FNV1A64_BASIS;
};

}  // namespace zd

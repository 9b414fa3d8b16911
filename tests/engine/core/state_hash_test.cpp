/*
 * Pins what StateHash feeds to its hash by comparing it with fnv1a64 over the same bytes written
 * out by hand. Numbers go in low byte first, whole numbers as 64 bits, and text after its length.
 * Equal states must give equal values, and the order of feeding counts.
 */
#include "engine/core/state_hash.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zd {
namespace {

// Feeds a fresh hash from left to right; the comma fold fixes that order.
std::uint64_t of(auto... values) {
    StateHash h;
    (h.add(values), ...);
    return h.value();
}

TEST(StateHash, NumbersAreHashedByTheirBitsLowByteFirst) {
    EXPECT_EQ(StateHash().value(), fnv1a64(""));
    // 1.0f is 0x3f800000. The length is given because the bytes start with zeros, where a plain
    // literal would end.
    EXPECT_EQ(of(1.0f), fnv1a64(std::string("\x00\x00\x80\x3f", 4)));
    EXPECT_EQ(of(-2.0), fnv1a64(std::string("\x00\x00\x00\x00\x00\x00\x00\xc0", 8)));
    EXPECT_EQ(of(std::int64_t{0x0102030405060708}), fnv1a64("\x08\x07\x06\x05\x04\x03\x02\x01"));
    EXPECT_EQ(of(std::string_view("ab")), fnv1a64(std::string("\x02\0\0\0\0\0\0\0ab", 10)));
}

TEST(StateHash, ZerosAndNansAreOneValueEach) {
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(of(-0.0f), of(0.0f));
    EXPECT_EQ(of(-0.0), of(0.0));
    EXPECT_EQ(of(-fnan), of(fnan));
    EXPECT_EQ(of(std::numeric_limits<float>::signaling_NaN()), of(fnan));
    EXPECT_EQ(of(std::bit_cast<float>(0x7fc01234u)), of(fnan)) << "a payload";
    EXPECT_EQ(of(-dnan), of(dnan));
    EXPECT_EQ(of(std::bit_cast<double>(0xfff8000000abcdefull)), of(dnan));
    EXPECT_NE(of(fnan), of(0.0f));
    EXPECT_NE(of(std::numeric_limits<float>::infinity()), of(-std::numeric_limits<float>::infinity()));
    EXPECT_NE(of(1.0f), of(std::nextafter(1.0f, 2.0f))) << "one bit tells";
}

TEST(StateHash, FeedsAndTheirOrder) {
    EXPECT_NE(of(1, 2), of(2, 1));
    EXPECT_EQ(of(std::int8_t{-1}), of(std::int64_t{-1})) << "whole numbers hash as 64 bits";
    EXPECT_EQ(of(true), of(1));
    EXPECT_EQ(of(std::uint64_t{~0ull}), of(std::int64_t{-1}));
    // Without the length in front both sides would feed abc.
    EXPECT_NE(of(std::string_view("ab"), std::string_view("c")),
              of(std::string_view("a"), std::string_view("bc")));
    // Same as three floats, with -0 counted as 0.
    EXPECT_EQ(of(glm::vec3(1.5f, -0.0f, 3.0f)), of(1.5f, 0.0f, 3.0f));
}

TEST(StateHash, AGeneratorHashesByWhatItDrawsNext) {
    Pcg32 a(42), b(42), other_stream(42, 7);
    EXPECT_EQ(of(a), of(b));
    EXPECT_NE(of(a), of(other_stream));
    // One draw moves b ahead, so the hashes differ until a draws as well.
    b.next_u32();
    EXPECT_NE(of(a), of(b));
    a.next_u32();
    EXPECT_EQ(of(a), of(b));
    Pcg32 c;
    c.seed(42);
    EXPECT_EQ(of(c), of(Pcg32(42)));
}

}  // namespace
}  // namespace zd

#pragma once
// UTF-8 where text enters the game (typed, pasted, read from a file, handed over by a script or
// the network): decoding yields only Unicode scalar values, so a stray or cut-off byte, an
// overlong form, a surrogate (U+D800 to U+DFFF) or a code point above U+10FFFF each become
// U+FFFD, one per byte. Text that has been through `utf8_repair` is valid UTF-8 and round-trips.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

std::vector<char32_t> utf8_decode(std::string_view text);
// Code points that are no scalar values are written as U+FFFD, so the result is always valid.
std::string utf8_encode(const std::vector<char32_t>& cps, std::size_t from = 0, std::size_t to = SIZE_MAX);
std::size_t utf8_length(std::string_view text);
bool utf8_valid(std::string_view text);
// The text itself when it is valid, else with each broken byte replaced by U+FFFD.
std::string utf8_repair(std::string_view text);
// The letters a to z in capitals; every other byte (and so every non-ASCII character) stays.
std::string ascii_upper(std::string text);

}  // namespace zd

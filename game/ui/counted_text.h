#pragma once
// Texts counted in characters (code points), never in bytes: a cut never splits a character,
// so nothing written to the profile or shown on a screen is broken UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace zd::game {

inline constexpr std::size_t PLAYER_NAME_MAX = 14;
inline constexpr std::string_view DEFAULT_PLAYER_NAME = "Player";

// The first `n` characters of the text (broken bytes repaired first).
std::string cut_text(std::string_view text, std::size_t n);
// Control characters and line or paragraph breaks, which no one-line text may hold.
bool is_control(char32_t c);
// The text on one line: broken bytes repaired, control characters and breaks removed.
std::string one_line(std::string_view text);
// The player name to store for what was typed: one line, without surrounding spaces, at most
// 14 characters; "Player" when nothing is left.
std::string player_name_of(std::string_view typed);

}  // namespace zd::game

/*
 * Decodes text to code points, filters or trims them, and encodes the result again.
 */
#include "game/ui/counted_text.h"

#include <vector>

#include "engine/core/utf8.h"

namespace zd::game {

std::string cut_text(std::string_view text, std::size_t n) {
    const std::vector<char32_t> cps = utf8_decode(text);
    // An `n` past the end gives the whole text.
    return utf8_encode(cps, 0, n < cps.size() ? n : cps.size());
}

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::string one_line(std::string_view text) {
    std::vector<char32_t> kept;
    for (char32_t c : utf8_decode(text))
        if (!is_control(c)) kept.push_back(c);
    return utf8_encode(kept);
}

std::string player_name_of(std::string_view typed) {
    std::vector<char32_t> cps = utf8_decode(one_line(typed));
    std::size_t a = 0, b = cps.size();
    while (a < b && cps[a] == U' ') ++a;
    while (b > a && cps[b - 1] == U' ') --b;
    // Cut after the leading spaces are gone, so they use up none of the 14. "ABCDEFGHIJKLM NO" is
    // cut behind its space, which the second trim then removes.
    if (b - a > PLAYER_NAME_MAX) b = a + PLAYER_NAME_MAX;
    while (b > a && cps[b - 1] == U' ') --b;
    if (a == b) return std::string(DEFAULT_PLAYER_NAME);
    return utf8_encode(cps, a, b);
}

}  // namespace zd::game

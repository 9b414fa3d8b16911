/*
 * Decodes, encodes, measures, checks and repairs UTF-8 around one decoder, decode_one(), which
 * reports a broken sequence as zero bytes. The loops that carry on after a broken sequence advance
 * by one byte, so they cannot stall and they agree on the number of characters. Encoding goes
 * through append(), which writes the same shortest forms that the decoder accepts.
 */
#include "engine/core/utf8.h"

#include <algorithm>

namespace zd {
namespace {

bool is_scalar(char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

// The code point that starts at s[i] and the bytes it takes; 0 bytes when it is broken.
std::pair<char32_t, std::size_t> decode_one(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {c, 1};
    std::size_t extra = 0;
    // `min` is the smallest code point that needs this length. The bytes C0 AF give 0x2F, below
    // 0x80, and are refused as overlong.
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        // A continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
        return {0, 0};
    }
    if (i + extra >= s.size()) return {0, 0};  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return {0, 0};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || !is_scalar(cp)) return {0, 0};
    return {cp, extra + 1};
}

void append(std::string& out, char32_t c) {
    // Replacing first keeps surrogates and values above U+10FFFF out of the branches below, which
    // would encode them as invalid bytes.
    if (!is_scalar(c)) c = REPLACEMENT_CHARACTER;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::vector<char32_t> utf8_decode(std::string_view s) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is enough for the whole result.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto [cp, n] = decode_one(s, i);
        out.push_back(n ? cp : REPLACEMENT_CHARACTER);
        // E2 82 41 gives U+FFFD, U+FFFD and 'A': the broken lead byte is skipped alone, and the
        // 'A' that cut it short is still read.
        i += n ? n : 1;
    }
    return out;
}

std::string utf8_encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
    std::string out;
    // The default SIZE_MAX becomes the end of the list; a `from` at or past `to` gives an empty
    // string.
    to = std::min(to, cps.size());
    for (std::size_t i = from; i < to; ++i) append(out, cps[i]);
    return out;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        const std::size_t len = decode_one(text, i).second;
        i += len ? len : 1;
    }
    return n;
}

bool utf8_valid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = decode_one(text, i).second;
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string utf8_repair(std::string_view text) {
    if (utf8_valid(text)) return std::string(text);
    std::string out;
    // U+FFFD takes three bytes in place of one, so each broken byte adds two; the string grows by
    // itself once the spare room is used up.
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = decode_one(text, i).second;
        if (len) out.append(text.substr(i, len));
        else append(out, REPLACEMENT_CHARACTER);
        i += len ? len : 1;
    }
    return out;
}

std::string ascii_upper(std::string text) {
    // Bytes of multi-byte characters are 0x80 or above, outside a to z whether char is signed or
    // not.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace zd

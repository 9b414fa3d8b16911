/*
 * Rasterises glyphs on demand into one coverage atlas, and measures and breaks text with those
 * same glyphs. glyph() and metrics() cache by pixel size; a miss first has set_size() switch the
 * shared face, since it holds one size at a time. width(), fit() and wrap() all go through
 * glyph(), so merely measuring text can fill the atlas and raise its version. Without a face,
 * fixed proportions of the size keep layout working.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace zd::ui {
namespace {

constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FT_Face face_of(void* f) {
    return static_cast<FT_Face>(f);
}

}  // namespace

Font& Font::default_font() {
    static Font font(DEFAULT_FONT);
    return font;
}

Font::Font(const std::string& path) : atlas_(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0) {
    // white_uv() points at the corner these four pixels share, so even filtered sampling reads
    // full coverage. The packing pen starts its rows at x = 4 and never overwrites them.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) atlas_[static_cast<std::size_t>(y) * ATLAS_SIZE + x] = 255;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log_line("FreeType did not start; interface text is drawn as boxes.");
        return;
    }
    // Stored before the face is opened, so the destructor releases the library even when the font
    // file fails.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        logf("Font {} could not be read; interface text is drawn as boxes.", path);
        return;
    }
    face_ = face;
}

Font::~Font() {
    if (face_) FT_Done_Face(face_of(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::set_size(int size) {
    if (!face_ || size == current_size_) return;
    FT_Set_Pixel_Sizes(face_of(face_), 0, static_cast<FT_UInt>(size));
    current_size_ = size;
}

FontMetrics Font::metrics(int size) {
    size = std::max(size, 1);
    if (auto it = metrics_.find(size); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (face_) {
        set_size(size);
        const FT_Size_Metrics& sm = face_of(face_)->size->metrics;
        // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: -320
        // becomes a descent of 5.
        m.ascent = static_cast<float>(sm.ascender) / 64.0f;
        m.descent = -static_cast<float>(sm.descender) / 64.0f;
        m.line_height = static_cast<float>(sm.height) / 64.0f;
    } else {
        m.ascent = size * 0.8f;
        m.descent = size * 0.2f;
        m.line_height = size * 1.17f;
    }
    metrics_[size] = m;
    return m;
}

const Glyph& Font::glyph(char32_t cp, int size) {
    size = std::max(size, 1);
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | cp;
    auto it = glyphs_.find(key);
    // Boxes are cached too, so a glyph refused by a full atlas stays a box. Entries are never
    // erased and unordered_map keeps references valid across rehashing, so the returned reference
    // lasts as long as the font.
    if (it == glyphs_.end()) it = glyphs_.emplace(key, render(cp, size)).first;
    return it->second;
}

Glyph Font::render(char32_t cp, int size) {
    Glyph g;
    // Overwrites the size, bearing and advance filled in so far. Size 20 gives an 11x14 box
    // standing on the baseline and an advance of 13.
    const auto box = [&] {
        g.missing = true;
        g.size = {std::round(size * 0.55f), std::round(size * 0.7f)};
        g.bearing = {std::round(size * 0.05f), -g.size.y};
        g.advance = std::round(size * 0.65f);
        return g;
    };
    if (!face_) return box();
    FT_Face face = face_of(face_);
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 && cp != ' ') return box();
    set_size(size);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return box();
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearing = {static_cast<float>(slot->bitmap_left), -static_cast<float>(slot->bitmap_top)};
    g.size = {static_cast<float>(bm.width), static_cast<float>(bm.rows)};
    // A blank such as the space keeps its advance but takes no atlas room.
    if (bm.width == 0 || bm.rows == 0) return g;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Rows keep a one-pixel gap. With the pen at 2040, a glyph 10 wide needs 2051 > 2048, so a new
    // row starts below the tallest glyph of this one.
    if (pen_x_ + w + 1 > ATLAS_SIZE) {
        pen_x_ = 4;
        pen_y_ += row_h_ + 1;
        row_h_ = 0;
    }
    if (pen_y_ + h + 1 > ATLAS_SIZE) {
        if (!atlas_full_warned_) log_line("The glyph atlas is full; further glyphs are drawn as boxes.");
        atlas_full_warned_ = true;
        return box();
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, w,
                    &atlas_[static_cast<std::size_t>(pen_y_ + y) * ATLAS_SIZE + pen_x_]);
    g.uv0 = {static_cast<float>(pen_x_) / ATLAS_SIZE, static_cast<float>(pen_y_) / ATLAS_SIZE};
    g.uv1 = {static_cast<float>(pen_x_ + w) / ATLAS_SIZE, static_cast<float>(pen_y_ + h) / ATLAS_SIZE};
    pen_x_ += w + 1;
    row_h_ = std::max(row_h_, h);
    ++atlas_version_;
    return g;
}

float Font::width(std::string_view text, int size) {
    float w = 0.0f, best = 0.0f;
    for (char32_t c : utf8_decode(text)) {
        if (c == '\n') {
            best = std::max(best, w);
            w = 0.0f;
            continue;
        }
        w += glyph(c, size).advance;
    }
    return std::max(best, w);
}

std::size_t Font::fit(const std::vector<char32_t>& cps, int size, float max_width) {
    float w = 0.0f;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        w += glyph(cps[i], size).advance;
        if (w > max_width + 0.01f) return i;
    }
    return cps.size();
}

std::vector<std::string> Font::wrap(std::string_view text, int size, float max_width) {
    std::vector<std::string> lines;
    const std::vector<char32_t> cps = utf8_decode(text);
    std::size_t start = 0;
    // The <= gives empty text, and text ending in a newline, a final empty line.
    while (start <= cps.size()) {
        std::size_t nl = start;
        while (nl < cps.size() && cps[nl] != '\n') ++nl;
        // One paragraph [start, nl): greedy breaks at spaces.
        std::size_t line = start;
        while (true) {
            float w = 0.0f;
            std::size_t i = line, last_space = SIZE_MAX;
            while (i < nl) {
                const float adv = glyph(cps[i], size).advance;
                // i > line puts at least one code point on each line, so a width too small for any
                // glyph still makes progress.
                if (w + adv > max_width && i > line) break;
                if (cps[i] == ' ') last_space = i;
                w += adv;
                ++i;
            }
            if (i >= nl) {
                lines.push_back(utf8_encode(cps, line, nl));
                break;
            }
            // With 10-pixel glyphs and a width of 35, "ab cd" overflows at 'c' and is cut at the
            // space into "ab" and "cd". A space at the line's very start does not count: cutting
            // there would give an empty line.
            std::size_t cut = cps[i] == ' '                                   ? i
                              : (last_space != SIZE_MAX && last_space > line) ? last_space
                                                                              : i;
            lines.push_back(utf8_encode(cps, line, cut));
            line = cut;
            while (line < nl && cps[line] == ' ') ++line;
            if (line >= nl) break;
        }
        if (nl >= cps.size()) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace zd::ui

/*
 * Rasterises glyphs on first request, packs them in rows into one texture and caches their metrics
 * and texture coordinates by code point, size and outline. When place() finds no room, glyph()
 * empties the atlas through clear() and raises a flag; the caller reads it with take_reset() and
 * must rebuild whatever used older coordinates. The one FreeType face is shared by all sizes, so
 * the pixel size is set again before each use.
 */
#include "engine/render/gl/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/gl/gl_targets.h"

namespace zd {
namespace {
constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Empty pixels kept after each glyph, so linear filtering at its edge does not pick up a
// neighbour.
constexpr int PAD = 1;
}  // namespace

std::vector<std::uint32_t> utf8_codepoints(const std::string& text) {
    const std::vector<char32_t> cps = utf8_decode(text);
    return {cps.begin(), cps.end()};
}

// A failed step returns early with face_ still null, which makes ok() false; the destructor copes
// with a half-built object.
GlyphAtlas::GlyphAtlas() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log_line("Labels: FreeType did not start; 3D text is not drawn");
        return;
    }
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, FONT_PATH, 0, &face) != 0) {
        logf("Labels: cannot load the font {}; 3D text is not drawn", FONT_PATH);
        return;
    }
    face_ = face;
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(lib, &stroker);
    stroker_ = stroker;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    set_texture_sampling(GL_LINEAR);
    clear();
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    // The stroker and face go before the library, since FT_Done_FreeType also destroys the faces
    // it still owns.
    if (stroker_) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Invalidates every reference glyph() has returned. The texture is refilled with zeros so that the
// padding between new glyphs is blank.
void GlyphAtlas::clear() {
    const std::vector<std::uint8_t> zero(static_cast<std::size_t>(size_px_) * size_px_, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_px_, size_px_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glyphs_.clear();
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
}

bool GlyphAtlas::take_reset() {
    const bool r = reset_;
    reset_ = false;
    return r;
}

// Fills a shelf from left to right, then opens another below its tallest glyph. At x = 1000 a
// glyph 30 wide needs 1031 of 1024 pixels, so it moves down. x and y are written only on success.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + PAD > size_px_ || h + PAD > size_px_) return false;
    if (shelf_x_ + w + PAD > size_px_) {
        shelf_y_ += shelf_h_ + PAD;
        shelf_x_ = 0;
        shelf_h_ = 0;
    }
    if (shelf_y_ + h + PAD > size_px_) return false;
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += w + PAD;
    shelf_h_ = std::max(shelf_h_, h);
    return true;
}

float GlyphAtlas::line_height(int size) {
    if (!face_) return static_cast<float>(size);
    auto* face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    // FreeType metrics count 64 units to the pixel: 2432 means 38 pixels.
    return static_cast<float>(face->size->metrics.height) / 64.0f;
}

// The returned reference holds only until the atlas is next emptied, which a later call may do.
// Failures return a shared blank glyph with no size or advance.
const GlyphAtlas::Glyph& GlyphAtlas::glyph(std::uint32_t cp, int size, int outline) {
    static const Glyph none;
    const auto key = std::make_tuple(cp, size, outline);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    if (!face_) return none;
    auto* face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::clamp(size, 1, 256)));
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0 && FT_Load_Char(face, '?', FT_LOAD_DEFAULT) != 0) return none;
    FT_Glyph g = nullptr;
    if (FT_Get_Glyph(face->glyph, &g) != 0) return none;
    if (outline > 0) {
        // The radius is also in 1/64 pixel, so an outline of 4 passes 256. The outside border
        // renders as a solid, enlarged letter, and the fill is drawn over it.
        FT_Stroker_Set(static_cast<FT_Stroker>(stroker_), outline * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&g, static_cast<FT_Stroker>(stroker_), 0, 1);
    }
    FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1);
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    Glyph out;
    out.width = static_cast<int>(bg->bitmap.width);
    out.height = static_cast<int>(bg->bitmap.rows);
    out.left = bg->left;
    out.top = bg->top;
    out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // A space has no bitmap and takes no room, but is still cached for its advance.
    if (out.width > 0 && out.height > 0) {
        int x = 0, y = 0;
        if (!place(out.width, out.height, x, y)) {
            clear();
            reset_ = true;
            // On an emptied atlas this fails only for a glyph too large for the whole texture.
            if (!place(out.width, out.height, x, y)) {
                FT_Done_Glyph(g);
                return none;
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Bitmap rows may be padded, so the row length is the pitch, not the width; it is set back
        // to 0 for later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, bg->bitmap.pitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, out.width, out.height, GL_RED, GL_UNSIGNED_BYTE, bg->bitmap.buffer);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const float s = 1.0f / static_cast<float>(size_px_);
        out.u0 = x * s;
        out.v0 = y * s;
        out.u1 = (x + out.width) * s;
        out.v1 = (y + out.height) * s;
    }
    FT_Done_Glyph(g);
    // Inserted after any clear(), which would otherwise drop the new entry.
    return glyphs_.emplace(key, out).first->second;
}

}  // namespace zd

#pragma once
// Glyphs of DejaVu Sans rendered by FreeType into one single-channel GL texture, each glyph at
// the pixel size it is drawn at, with its outline (a stroked copy) beside it when asked.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace zd {

class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the texture
        int width = 0, height = 0;             // bitmap pixels
        int left = 0, top = 0;                 // bitmap offset from the pen (top is up)
        float advance = 0;                     // pixels
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool ok() const { return face_ != nullptr; }
    // The glyph of `codepoint` at `size` pixels, stroked by `outline` pixels when > 0.
    const Glyph& glyph(std::uint32_t codepoint, int size, int outline);
    // Line height at `size` pixels.
    float line_height(int size);
    GLuint texture() const { return texture_; }
    // Set when glyphs were evicted (the atlas was full and started over) since the last call.
    bool take_reset();

private:
    bool place(int w, int h, int& x, int& y);
    void clear();

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    void* stroker_ = nullptr;  // FT_Stroker
    GLuint texture_ = 0;
    int size_px_ = 1024;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
    bool reset_ = false;
    std::map<std::tuple<std::uint32_t, int, int>, Glyph> glyphs_;
};

// Splits UTF-8 text into code points; broken bytes become U+FFFD.
std::vector<std::uint32_t> utf8_codepoints(const std::string& text);

}  // namespace zd

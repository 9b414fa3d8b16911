#pragma once
// The interface font: DejaVu Sans through FreeType, rasterised on demand at whole pixel sizes
// into one 8-bit coverage atlas. Measuring works without a GL context; the renderer uploads the
// atlas whenever it has grown.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/utf8.h"

namespace zd::ui {

struct Glyph {
    glm::vec2 uv0{0.0f}, uv1{0.0f};  // atlas coordinates, 0..1
    glm::vec2 size{0.0f};            // bitmap size in pixels
    glm::vec2 bearing{0.0f};         // from the pen on the baseline to the bitmap's top left
    float advance = 0.0f;
    bool missing = false;  // the font has no such glyph: drawn as a box
};

struct FontMetrics {
    float ascent = 0.0f;   // above the baseline
    float descent = 0.0f;  // below the baseline (positive)
    float line_height = 0.0f;
};

class Font {
public:
    static constexpr int ATLAS_SIZE = 2048;

    // The interface's default font, loaded on first use.
    static Font& default_font();

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return face_ != nullptr; }
    const Glyph& glyph(char32_t cp, int size);
    FontMetrics metrics(int size);
    float width(std::string_view text, int size);
    // How many code points of `cps` fit in `max_width` pixels.
    std::size_t fit(const std::vector<char32_t>& cps, int size, float max_width);
    // Breaks `text` into lines no wider than `max_width` at spaces (a word longer than the
    // width is cut); explicit newlines always break.
    std::vector<std::string> wrap(std::string_view text, int size, float max_width);

    // The coverage atlas, ATLAS_SIZE squared, one byte per pixel. Its top-left 2x2 pixels are
    // fully covered, so solid shapes sample it too.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    std::uint64_t atlas_version() const { return atlas_version_; }
    glm::vec2 white_uv() const { return {1.0f / ATLAS_SIZE, 1.0f / ATLAS_SIZE}; }

private:
    void set_size(int size);
    Glyph render(char32_t cp, int size);

    void* library_ = nullptr;
    void* face_ = nullptr;
    int current_size_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, FontMetrics> metrics_;
    std::vector<std::uint8_t> atlas_;
    std::uint64_t atlas_version_ = 1;
    int pen_x_ = 4, pen_y_ = 0, row_h_ = 0;
    bool atlas_full_warned_ = false;
};

}  // namespace zd::ui

#pragma once
// An 8-bit RGBA image, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace zd {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Writes `img` as a PNG file. False (and no file left behind) when it cannot.
bool write_png(const std::string& path, const Image& img);
// Reads a PNG file as RGBA; an empty image when it cannot.
Image read_png(const std::string& path);

}  // namespace zd

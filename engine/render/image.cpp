/*
 * Writes and reads RGBA images with libpng. Writing goes row by row through the classic interface,
 * while reading uses the simplified one and converts any PNG to 8-bit RGBA. Failures show only in
 * the return value.
 */
#include "engine/render/image.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace zd {
namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
};
}  // namespace

// Needs width * height * 4 bytes in img.rgba, as each row is read straight from it.
bool write_png(const std::string& path, const Image& img) {
    if (img.empty()) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::remove(path.c_str());
        return false;
    }
    // libpng reports errors in the calls below by jumping back here with a non-zero result. The
    // file is closed before the partial output is removed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.reset();
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, const_cast<png_bytep>(img.pixel(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Released from its owner so it is closed once, by hand: buffered data may fail to reach a
    // full disk only at the flush or close.
    std::FILE* f = file.release();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

Image read_png(const std::string& path) {
    Image out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Must be set before PNG_IMAGE_SIZE, which depends on it: 10 x 5 pixels need 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(buf);
    return out;
}

}  // namespace zd

#pragma once
// An image that interface elements draw. Its pixels may be replaced at any time (a portrait
// filled in once rendered): everything drawing the texture shows the new pixels next frame.
#include <cstdint>
#include <memory>

#include "engine/render/image.h"

namespace zd::ui {

class Texture {
public:
    Texture() = default;
    explicit Texture(Image image) : image_(std::move(image)) {}

    const Image& image() const { return image_; }
    void set_image(Image image) {
        image_ = std::move(image);
        ++version_;
    }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    // Grows with every change of the pixels.
    std::uint64_t version() const { return version_; }

private:
    Image image_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace zd::ui

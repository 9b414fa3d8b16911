#pragma once
// An image that interface elements draw. Its pixels may be replaced at any time (a portrait
// filled in once rendered): everything drawing the texture shows the new pixels next frame.
// Instead of pixels it can name a picture the renderer keeps on the graphics card (a live 3D
// preview), which is drawn as it stands, without any upload; whoever draws into that picture
// names it again each time, so the interface knows to show it anew.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/render/image.h"

namespace zd::ui {

class Texture {
public:
    Texture() = default;
    explicit Texture(Image image) : image_(std::move(image)) {}
    Texture(const Texture& other) : image_(other.image_), version_(other.version_), gpu_picture_(other.gpu_picture_),
                                    gpu_width_(other.gpu_width_), gpu_height_(other.gpu_height_),
                                    opaque_(other.opaque_) {}
    Texture& operator=(const Texture& other) {
        image_ = other.image_;
        gpu_picture_ = other.gpu_picture_;
        gpu_width_ = other.gpu_width_;
        gpu_height_ = other.gpu_height_;
        opaque_ = other.opaque_;
        ++version_;
        return *this;
    }

    const Image& image() const { return image_; }
    void set_image(Image image) {
        image_ = std::move(image);
        gpu_picture_ = 0;
        opaque_ = false;
        ++version_;
    }
    // A texture name from `Renderer::render_to_picture` (rows bottom first), 0 for none: set
    // after every time the picture is drawn to. `opaque`: the picture covers every pixel (a scene
    // with a background), so it is laid over what is beneath without blending, unless it is
    // drawn faded.
    void set_gpu_picture(unsigned name, int width, int height, bool opaque = false) {
        image_ = {};
        gpu_picture_ = name;
        gpu_width_ = width;
        gpu_height_ = height;
        opaque_ = opaque;
        ++version_;
    }
    unsigned gpu_picture() const { return gpu_picture_; }
    bool opaque() const { return gpu_picture_ != 0 && opaque_; }
    bool empty() const { return gpu_picture_ == 0 && image_.empty(); }
    int width() const { return gpu_picture_ ? gpu_width_ : image_.width; }
    int height() const { return gpu_picture_ ? gpu_height_ : image_.height; }
    // Grows with every change of the pixels.
    std::uint64_t version() const { return version_; }
    // Names this texture among all made while the program runs (an address may be reused).
    std::uint64_t id() const { return id_; }

private:
    Image image_;
    static std::uint64_t next_id() {
        static std::atomic<std::uint64_t> count{0};
        return ++count;
    }
    std::uint64_t id_ = next_id();
    std::uint64_t version_ = 1;
    unsigned gpu_picture_ = 0;
    int gpu_width_ = 0, gpu_height_ = 0;
    bool opaque_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace zd::ui

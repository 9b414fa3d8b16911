#pragma once
// The OpenGL 3.3 back end: draws a RenderList. Needs a current GL context for its whole life.
#include <memory>
#include <unordered_map>

#include "engine/render/image.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"

namespace zd {

struct RenderSettings;
struct RenderStats;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the window's framebuffer (0), which is width x height pixels; `time` (seconds)
    // animates shader materials.
    RenderStats draw_frame(const RenderList& list, const RenderSettings& s, int width, int height, double time);
    // Draws into an off-screen target and reads it back (alpha kept).
    Image draw_image(const RenderList& list, const RenderSettings& s, int width, int height, double time);
    // Draws into a texture of its own that stays on the card (its rows bottom first) and gives its
    // name. Each `owner` has one such texture, freed soon after the owner is gone. `Finish` needs
    // no list; it does nothing unless a `Scene` of the same size came before.
    unsigned draw_picture(const RenderList& list, const RenderSettings& s, int width, int height, double time,
                          const std::shared_ptr<const void>& owner, PictureStep step = PictureStep::Whole);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zd

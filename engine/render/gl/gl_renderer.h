#pragma once
// The OpenGL 3.3 back end: draws a RenderList. Needs a current GL context for its whole life.
#include <memory>

#include "engine/render/image.h"
#include "engine/render/render_list.h"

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zd

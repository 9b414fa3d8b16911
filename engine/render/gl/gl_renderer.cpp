#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include "engine/render/renderer.h"

namespace zd {

struct GlRenderer::Impl {};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

RenderStats GlRenderer::draw_frame(const RenderList& list, const RenderSettings&, int width, int height) {
    const Color bg = list.has_environment ? list.environment.sky_horizon : Color{0, 0, 0, 1};
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return {};
}

Image GlRenderer::draw_image(const RenderList&, const RenderSettings&, int, int) { return {}; }

}  // namespace zd

#pragma once
// The off-screen framebuffers of a frame: the floating-point scene target (multisampled when
// asked, then resolved into a texture), the glow chain, the sun's shadow map and the 8-bit
// target of one-off images.
#include <epoxy/gl.h>

namespace zd {

// Sampling of the bound 2D texture: `min_filter` when shrunk, linear when enlarged, edges clamped.
void set_texture_sampling(GLint min_filter);

struct GlTexTarget {
    GLuint fbo = 0, tex = 0, depth = 0;  // depth is a renderbuffer (0 when none)
    int width = 0, height = 0;
    void release();
    // (Re)makes the target at this size and format; keeps it when nothing changed.
    void ensure(int w, int h, GLenum format, bool with_depth, GLenum depth_format = GL_DEPTH_COMPONENT24);
};

// Where a depth buffer of this format attaches (with its stencil, when it has one).
GLenum depth_attachment(GLenum depth_format);

class GlTargets {
public:
    static constexpr int GLOW_LEVELS = 5;
    static constexpr int SHADOW_SIZE = 1024;   // one cascade's tile, square
    static constexpr int MAX_CASCADES = 3;

    ~GlTargets();

    // The scene target at w x h with `samples` (0 = none).
    void ensure_scene(int w, int h, int samples);
    // The framebuffer to draw the scene into and the texture that holds it once resolved.
    GLuint scene_fbo() const { return samples_ > 0 ? ms_fbo_ : resolved.fbo; }
    // Depth format of the scene target (a float one with reversed depth), with a stencil for
    // the surfaces that cover a pixel once.
    GLenum depth_format = GL_DEPTH24_STENCIL8;
    // Copies the multisampled image into `resolved` (nothing without multisampling).
    void resolve();
    void ensure_glow();
    // The sun's shadow map: `cascades` tiles side by side.
    void ensure_shadow(int cascades);

    GlTexTarget resolved;
    GlTexTarget glow[GLOW_LEVELS];
    GlTexTarget glow_tent[GLOW_LEVELS];  // each level but the first, blurred (same size)
    GlTexTarget image;  // RGBA8, for render_to_image
    GLuint shadow_fbo = 0, shadow_tex = 0;
    int shadow_tiles = 0;

private:
    int samples_ = 0;
    GLuint ms_fbo_ = 0, ms_color_ = 0, ms_depth_ = 0;
    int ms_w_ = 0, ms_h_ = 0, ms_samples_ = 0;
    GLenum depth_format_used_ = 0;
};

}  // namespace zd

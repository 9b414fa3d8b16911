/*
 * Makes the framebuffers a frame draws through and keeps them between frames, building them again
 * when their size or layout changes. ensure_scene comes first: it sets the size that resolve and
 * ensure_glow take from the resolved target. Building a target leaves it bound, so callers must
 * bind what they draw into afterwards. All of it, the destructor included, needs the GL context to
 * be current.
 */
#include "engine/render/gl/gl_targets.h"

#include <algorithm>

#include "engine/core/log.h"

namespace zd {

// GL's default shrinking filter expects mipmaps, and a texture without them would be incomplete.
// Clamping keeps blur taps at an edge from reading the opposite side.
void set_texture_sampling(GLint min_filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLenum depth_attachment(GLenum depth_format) {
    return depth_format == GL_DEPTH24_STENCIL8 || depth_format == GL_DEPTH32F_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                                         : GL_DEPTH_ATTACHMENT;
}

// Zeroing the names makes a second call harmless and forces the next ensure to build.
void GlTexTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = tex = depth = 0;
    width = height = 0;
}

void GlTexTarget::ensure(int w, int h, GLenum format, bool with_depth, GLenum depth_format) {
    if (fbo && w == width && h == height && (depth != 0) == with_depth) return;
    release();
    width = w;
    height = h;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const GLenum type = format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT;
    // No pixels are passed, so the contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, type, nullptr);
    set_texture_sampling(GL_LINEAR);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (with_depth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depth_format, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth_attachment(depth_format), GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logf("Renderer: a {}x{} target is incomplete", w, h);
}

// GlTexTarget has no destructor, so each one must be released by hand here. glow_tent[0] is never
// built, and releasing it does nothing.
GlTargets::~GlTargets() {
    resolved.release();
    image.release();
    for (auto& g : glow) g.release();
    for (auto& g : glow_tent) g.release();
    if (ms_fbo_) glDeleteFramebuffers(1, &ms_fbo_);
    if (ms_color_) glDeleteRenderbuffers(1, &ms_color_);
    if (ms_depth_) glDeleteRenderbuffers(1, &ms_depth_);
    if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
    if (shadow_tex) glDeleteTextures(1, &shadow_tex);
}

// Without multisampling the scene is drawn straight into `resolved`, which then needs its own
// depth buffer; with it, depth belongs to the multisampled framebuffer.
void GlTargets::ensure_scene(int w, int h, int samples) {
    samples_ = samples;
    // ensure compares the size and whether there is depth, not the format, so a new depth format
    // has to drop the target first.
    if (depth_format != depth_format_used_) resolved.release();
    depth_format_used_ = depth_format;
    resolved.ensure(w, h, GL_RGBA16F, samples == 0, depth_format);
    if (samples == 0) return;
    if (ms_fbo_ && ms_w_ == w && ms_h_ == h && ms_samples_ == samples) return;
    if (!ms_fbo_) {
        glGenFramebuffers(1, &ms_fbo_);
        glGenRenderbuffers(1, &ms_color_);
        glGenRenderbuffers(1, &ms_depth_);
    }
    ms_w_ = w;
    ms_h_ = h;
    ms_samples_ = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, ms_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA16F, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, ms_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depth_format, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth_attachment(depth_format), GL_RENDERBUFFER, ms_depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logf("Renderer: {} samples are not available; drawing without multisampling", samples);
        // With samples_ at 0, scene_fbo hands out `resolved` and resolve does nothing, so
        // `resolved` must now get a depth buffer.
        samples_ = 0;
        resolved.ensure(w, h, GL_RGBA16F, true, depth_format);
        ms_w_ = 0;
    }
}

// A multisampled blit cannot scale; ensure_scene gives both sides the same size. Depth is not
// copied.
void GlTargets::resolve() {
    if (samples_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
    glBlitFramebuffer(0, 0, resolved.width, resolved.height, 0, 0, resolved.width, resolved.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Each level halves the one before, rounding down but never below 1: 1280 x 720 gives 640 x 360,
// 320 x 180, 160 x 90, 80 x 45 and 40 x 22.
void GlTargets::ensure_glow() {
    int w = resolved.width, h = resolved.height;
    for (int i = 0; i < GLOW_LEVELS; ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glow[i].ensure(w, h, GL_RGBA16F, false);
        if (i > 0) glow_tent[i].ensure(w, h, GL_RGBA16F, false);
    }
}

void GlTargets::ensure_shadow(int cascades) {
    if (shadow_fbo && shadow_tiles == cascades) return;
    if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
    if (shadow_tex) glDeleteTextures(1, &shadow_tex);
    shadow_tiles = cascades;
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    // Three cascades give 3072 x 1024. sun_shadow takes the height as the side of one tile, so the
    // tiles must stay in a single row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE * cascades, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    set_texture_sampling(GL_LINEAR);
    // The sampler2DShadow in the surface shader needs compare mode; a read gives 1 (lit) where the
    // reference depth is at most the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    // There is no colour attachment, so colour drawing and reading are turned off; the framebuffer
    // keeps this setting.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

}  // namespace zd

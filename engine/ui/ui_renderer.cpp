#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/gl/gl_program.h"
#include "engine/ui/gui.h"

namespace zd::ui {
namespace {

const char* VS = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Colour times one texture read and nothing else: Mesa's software renderer fills such a shader
// on its fast 8-bit path, several times quicker than any shader with a branch, a discard or a
// second texture. The canvas cuts shapes to their clip and keeps images in batches of their own,
// and the glyph atlas reads as white with the coverage in alpha, so every batch fits it.
const char* FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

struct GlTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
};

}  // namespace

struct UiRenderer::Gl {
    GlProgram program;
    GLuint vao = 0, vbo = 0, ibo = 0, atlas = 0, blank = 0;
    std::uint64_t atlas_version = 0;
    std::unordered_map<const Texture*, GlTexture> textures;

    ~Gl() {
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        if (atlas) glDeleteTextures(1, &atlas);
        if (blank) glDeleteTextures(1, &blank);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    void init() {
        std::string error;
        if (!program.build(VS, FS, error)) logf("The interface's shader did not build: {}", error);
        program.use();
        glUniform1i(program.loc("u_texture"), 0);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);  // kept by the vertex array
        const auto attr = [](GLuint i, int n, std::size_t off) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(off));
        };
        attr(0, 2, offsetof(UiVertex, pos));
        attr(1, 2, offsetof(UiVertex, uv));
        attr(2, 4, offsetof(UiVertex, color));
        glBindVertexArray(0);
        // Glyphs are drawn at their rasterised size on whole pixels: texel for pixel.
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint coverage_as_alpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage_as_alpha);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &blank);
        glBindTexture(GL_TEXTURE_2D, blank);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void upload_atlas(const Font& font) {
        if (font.atlas_version() == atlas_version) return;
        atlas_version = font.atlas_version();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::ATLAS_SIZE, Font::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
    }

    GLuint texture_of(const TexturePtr& tex) {
        if (tex && tex->gpu_picture()) return tex->gpu_picture();
        if (!tex || tex->image().empty()) return blank;
        GlTexture& t = textures[tex.get()];
        if (t.source.expired() || t.source.lock() != tex) {
            if (t.id) glDeleteTextures(1, &t.id);
            t = {};
            t.source = tex;
        }
        if (!t.id) {
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (t.version != tex->version()) {
            t.version = tex->version();
            const Image& img = tex->image();
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.rgba.data());
        }
        return t.id;
    }

    // GL textures of images nobody holds any more.
    void release_unused() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

UiRenderer::UiRenderer() : Node("UiRenderer") {
    set_process(false);
    set_physics_process(false);
    set_process_mode(ProcessMode::Always);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::enter_tree() {
    App* app = App::current();
    if (registered_ || !app || app->headless()) return;
    registered_ = true;
    app->add_draw_pass(this, DRAW_ORDER, [this](const Viewport& vp) { draw(vp); });
}

void UiRenderer::draw(const Viewport& vp) {
    if (!gl_) {
        gl_ = std::make_unique<Gl>();
        gl_->init();
    }
    Gui* gui = Gui::current();
    draw_calls_ = 0;
    vertex_count_ = 0;
    if (!gui) return;
    gui->update_layout();
    // Whatever the 3D passes left bound or switched on, the interface covers the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_->program.use();
    glUniform2f(gl_->program.loc("u_screen"), static_cast<float>(vp.width), static_cast<float>(vp.height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    const float scale = gui->content_scale();
    for (CanvasLayer* layer : gui->layers()) {
        canvas_.clear();
        canvas_.push_transform({0, 0}, scale);
        paint_layer(layer, canvas_);
        if (canvas_.vertices().empty()) continue;
        gl_->upload_atlas(canvas_.font());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas_.vertices().size() * sizeof(UiVertex)),
                     canvas_.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(canvas_.indices().size() * sizeof(std::uint32_t)),
                     canvas_.indices().data(), GL_STREAM_DRAW);
        for (const DrawBatch& b : canvas_.batches()) {
            if (b.count == 0) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture ? gl_->texture_of(b.texture) : gl_->atlas);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(b.first * sizeof(std::uint32_t)));
            ++draw_calls_;
        }
        vertex_count_ += canvas_.vertices().size();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    gl_->release_unused();
}

}  // namespace zd::ui

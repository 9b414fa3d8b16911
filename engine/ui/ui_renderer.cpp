#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/gl/gl_program.h"
#include "engine/ui/gui.h"
#include "engine/ui/layer_cache.h"

namespace zd::ui {
namespace {

const char* VS = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_origin;  // the window pixel at the target's top left
uniform vec2 u_screen;  // the target's size in pixels
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec2 p = a_pos - u_origin;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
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

// Plain shapes read no texture at all: the software renderer fills them about five times faster
// than through the atlas's white texel, which matters for the large panels and backdrops.
const char* PLAIN_FS = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// A stretch of plain shapes within the atlas's batch smaller than this many pixels is drawn with
// the glyphs around it: a draw call of its own would cost more than the texture reads it saves.
constexpr float PLAIN_MIN_AREA = 16384.0f;

// Fills the bound target (within the scissor, when it is on) with one colour. Every clear in the
// program sets its own colour, so none is kept.
void clear_to(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

struct GlTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
};


}  // namespace

// The picture of one band: premultiplied colour, rows bottom first.
struct BandPicture {
    GLuint tex = 0, fbo = 0;
    int width = 0, height = 0;
    bool used = false;

    void make(int w, int h) {
        width = w;
        height = h;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    }
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        fbo = tex = 0;
    }
};

// What the renderer keeps of a layer between frames: its drawing (with the bands' quads after
// its own vertices) and the pictures of its bands.
struct LayerState {
    Canvas canvas;
    LayerCache cache;
    std::unordered_map<std::uint64_t, BandPicture> bands;  // by signature
    std::vector<UiVertex> quads;
    std::vector<std::uint32_t> quad_indices;
    GLuint vao = 0, vbo = 0, ibo = 0;
    bool seen = false;

    ~LayerState() {
        for (auto& [_, b] : bands) b.release();
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

// Makes `vao` read UiVertex from `vbo`, with indices from `ibo`.
void vertex_layout(GLuint& vao, GLuint& vbo, GLuint& ibo) {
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
}

template <typename T>
void upload(GLenum target, const std::vector<T>& first, const std::vector<T>& second) {
    const auto a = static_cast<GLsizeiptr>(first.size() * sizeof(T));
    const auto b = static_cast<GLsizeiptr>(second.size() * sizeof(T));
    glBufferData(target, a + b, nullptr, GL_STREAM_DRAW);
    if (a > 0) glBufferSubData(target, 0, a, first.data());
    if (b > 0) glBufferSubData(target, a, b, second.data());
}

// Appends the rectangle from `a` to `b` as two triangles of one colour, its texture corners `uv_a`
// at `a` and `uv_b` at `b`; `base` is the index of the first vertex in the buffer drawn from.
void add_quad(std::vector<UiVertex>& verts, std::vector<std::uint32_t>& indices, std::uint32_t base, glm::vec2 a,
              glm::vec2 b, glm::vec2 uv_a, glm::vec2 uv_b, const Color& c) {
    const auto i = base + static_cast<std::uint32_t>(verts.size());
    verts.insert(verts.end(), {{a, uv_a, c}, {{b.x, a.y}, {uv_b.x, uv_a.y}, c}, {b, uv_b, c}, {{a.x, b.y}, {uv_a.x, uv_b.y}, c}});
    indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Appends the part `piece` of a band's picture of `box` (rows bottom first), laid where it lies.
void add_picture_piece(std::vector<UiVertex>& verts, std::vector<std::uint32_t>& indices, std::uint32_t base,
                       const PixelBox& box, const PixelBox& piece) {
    const glm::vec2 origin{box.x, box.y}, size{box.w, box.h};
    const auto uv = [&](glm::vec2 p) {
        const glm::vec2 t = (p - origin) / size;
        return glm::vec2(t.x, 1.0f - t.y);
    };
    const glm::vec2 a{piece.x, piece.y}, b{piece.x + piece.w, piece.y + piece.h};
    add_quad(verts, indices, base, a, b, uv(a), uv(b), Color{1, 1, 1, 1});
}

struct UiRenderer::Gl {
    GlProgram program, plain;
    GlProgram* current = nullptr;
    glm::vec2 origin{0.0f}, screen{1.0f};  // of the target being drawn to
    GLuint vao = 0, vbo = 0, ibo = 0, atlas = 0, blank = 0;
    bool has_stencil = false;  // the window's
    // Mesa's software renderers keep the window's stencil in their own memory, untouched by a
    // swap; other drivers may let it go at each swap, and clear it for next to nothing.
    bool stencil_kept = false;
    std::uint8_t mark = 0;  // in the stencil of the squares redrawn this frame
    std::uint64_t atlas_version = 0;
    std::unordered_map<const Texture*, GlTexture> textures;
    std::unordered_map<const CanvasLayer*, std::unique_ptr<LayerState>> layers;
    std::vector<UiVertex> mask;  // the squares of the window redrawn this frame (vao, vbo, ibo)
    std::vector<std::uint32_t> mask_indices;
    // The parts of a layer's kept pictures within those squares (pieces_vao, _vbo, _ibo).
    GLuint pieces_vao = 0, pieces_vbo = 0, pieces_ibo = 0;
    std::vector<UiVertex> pieces;
    std::vector<std::uint32_t> piece_indices;

    ~Gl() {
        layers.clear();
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        if (atlas) glDeleteTextures(1, &atlas);
        if (blank) glDeleteTextures(1, &blank);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (pieces_vbo) glDeleteBuffers(1, &pieces_vbo);
        if (pieces_ibo) glDeleteBuffers(1, &pieces_ibo);
        if (pieces_vao) glDeleteVertexArrays(1, &pieces_vao);
    }

    void init() {
        std::string error;
        if (!program.build(VS, FS, error)) logf("The interface's shader did not build: {}", error);
        program.use();
        glUniform1i(program.loc("u_texture"), 0);
        if (!plain.build(VS, PLAIN_FS, error)) logf("The interface's plain shader did not build: {}", error);
        vertex_layout(vao, vbo, ibo);
        vertex_layout(pieces_vao, pieces_vbo, pieces_ibo);
        glBindVertexArray(0);
        // Redrawing only what changed keeps the rest of the window out by its stencil.
        GLint bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
        has_stencil = bits > 0;
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view name = renderer ? renderer : "";
        stencil_kept = name.starts_with("llvmpipe") || name.starts_with("softpipe");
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

    // Draws to a target whose top left is window pixel `at`, `size` pixels large.
    void set_target(glm::vec2 at, glm::vec2 size) {
        origin = at;
        screen = size;
        current = nullptr;
    }
    void use(bool plain_shapes) {
        GlProgram& p = plain_shapes && plain.ok() ? plain : program;
        if (current == &p) return;
        current = &p;
        p.use();
        glUniform2f(p.loc("u_origin"), origin.x, origin.y);
        glUniform2f(p.loc("u_screen"), screen.x, screen.y);
    }

    // Whether the atlas changed.
    bool upload_atlas(const Font& font) {
        if (font.atlas_version() == atlas_version) return false;
        atlas_version = font.atlas_version();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::ATLAS_SIZE, Font::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        return true;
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
    app->add_draw_pass(this, DRAW_ORDER, [this](const Viewport& vp) { draw(vp); }, true);
}

void UiRenderer::draw(const Viewport& vp) {
    if (!gl_) {
        gl_ = std::make_unique<Gl>();
        gl_->init();
    }
    App* app = App::current();
    const bool kept = app && app->window_kept();
    Gui* gui = Gui::current();
    draw_calls_ = 0;
    vertex_count_ = 0;
    band_count_ = 0;
    bands_drawn_ = 0;
    redrawn_share_ = 1.0;
    if (!gui) {
        if (kept) clear_to(0.0f, 0.0f, 0.0f, 1.0f);  // what the app would have done
        last_base_ = nullptr;
        return;
    }
    gui->update_layout();
    // Whatever the 3D passes left bound or switched on, the interface covers the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vp.width, vp.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const glm::ivec2 viewport{vp.width, vp.height};
    const float scale = gui->content_scale();
    for (auto& [_, state] : gl_->layers) state->seen = false;
    // Every layer is planned before any is drawn: what changed in any of them decides what the
    // frame redraws. Layers under one that covers the window are not drawn at all.
    std::vector<std::pair<const CanvasLayer*, LayerState*>> drawn;
    bool atlas_changed = false;
    for (CanvasLayer* layer : gui->layers()) {
        std::unique_ptr<LayerState>& state = gl_->layers[layer];
        if (!state) {
            state = std::make_unique<LayerState>();
            vertex_layout(state->vao, state->vbo, state->ibo);
        }
        state->seen = true;
        Canvas& canvas = state->canvas;
        canvas.clear();
        canvas.push_transform({0, 0}, scale);
        paint_layer(layer, canvas);
        if (canvas.vertices().empty()) continue;
        atlas_changed |= gl_->upload_atlas(canvas.font());
        prepare_layer(*state, viewport);
        if (state->cache.clear_color()) drawn.clear();
        drawn.emplace_back(layer, state.get());
        vertex_count_ += canvas.vertices().size();
    }
    std::erase_if(gl_->layers, [](const auto& entry) { return !entry.second->seen; });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vp.width, vp.height);
    gl_->set_target({0.0f, 0.0f}, viewport);

    // The frame begins where the last one ended when the window kept it, it was this same stack
    // of layers over a cover, and the changes are known: then only the squares that changed are
    // drawn again, everything in them from the cover up.
    const CanvasLayer* base = !drawn.empty() && drawn.front().second->cache.clear_color() ? drawn.front().first : nullptr;
    std::vector<const CanvasLayer*> stack;
    for (const auto& [layer, _] : drawn) stack.push_back(layer);
    LayerCache::Damage changed;
    changed.all = false;
    bool whole = !(kept && partial_ && gl_->has_stencil && base && base == last_base_ && stack == last_stack_ &&
                   !atlas_changed);
    if (!whole) {
        const LayerCache::Damage& first = drawn.front().second->cache.damage();
        changed.cols = first.cols;
        changed.rows = first.rows;
        changed.tiles.assign(first.tiles.size(), 0);
        for (const auto& [_, state] : drawn) {
            const LayerCache::Damage& d = state->cache.damage();
            if (d.all || d.tiles.size() != changed.tiles.size()) {
                whole = true;
                break;
            }
            for (std::size_t i = 0; i < changed.tiles.size(); ++i) changed.tiles[i] |= d.tiles[i];
        }
    }
    last_base_ = base;
    last_stack_ = std::move(stack);
    if (!whole) {
        const std::vector<std::uint8_t>& tiles = changed.tiles;
        const auto count = static_cast<std::size_t>(std::count(tiles.begin(), tiles.end(), 1));
        // Past most of the window the mask costs more than it saves.
        if (count * 10 > tiles.size() * 6) whole = true;
        redrawn_share_ = tiles.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(tiles.size());
        if (!whole && count == 0) {
            finish_frame();
            return;  // the window shows this frame already
        }
    }
    if (whole) {
        redrawn_share_ = 1.0;
        gl_->mark = 0;  // the stencil is not trusted after a frame drawn whole (a new size, say)
        if (kept && !base) clear_to(0.0f, 0.0f, 0.0f, 1.0f);  // nothing else will
        for (const auto& [_, state] : drawn) draw_layer(*state, viewport, true, nullptr);
    } else {
        mask_changes(changed, *drawn.front().second->cache.clear_color(), viewport);
        for (const auto& [_, state] : drawn) draw_layer(*state, viewport, false, &changed);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
    }
    finish_frame();
}

void UiRenderer::finish_frame() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    gl_->release_unused();
}

void UiRenderer::mask_changes(const LayerCache::Damage& changed, const Color& clear, glm::ivec2 viewport) {
    const std::vector<std::uint8_t>& tiles = changed.tiles;
    const int cols = changed.cols, rows = changed.rows;
    // A quad for each run of changed squares along a row, in the cover's colour: it clears them
    // and marks them in the stencil, which keeps everything drawn after within them.
    constexpr int TILE = LayerCache::Damage::TILE;
    std::vector<UiVertex>& quads = gl_->mask;
    std::vector<std::uint32_t>& indices = gl_->mask_indices;
    quads.clear();
    indices.clear();
    const Color c{clear.r, clear.g, clear.b, 1.0f};
    const glm::vec2 white = Font::default_font().white_uv();
    // Runs of changed squares along each row; a run as wide as one right above it joins it.
    std::vector<PixelBox>& runs = changed_runs_;
    runs.clear();
    std::vector<std::size_t> open, next_open;  // runs that reach down to the row being read
    for (int ty = 0; ty < rows; ++ty) {
        next_open.clear();
        for (int tx = 0; tx < cols;) {
            if (!tiles[static_cast<std::size_t>(ty) * cols + tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < cols && tiles[static_cast<std::size_t>(ty) * cols + tx]) ++tx;
            const PixelBox run{from * TILE, ty * TILE, std::min(tx * TILE, viewport.x) - from * TILE,
                               std::min((ty + 1) * TILE, viewport.y) - ty * TILE};
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t k) {
                return runs[k].x == run.x && runs[k].w == run.w;
            });
            if (above != open.end()) {
                runs[*above].h += run.h;
                next_open.push_back(*above);
            } else {
                next_open.push_back(runs.size());
                runs.push_back(run);
            }
        }
        std::swap(open, next_open);
    }
    int x0 = viewport.x, y0 = viewport.y, x1 = 0, y1 = 0;
    for (const PixelBox& r : runs) {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
        add_quad(quads, indices, 0, glm::vec2(r.x, r.y), glm::vec2(r.x + r.w, r.y + r.h), white, white, c);
    }
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    upload(GL_ARRAY_BUFFER, quads, {});
    upload(GL_ELEMENT_ARRAY_BUFFER, indices, {});
    // Rows count from the bottom in GL.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, viewport.y - y1, x1 - x0, y1 - y0);
    // Where the stencil outlives a swap, each frame marks its squares with the next of 255
    // values, so last frame's marks need no clearing (on a software renderer that clear costs
    // as much as filling the window): the whole stencil is cleared once the values come round.
    glStencilMask(0xff);
    glClearStencil(0);
    if (!gl_->stencil_kept) {
        gl_->mark = 1;
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        gl_->mark = gl_->mark == 255 ? 1 : gl_->mark + 1;
        if (gl_->mark == 1) {
            glDisable(GL_SCISSOR_TEST);
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
        }
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, gl_->mark, 0xff);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glDisable(GL_BLEND);
    gl_->use(true);
    draw_indices(0, indices.size());
    glEnable(GL_BLEND);
    glStencilFunc(GL_EQUAL, gl_->mark, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void UiRenderer::prepare_layer(LayerState& state, glm::ivec2 viewport) {
    drawing_ = &state.canvas;
    const Canvas& canvas = state.canvas;
    const std::vector<LayerCache::Step>& steps = state.cache.plan(canvas, viewport);
    // One quad a band, after the layer's own vertices: its picture, rows bottom first.
    std::vector<UiVertex>& quads = state.quads;
    std::vector<std::uint32_t>& quad_indices = state.quad_indices;
    quads.clear();
    quad_indices.clear();
    const auto base = static_cast<std::uint32_t>(canvas.vertices().size());
    for (const LayerCache::Step& s : steps) {
        if (!s.band) continue;
        for (const PixelBox& area : s.areas) add_picture_piece(quads, quad_indices, base, s.box, area);
    }
    glBindVertexArray(state.vao);
    glBindBuffer(GL_ARRAY_BUFFER, state.vbo);
    upload(GL_ARRAY_BUFFER, canvas.vertices(), quads);
    upload(GL_ELEMENT_ARRAY_BUFFER, canvas.indices(), quad_indices);

    // Pictures of the bands that are new this frame; the rest are kept from earlier frames.
    for (const LayerCache::Step& s : steps) {
        if (!s.band) continue;
        ++band_count_;
        auto [it, made] = state.bands.try_emplace(s.signature);
        it->second.used = true;
        if (!made) continue;
        ++bands_drawn_;
        BandPicture& pic = it->second;
        pic.make(s.box.w, s.box.h);
        glViewport(0, 0, s.box.w, s.box.h);
        gl_->set_target({s.box.x, s.box.y}, {s.box.w, s.box.h});
        clear_to(0.0f, 0.0f, 0.0f, 0.0f);
        draw_range(s.first_index, s.end_index);
    }
    for (auto it = state.bands.begin(); it != state.bands.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            it->second.release();
            it = state.bands.erase(it);
        }
    }
}

void UiRenderer::draw_layer(LayerState& state, glm::ivec2 viewport, bool clear, const LayerCache::Damage* changed) {
    drawing_ = &state.canvas;
    const std::vector<LayerCache::Step>& steps = state.cache.steps();
    glBindVertexArray(state.vao);
    glBindBuffer(GL_ARRAY_BUFFER, state.vbo);
    const std::optional<Color>& c = state.cache.clear_color();
    if (clear && c) clear_to(c->r, c->g, c->b, 1.0f);
    gl_->set_target({0.0f, 0.0f}, viewport);
    // Redrawing what changed, what lies wholly elsewhere is left out, and the kept pictures are
    // laid only over the changed squares (quads after the layer's own, in the pieces' buffer).
    const auto wanted = [&](const PixelBox& box) { return !changed || changed->touches(box); };
    std::vector<std::pair<std::size_t, std::size_t>> spans(steps.size());
    if (changed) {
        std::vector<UiVertex>& pieces = gl_->pieces;
        std::vector<std::uint32_t>& indices = gl_->piece_indices;
        pieces.clear();
        indices.clear();
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const LayerCache::Step& s = steps[k];
            if (!s.band) continue;
            spans[k].first = indices.size();
            for (const PixelBox& area : s.areas)
                for (const PixelBox& run : changed_runs_) {
                    const int x0 = std::max(area.x, run.x), y0 = std::max(area.y, run.y);
                    const int x1 = std::min(area.x + area.w, run.x + run.w), y1 = std::min(area.y + area.h, run.y + run.h);
                    if (x1 > x0 && y1 > y0) add_picture_piece(pieces, indices, 0, s.box, {x0, y0, x1 - x0, y1 - y0});
                }
            spans[k].second = indices.size();
        }
        glBindVertexArray(gl_->pieces_vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->pieces_vbo);
        upload(GL_ARRAY_BUFFER, pieces, {});
        upload(GL_ELEMENT_ARRAY_BUFFER, indices, {});
        glBindVertexArray(state.vao);
        glBindBuffer(GL_ARRAY_BUFFER, state.vbo);
    }
    const std::size_t quads_from = state.canvas.indices().size();
    std::size_t quad = 0;
    bool on_pieces = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const LayerCache::Step& s = steps[k];
        if (!s.band) {
            if (!wanted(s.box)) continue;
            if (on_pieces) {
                glBindVertexArray(state.vao);
                on_pieces = false;
            }
            draw_range(s.first_index, s.end_index);
            continue;
        }
        const BandPicture& pic = state.bands[s.signature];
        gl_->use(false);
        // The picture holds colour already multiplied by its coverage.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, pic.tex);
        if (changed) {
            if (!on_pieces) {
                glBindVertexArray(gl_->pieces_vao);
                on_pieces = true;
            }
            if (spans[k].second > spans[k].first) draw_indices(spans[k].first, spans[k].second);
        } else {
            draw_indices(quads_from + 6 * quad, quads_from + 6 * (quad + s.areas.size()));
        }
        quad += s.areas.size();
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void UiRenderer::draw_range(std::size_t first, std::size_t end) {
    const std::vector<DrawBatch>& batches = drawing_->batches();
    auto b = std::upper_bound(batches.begin(), batches.end(), first,
                              [](std::size_t i, const DrawBatch& d) { return i < d.first + d.count; });
    for (; b != batches.end() && b->first < end; ++b) {
        const std::size_t from = std::max(b->first, first), to = std::min(b->first + b->count, end);
        if (to <= from) continue;
        if (!b->texture) {
            draw_atlas_range(from, to);
            continue;
        }
        gl_->use(false);
        glBindTexture(GL_TEXTURE_2D, gl_->texture_of(b->texture));
        // Blending reads every pixel beneath as well: an opaque picture, drawn unfaded, does without.
        const bool cover = b->texture->opaque() && unfaded(from, to);
        if (cover) glDisable(GL_BLEND);
        draw_indices(from, to);
        if (cover) glEnable(GL_BLEND);
    }
}

void UiRenderer::draw_atlas_range(std::size_t first, std::size_t end) {
    // Runs of glyphs and of plain shapes (every corner on the atlas's white texel), in order.
    const std::vector<std::uint32_t>& idx = drawing_->indices();
    const std::vector<UiVertex>& verts = drawing_->vertices();
    const glm::vec2 white = drawing_->font().white_uv();
    using Run = AtlasRun;
    std::vector<Run>& runs = runs_;
    runs.clear();
    for (std::size_t i = first; i + 2 < end; i += 3) {
        const UiVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
        const bool plain = a.uv == white && b.uv == white && c.uv == white;
        const float area =
            std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x)) * 0.5f;
        if (!runs.empty() && runs.back().plain == plain) {
            runs.back().end = i + 3;
            runs.back().area += area;
        } else {
            runs.push_back({i, i + 3, plain, area});
        }
    }
    // Small plain runs go with the glyphs around them; then neighbours of one kind are joined.
    std::size_t kept = 0;
    for (Run r : runs) {
        if (r.plain && r.area < PLAIN_MIN_AREA) r.plain = false;
        if (kept > 0 && runs[kept - 1].plain == r.plain) {
            runs[kept - 1].end = r.end;
            runs[kept - 1].area += r.area;
        } else {
            runs[kept++] = r;
        }
    }
    runs.resize(kept);
    for (const Run& r : runs) {
        gl_->use(r.plain);
        if (!r.plain) glBindTexture(GL_TEXTURE_2D, gl_->atlas);
        draw_indices(r.first, r.end);
    }
}

void UiRenderer::draw_indices(std::size_t first, std::size_t end) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    ++draw_calls_;
}

bool UiRenderer::unfaded(std::size_t first, std::size_t end) const {
    const std::vector<std::uint32_t>& idx = drawing_->indices();
    const std::vector<UiVertex>& verts = drawing_->vertices();
    for (std::size_t i = first; i < end; ++i)
        if (verts[idx[i]].color.a < 1.0f) return false;
    return true;
}

}  // namespace zd::ui

#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"

namespace zd::ui {
namespace {

const char* VS = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
    vec2 ndc = vec2(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_color = a_color;
}
)";

const char* FS = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        logf("UI shader did not compile: {}", buf);
    }
    return s;
}

struct Vertex {
    float x, y;
    float r, g, b, a;
};

void collect_layers(Node* n, std::vector<CanvasLayer*>& out) {
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) out.push_back(l);
    for (std::size_t i = 0; i < n->child_count(); ++i) collect_layers(n->child(i), out);
}

void emit_controls(Node* n, std::vector<Vertex>& verts) {
    auto* c = dynamic_cast<Control*>(n);
    if (c && !c->visible()) return;
    Color col{0, 0, 0, 0};
    if (auto* r = dynamic_cast<ColorRect*>(n)) col = r->color;
    else if (auto* b = dynamic_cast<Button*>(n)) col = b->color;
    if (c && col.a > 0.0f) {
        const Rect rc = c->global_rect();
        const float a = col.a * c->effective_opacity();
        const float x0 = rc.pos.x, y0 = rc.pos.y, x1 = rc.pos.x + rc.size.x, y1 = rc.pos.y + rc.size.y;
        const Vertex q[6] = {{x0, y0, col.r, col.g, col.b, a}, {x1, y0, col.r, col.g, col.b, a},
                             {x1, y1, col.r, col.g, col.b, a}, {x0, y0, col.r, col.g, col.b, a},
                             {x1, y1, col.r, col.g, col.b, a}, {x0, y1, col.r, col.g, col.b, a}};
        verts.insert(verts.end(), q, q + 6);
    }
    // A nested layer draws in its own turn.
    for (std::size_t i = 0; i < n->child_count(); ++i)
        if (!dynamic_cast<CanvasLayer*>(n->child(i))) emit_controls(n->child(i), verts);
}

}  // namespace

struct UiRenderer::Gl {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint u_screen = -1;
    ~Gl() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (program) glDeleteProgram(program);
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
        const GLuint vs = compile(GL_VERTEX_SHADER, VS), fs = compile(GL_FRAGMENT_SHADER, FS);
        gl_->program = glCreateProgram();
        glAttachShader(gl_->program, vs);
        glAttachShader(gl_->program, fs);
        glLinkProgram(gl_->program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        gl_->u_screen = glGetUniformLocation(gl_->program, "u_screen");
        glGenVertexArrays(1, &gl_->vao);
        glGenBuffers(1, &gl_->vbo);
        glBindVertexArray(gl_->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(2 * sizeof(float)));
    }
    std::vector<CanvasLayer*> layers;
    if (tree()) collect_layers(tree()->root(), layers);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const CanvasLayer* a, const CanvasLayer* b) { return a->layer() < b->layer(); });
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->program);
    glUniform2f(gl_->u_screen, static_cast<float>(vp.width), static_cast<float>(vp.height));
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    draw_calls_ = 0;
    std::vector<Vertex> verts;
    for (CanvasLayer* layer : layers) {
        if (!layer->visible()) continue;
        verts.clear();
        for (std::size_t i = 0; i < layer->child_count(); ++i) emit_controls(layer->child(i), verts);
        if (verts.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++draw_calls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace zd::ui

#pragma once
// Draws the frame's 3D labels: glyph quads built on the CPU, turned to face the camera, outline
// first and fill on top, in the list's order; one draw per run of labels that share the depth
// test setting.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/render_list.h"

namespace zd {

class GlText {
public:
    GlText();
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // Returns the number of draw calls made.
    int draw(const RenderList& list, const glm::mat4& view_proj, const glm::mat3& eye_basis);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    void build(const LabelDraw& d, const glm::mat3& eye_basis, std::vector<Vertex>& out);

    GlyphAtlas atlas_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> verts_;
};

}  // namespace zd

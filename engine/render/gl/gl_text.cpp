/*
 * Turns a frame's labels into textured triangles and draws them from one streamed vertex buffer.
 * draw() calls build() per label, which splits the text into lines, fetches glyphs from the atlas
 * and appends quads to verts_. Fetching a glyph can empty the atlas midway, so vertices are
 * uploaded only after the building loop ends. Construction, drawing and destruction need a current
 * GL context.
 */
#include "engine/render/gl/gl_text.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/label3d.h"

namespace zd {
namespace {

// sRGB channel to linear light: 0.5 becomes about 0.214. Values up to 0.04045, negative ones
// included, take the straight segment and never reach pow().
float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

GlText::GlText() {
    std::string err;
    if (!program_.build(glsl::TEXT_VS, glsl::TEXT_FS, err)) logf("Renderer: the label shader did not compile: {}", err);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Nine floats, 36 bytes: position at 0, texture coordinates at 12, colour at 20. The offsets
    // must follow the field order of Vertex, and vbo_ must already be bound because
    // glVertexAttribPointer records the bound buffer.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

GlText::~GlText() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlText::build(const LabelDraw& d, const glm::mat3& eye_basis, std::vector<Vertex>& out) {
    const Label3D& l = *d.label;
    const int size = std::clamp(l.font_size, 1, 256);
    const int outline = std::clamp(l.outline_size, 0, 64);
    const glm::vec3 origin(d.model[3]);
    const glm::mat3 basis(d.model);
    // Column lengths give the node's scale without its rotation, as the billboard modes need; a
    // mirrored axis comes out positive.
    const glm::vec3 scale(glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2]));
    glm::vec3 right, up;
    switch (l.billboard) {
        case Billboard::On:
            right = eye_basis[0] * scale.x;
            up = eye_basis[1] * scale.y;
            break;
        case Billboard::FixedY: {
            // Flattens the eye's z axis to the horizontal. Looking straight up or down leaves
            // almost nothing to normalise, so +z stands in; z = (0, 0, 1) gives right = (1, 0, 0).
            glm::vec3 z = eye_basis[2];
            z.y = 0.0f;
            z = glm::dot(z, z) > 1e-8f ? glm::normalize(z) : glm::vec3(0, 0, 1);
            right = glm::cross(glm::vec3(0, 1, 0), z) * scale.x;
            up = glm::vec3(0, scale.y, 0);
            break;
        }
        case Billboard::Off:
            right = basis[0];
            up = basis[1];
            break;
    }
    const float px = std::isfinite(l.pixel_size) ? l.pixel_size : 0.01f;
    right *= px;
    up *= px;

    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t cp : utf8_codepoints(l.text)) {
        if (cp == '\n') lines.emplace_back();
        else lines.back().push_back(cp);
    }
    const float line_h = atlas_.line_height(size);
    const float block_h = line_h * static_cast<float>(lines.size());
    // Bitmap rows run downwards in the texture while y runs up here, so the lower corners take v1
    // and the upper ones v0.
    const auto quad = [&](float x0, float y0, float x1, float y1, const GlyphAtlas::Glyph& g, const glm::vec4& c) {
        const auto at = [&](float x, float y) { return origin + right * x + up * y; };
        const glm::vec3 p00 = at(x0, y0), p10 = at(x1, y0), p11 = at(x1, y1), p01 = at(x0, y1);
        const Vertex v00{p00.x, p00.y, p00.z, g.u0, g.v1, c.r, c.g, c.b, c.a};
        const Vertex v10{p10.x, p10.y, p10.z, g.u1, g.v1, c.r, c.g, c.b, c.a};
        const Vertex v11{p11.x, p11.y, p11.z, g.u1, g.v0, c.r, c.g, c.b, c.a};
        const Vertex v01{p01.x, p01.y, p01.z, g.u0, g.v0, c.r, c.g, c.b, c.a};
        out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
    };
    const glm::vec4 fill(to_linear(l.modulate.r), to_linear(l.modulate.g), to_linear(l.modulate.b), l.modulate.a);
    const Color& oc = l.outline_modulate;
    // The outline fades with the text.
    const glm::vec4 edge(to_linear(oc.r), to_linear(oc.g), to_linear(oc.b), oc.a * l.modulate.a);
    // The outline pass covers the whole label before any fill, so a letter's outline cannot hide
    // its neighbour's fill. Without an outline only pass 1 runs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            float width = 0.0f;
            for (std::uint32_t cp : lines[li]) width += atlas_.glyph(cp, size, 0).advance;
            float pen = -width * 0.5f;
            // Baseline of this line, the block centred vertically on the node.
            const float base = block_h * 0.5f - line_h * (static_cast<float>(li) + 0.8f);
            for (std::uint32_t cp : lines[li]) {
                // Copied by value, because a later glyph() call may empty the atlas and its map.
                // Both passes step by the unstroked advance, so outline and fill line up.
                const GlyphAtlas::Glyph adv = atlas_.glyph(cp, size, 0);
                const GlyphAtlas::Glyph g = pass == 0 ? atlas_.glyph(cp, size, outline) : adv;
                if (g.width > 0)
                    quad(pen + g.left, base + g.top - g.height, pen + g.left + g.width, base + g.top, g,
                         pass == 0 ? edge : fill);
                pen += adv.advance;
            }
        }
    }
}

int GlText::draw(const RenderList& list, const glm::mat4& view_proj, const glm::mat3& eye_basis) {
    if (list.labels.empty() || !atlas_.ok() || !program_.ok()) return 0;
    // Runs of labels with one depth-test setting, in the list's order.
    std::vector<std::pair<std::size_t, bool>> runs;  // (first vertex, no depth test)
    // After an atlas reset, quads built earlier point at texture areas that no longer hold their
    // glyphs, so all vertices and runs are discarded and built again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        verts_.clear();
        runs.clear();
        for (const auto& d : list.labels) {
            if (runs.empty() || runs.back().second != d.label->no_depth_test) runs.emplace_back(verts_.size(), d.label->no_depth_test);
            build(d, eye_basis, verts_);
        }
        if (!atlas_.take_reset()) break;  // glyphs evicted while building: build once more
    }
    if (verts_.empty()) return 0;
    program_.use();
    glUniformMatrix4fv(program_.loc("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform1i(program_.loc("u_atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    int calls = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].first : verts_.size();
        // A run whose labels produced no quads, such as empty text, has nothing to draw.
        if (end == runs[i].first) continue;
        if (runs[i].second) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs[i].first), static_cast<GLsizei>(end - runs[i].first));
        ++calls;
    }
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

}  // namespace zd

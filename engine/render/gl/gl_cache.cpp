/*
 * Uploads meshes and images to GL the first time they are asked for and hands back the same copy
 * afterwards. Entries are keyed by the source's address, which can be reused after the source is
 * freed, so each entry also holds a weak_ptr that shows whether the address still means the same
 * object. A stale entry is replaced when its address is asked for again, or removed by collect. A
 * GL context must be current from construction to destruction.
 */
#include "engine/render/gl/gl_cache.h"

#include <vector>

#include "engine/render/gl/gl_targets.h"

namespace zd {
namespace {

void free_mesh(GlCache::GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

}  // namespace

GlCache::GlCache() { glGenBuffers(1, &instance_vbo_); }

GlCache::~GlCache() {
    for (auto& [k, g] : meshes_) free_mesh(g);
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &instance_vbo_);
}

const GlCache::GpuMesh& GlCache::mesh(const MeshRef& m) {
    auto it = meshes_.find(m.get());
    if (it != meshes_.end()) {
        if (!it->second.source.expired() && it->second.source.lock() == m) return it->second;
        free_mesh(it->second);  // a new mesh at a freed one's address
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = m;
    const MeshData& d = m->data();
    std::vector<float> v;
    v.reserve(d.positions.size() * 12);
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        const Color& c = d.colors[i];
        // Twelve floats per vertex: position 3, normal 3, colour 4, uv 2. Colours, normals and uvs
        // are indexed by the position's index, so those arrays must be at least as long as
        // positions.
        v.insert(v.end(), {d.positions[i].x, d.positions[i].y, d.positions[i].z, d.normals[i].x, d.normals[i].y,
                           d.normals[i].z, c.r, c.g, c.b, c.a, d.uvs[i].x, d.uvs[i].y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    std::size_t off = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off * sizeof(float)));
        off += static_cast<std::size_t>(sizes[a]);
    }
    // glVertexAttribPointer records the buffer bound at the time of the call, so the shared buffer
    // must be bound before this loop. Attributes 4 to 9 take four floats each and attribute 10
    // takes the last one, at float 24.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    for (GLuint a = 0; a < 7; ++a) {
        glEnableVertexAttribArray(4 + a);
        glVertexAttribPointer(4 + a, a < 6 ? 4 : 1, GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + a, 1);
    }
    // The index buffer binding is stored in the vertex array, so this has to happen while g.vao is
    // still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.index_count = static_cast<GLsizei>(d.indices.size());
    // References into an unordered_map survive rehashing, so the result stays valid until its
    // entry is erased.
    return meshes_.emplace(m.get(), g).first->second;
}

GLuint GlCache::texture(const std::shared_ptr<const Image>& img) {
    auto it = textures_.find(img.get());
    if (it != textures_.end()) {
        if (it->second.source.lock() == img) return it->second.id;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    GpuTexture t;
    t.source = img;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    set_texture_sampling(GL_LINEAR_MIPMAP_LINEAR);
    return textures_.emplace(img.get(), t).first->second.id;
}

void GlCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            free_mesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zd

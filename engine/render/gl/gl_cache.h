#pragma once
// GPU copies of meshes and textures, made on first use and dropped once the Mesh or Image they
// copy is gone. Every mesh's vertex array also reads per-instance data (a model matrix and a
// colour) from the one shared instance buffer.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace zd {

class GlCache {
public:
    // mat4 model, vec4 colour, vec4 (emission, metallic), roughness
    static constexpr int INSTANCE_FLOATS = 25;

    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei index_count = 0;
    };

    GlCache();
    ~GlCache();
    GlCache(const GlCache&) = delete;
    GlCache& operator=(const GlCache&) = delete;

    const GpuMesh& mesh(const MeshRef& m);
    GLuint texture(const std::shared_ptr<const Image>& img);
    GLuint instance_buffer() const { return instance_vbo_; }
    // Frees the copies whose source is gone.
    void collect();

private:
    struct GpuTexture {
        std::weak_ptr<const Image> source;
        GLuint id = 0;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Image*, GpuTexture> textures_;
    GLuint instance_vbo_ = 0;
};

}  // namespace zd

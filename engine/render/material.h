#pragma once
// Surface materials. A material is shared by every mesh that uses it and may be changed in place
// (a recolour shows on all of them at the next frame). The renderer batches draws by material
// object, so sharing one material among many meshes keeps draw calls low.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/render/image.h"

namespace zd {

enum class Transparency { Opaque, Alpha };
enum class BlendMode { Mix, Add };
enum class Shading { Lit, Unshaded };
enum class CullMode { Back, None };  // None draws both faces
enum class Billboard { Off, On, FixedY };  // On faces the camera; FixedY turns about y only

// What every material shares: how it blends, culls and sorts.
class Material {
public:
    virtual ~Material() = default;

    Transparency transparency = Transparency::Opaque;
    BlendMode blend = BlendMode::Mix;
    Shading shading = Shading::Lit;
    CullMode cull = CullMode::Back;
    bool no_depth_test = false;
    bool depth_write = true;  // opaque surfaces only; transparent ones never write depth
    int render_priority = 0;  // among transparent draws, higher draws later (on top)
    // Transparent surfaces that together cover a pixel once: where one of them has been drawn
    // (the farthest, as they sort), the others are not, so overlapping water surfaces do not
    // blend twice.
    bool one_layer = false;

    // Drawn in the transparent pass, after every opaque surface.
    bool is_transparent() const { return transparency == Transparency::Alpha || blend == BlendMode::Add; }
};

// The lit, physically based surface (or a flat unshaded one).
class StandardMaterial : public Material {
public:
    Color albedo{1, 1, 1, 1};
    float metallic = 0.0f;
    float roughness = 1.0f;
    bool emission_enabled = false;
    Color emission{0, 0, 0, 1};
    float emission_energy = 1.0f;
    bool vertex_color_as_albedo = false;  // albedo = vertex colour x albedo
    bool vertex_color_is_srgb = false;    // vertex colours are sRGB values (else linear)
    Billboard billboard = Billboard::Off;
    std::shared_ptr<const Image> albedo_texture;  // multiplies the albedo; sRGB

    static std::shared_ptr<StandardMaterial> make() { return std::make_shared<StandardMaterial>(); }
};

using ShaderParam = std::variant<float, glm::vec2, glm::vec3, glm::vec4>;

// A custom shader: GLSL 3.30 text that defines `void fragment(inout Surface s)` and, optionally,
// `void vertex(inout Vertex v)`. Its `uniform` declarations of float, vec2, vec3 or vec4 are the
// named parameters (an initialiser gives the default). Inside the shader:
//   struct Vertex  { vec3 position; vec3 normal; vec2 uv; vec4 color; };   // object space
//   struct Surface { vec3 albedo; float alpha; vec3 emission; float metallic; float roughness;
//                    vec3 normal; float sky; };                             // world space
//   (sky, 0 to 1, 0 at first: how far the surface gives way to the sky's colour in its view
//   direction, fog included, and turns opaque; no effect without a sky)
//   v_world_pos, v_normal (world), v_local_pos, v_uv, v_color, view_dir (unit, towards the eye),
//   u_time (seconds), u_camera_pos.
// Lines `#pragma surface <flags>` set the material's modes: unshaded, transparent, blend_add,
// cull_none, no_depth_write, no_depth_test, one_layer.
class Shader {
public:
    struct Param {
        std::string name;
        ShaderParam default_value;
    };

    // Parses `source`; `name` names it in warnings.
    Shader(std::string source, std::string name);
    // Reads the file at `path`; a shader that never compiles (with a warning) when it cannot.
    static std::shared_ptr<const Shader> from_file(const std::string& path);
    static std::shared_ptr<const Shader> from_source(std::string source, std::string name = "shader");

    const std::string& source() const { return source_; }  // without the #pragma surface lines
    const std::string& name() const { return name_; }
    const std::vector<Param>& params() const { return params_; }
    const Param* find_param(const std::string& name) const;
    bool has_vertex() const { return has_vertex_; }
    // Set when the source is known not to work (an unreadable file); the GL back end also sets
    // it after a failed compile, once, with a warning.
    bool broken() const { return broken_; }
    void mark_broken() const { broken_ = true; }

    Transparency transparency = Transparency::Opaque;
    BlendMode blend = BlendMode::Mix;
    Shading shading = Shading::Lit;
    CullMode cull = CullMode::Back;
    bool depth_write = true;
    bool no_depth_test = false;
    bool one_layer = false;

private:
    std::string source_;
    std::string name_;
    std::vector<Param> params_;
    bool has_vertex_ = false;
    mutable bool broken_ = false;
};

class ShaderMaterial : public Material {
public:
    // A material drawing with `shader`, its modes taken from the shader's flags.
    explicit ShaderMaterial(std::shared_ptr<const Shader> shader);
    static std::shared_ptr<ShaderMaterial> from_source(std::string source, std::string name = "shader");
    static std::shared_ptr<ShaderMaterial> from_file(const std::string& path);

    const std::shared_ptr<const Shader>& shader() const { return shader_; }

    // Sets a named parameter. A name the shader does not declare, or a value of another type,
    // is ignored with a warning. Colours set vec4 parameters (vec3 ones take red, green, blue).
    void set_param(const std::string& name, float v);
    void set_param(const std::string& name, const Color& c);
    void set_param(const std::string& name, const glm::vec2& v);
    void set_param(const std::string& name, const glm::vec3& v);
    void set_param(const std::string& name, const glm::vec4& v);
    // The parameter's value (its default until set); nothing for an unknown name.
    std::optional<ShaderParam> param(const std::string& name) const;
    const std::map<std::string, ShaderParam>& values() const { return values_; }

private:
    void set_value(const std::string& name, ShaderParam v);
    std::shared_ptr<const Shader> shader_;
    std::map<std::string, ShaderParam> values_;
};

}  // namespace zd

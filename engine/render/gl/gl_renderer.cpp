/*
 * Draws a RenderList in two halves. draw_scene fills the frame's uniforms, draws the sun's shadow
 * map, then opaque batches, sky, transparent batches and labels, and resolves the result; finish
 * adds glow and tone mapping and writes to the output framebuffer. The passes share `fu`, the
 * per-frame values, and `targets`, which points at the main targets or at one picture's own.
 * setup_frame resets `fu`, so it runs before shadow_pass, and both run before bind_material, which
 * picks shader variants from `fu`.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/gl_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_targets.h"
#include "engine/render/gl/gl_text.h"
#include "engine/render/renderer.h"

namespace zd {
namespace {

// Sizes the point light arrays in FrameUniforms and their uploads; setup_frame drops the lights
// beyond it.
constexpr int MAX_POINTS = 16;

// The sRGB decoding curve: 0.5 becomes about 0.214. Lighting is added up in linear light, so
// colours pass through here before they reach `fu`.
float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is dropped, so a caller that needs it takes it from the Color itself.
glm::vec3 linear(const Color& c) { return {to_linear(c.r), to_linear(c.g), to_linear(c.b)}; }

// The filmic tone curve of the composite shader, for its value at the white point: the shader
// is given its inverse rather than working it out again at every pixel.
float filmic_curve(float x) {
    // At x = 0 the fraction is D * E / (D * F), which is E / F, so the subtraction brings black
    // back to 0. At x = 1 it gives 0.252 / 0.58 - 0.033, about 0.401.
    constexpr float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

// Bits that together select one compiled form of the surface shader, and the key of
// Impl::standard. An unshaded, textured material in a frame without shadows has 1 + 128 + 512 =
// 641 among its bits.
enum Variant : unsigned {
    V_UNSHADED = 1,
    V_TRANSPARENT = 2,
    V_ADD = 4,
    V_BILLBOARD = 8,
    V_BILLBOARD_Y = 16,
    V_VERTEX_COLOR = 32,
    V_VC_SRGB = 64,
    V_TEXTURE = 128,
    V_HAS_VERTEX = 256,
    // What the frame has none of: the code for it is left out, since a software renderer runs
    // every branch of a shader whatever the condition.
    V_NO_SHADOWS = 512,
    V_NO_SKY = 1024,
    V_NO_FOG = 2048,
};

std::string defines_of(unsigned v, bool custom) {
    std::string d;
    if (custom) d += "#define CUSTOM\n";
    if (v & V_UNSHADED) d += "#define UNSHADED\n";
    if (v & V_TRANSPARENT) d += "#define TRANSPARENT\n";
    if (v & V_ADD) d += "#define BLEND_ADD\n";
    // BILLBOARD is defined in every case, as a number, so the shader can compare its value. The
    // full billboard wins if both bits are set.
    d += (v & V_BILLBOARD) ? "#define BILLBOARD 1\n" : (v & V_BILLBOARD_Y) ? "#define BILLBOARD 2\n" : "#define BILLBOARD 0\n";
    if (v & V_VERTEX_COLOR) d += "#define VERTEX_COLOR\n";
    if (v & V_VC_SRGB) d += "#define VC_SRGB\n";
    if (v & V_TEXTURE) d += "#define TEXTURE\n";
    if (v & V_HAS_VERTEX) d += "#define HAS_VERTEX\n";
    if (v & V_NO_SHADOWS) d += "#define NO_SHADOWS\n";
    if (v & V_NO_SKY) d += "#define NO_SKY\n";
    if (v & V_NO_FOG) d += "#define NO_FOG\n";
    return d;
}

// The bits that depend on nothing but shading and blending. Shader materials and standard ones
// both start from these.
unsigned base_variant(const Material& m) {
    unsigned v = 0;
    if (m.shading == Shading::Unshaded) v |= V_UNSHADED;
    if (m.is_transparent()) v |= V_TRANSPARENT;
    if (m.blend == BlendMode::Add) v |= V_ADD;
    return v;
}

// The per-frame values every surface program reads.
struct FrameUniforms {
    // setup_frame starts each frame from these defaults, so whatever it or shadow_pass leaves
    // alone stays off: no lights, no cascades, fog of density 0.
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
    glm::mat3 eye_basis{1.0f};
    float time = 0.0f;
    glm::vec3 ambient{0.3f};
    int sun_count = 0;
    glm::vec3 sun_dir[2]{};
    glm::vec3 sun_color[2]{};
    int point_count = 0;
    // xyz is the position, w the range.
    glm::vec4 points[MAX_POINTS]{};
    glm::vec3 point_colors[MAX_POINTS]{};
    int shadow_cascades = 0;  // 0: no sun shadows
    glm::mat4 shadow_matrix[GlTargets::MAX_CASCADES]{};
    float shadow_far[GlTargets::MAX_CASCADES]{}, shadow_texel[GlTargets::MAX_CASCADES]{},
        shadow_bias[GlTargets::MAX_CASCADES]{};
    float shadow_fade_from = 0.0f, shadow_fade_to = 0.0f;
    // rgb is the linear colour and a the density; bind_material takes a density of 0 as no fog.
    glm::vec4 fog{0.0f};
    // The sky, for the sky pass and for surfaces that give way to it.
    int sky_on = 0;
    glm::vec3 sky_top{0.0f}, sky_horizon{0.0f}, ground_horizon{0.0f}, ground_bottom{0.0f};
    glm::vec3 sky_sun_dir{0, -1, 0}, sky_sun_color{0.0f};
    // Cosine of the sun disc's angular radius; 1 leaves a disc of no size.
    float sky_sun_cos = 1.0f;
    glm::vec4 sky_fog{0.0f};
};

}  // namespace

// All GL objects and state of the renderer. GlCache and the constructor body call GL, so a context
// has to be current before this is made.
struct GlRenderer::Impl {
    GlCache cache;
    GlTargets main_targets;
    // The passes reach their framebuffers through this pointer. draw_picture swaps it for the
    // length of one call and must put it back, or the next frame would land in the picture's
    // targets.
    GlTargets* targets = &main_targets;  // of the picture being drawn
    GlText text;
    // Keyed by Variant bits. A program that failed to build stays in the map too, so it is neither
    // compiled nor logged again on later draws.
    std::unordered_map<unsigned, std::unique_ptr<GlProgram>> standard;
    // The map key is a bare address, so `source` tells a living shader from a new one that was
    // given a freed one's address.
    struct Custom {
        std::weak_ptr<const Shader> source;
        std::unique_ptr<GlProgram> program;
    };
    std::unordered_map<const Shader*, Custom> custom;
    // One off-screen picture, kept for as long as its owner lives; finish clears out those whose
    // owner is gone.
    struct Picture {
        std::weak_ptr<const void> owner;
        GlTexTarget target;
        // Its own scene and glow targets, which hold a drawn scene until its second half.
        std::unique_ptr<GlTargets> targets;
        // Saved by the scene step because the finishing step may come in a later call and must use
        // the same settings.
        Environment environment;
        bool scene_drawn = false;
    };
    std::unordered_map<const void*, Picture> pictures;
    GlProgram depth, sky, bright, down, tent, spread;
    // Index bits are glow 1, filmic 2 and same size 4, so glow with equal sizes but no filmic
    // curve is 5. Built on first use.
    std::unique_ptr<GlProgram> composites[8];  // by glow, filmic tone mapping, scene of the target's size
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes. The fullscreen triangles use this one.
    GLuint empty_vao = 0;
    FrameUniforms fu;
    // Goes up once per drawn scene, pictures and images included. It tells programs whether their
    // uniforms are out of date and paces the clean-up in finish.
    unsigned long long frame = 0;
    double time = 0.0;
    // Instance data being packed for upload; kept between draws to reuse its memory.
    std::vector<float> scratch;
    DrawBatch culled;  // the shadow casters of one cascade
    RenderStats stats;
    // Stands in for the standard settings of a material that is not a StandardMaterial.
    const std::shared_ptr<StandardMaterial> plain = StandardMaterial::make();

    // Reversed depth (1 near, 0 far, in a float buffer) keeps distant surfaces apart where a
    // plain 24-bit buffer would make the far shore and the water flicker.
    const bool reversed_z = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    GLenum depth_less = GL_LESS, depth_lequal = GL_LEQUAL;

    Impl() {
        // The format must be set before the targets are first created. Reversing also turns the
        // comparisons round, since nearer now means greater.
        if (reversed_z) {
            targets->depth_format = GL_DEPTH32F_STENCIL8;
            depth_less = GL_GREATER;
            depth_lequal = GL_GEQUAL;
        }
        std::string err;
        // A failure is only logged: the passes test ok() on these programs and leave themselves
        // out, so a broken glow shader costs the glow and not the frame.
        auto must = [&](GlProgram& p, const std::string& vs, const std::string& fs, const char* what) {
            if (!p.build(vs, fs, err)) logf("Renderer: the {} shader did not compile: {}", what, err);
        };
        // Uses the surface vertex shader, so that casters are placed by the same code as the
        // surfaces they shadow.
        must(depth, glsl::surface_vertex("#define BILLBOARD 0\n", ""), glsl::depth_fragment(), "shadow");
        must(sky, glsl::FULLSCREEN_VS, glsl::SKY_FS, "sky");
        must(bright, glsl::FULLSCREEN_VS, glsl::BRIGHT_FS, "glow");
        must(down, glsl::FULLSCREEN_VS, glsl::DOWNSAMPLE_FS, "glow blur");
        must(tent, glsl::FULLSCREEN_VS, glsl::TENT_FS, "glow blur");
        must(spread, glsl::FULLSCREEN_VS, glsl::SPREAD_FS, "glow blur");
        glGenVertexArrays(1, &empty_vao);
    }
    ~Impl() { glDeleteVertexArrays(1, &empty_vao); }

    // Returns the program for a set of Variant bits, building it on first request, or null if it
    // did not compile.
    GlProgram* standard_program(unsigned v) {
        auto& p = standard[v];
        if (!p) {
            p = std::make_unique<GlProgram>();
            std::string err;
            const std::string d = defines_of(v, false);
            if (!p->build(glsl::surface_vertex(d, ""), glsl::surface_fragment(d, ""), err))
                logf("Renderer: a surface shader did not compile: {}", err);
        }
        return p->ok() ? p.get() : nullptr;
    }

    // The program of a shader material; null (after one warning) when its code does not compile.
    GlProgram* custom_program(const std::shared_ptr<const Shader>& sh, unsigned v) {
        // mark_broken below sets this, which stops a failing shader from being compiled again for
        // each batch that uses it.
        if (sh->broken()) return nullptr;
        auto it = custom.find(sh.get());
        // The address now belongs to another shader, so the old program must not be used for it.
        if (it != custom.end() && it->second.source.lock() != sh) {
            custom.erase(it);
            it = custom.end();
        }
        if (it == custom.end()) {
            Custom c;
            c.source = sh;
            c.program = std::make_unique<GlProgram>();
            if (sh->has_vertex()) v |= V_HAS_VERTEX;
            const std::string d = defines_of(v, true);
            std::string err;
            // The user's source goes into the vertex stage only if it has a vertex function, but
            // into the fragment stage in either case.
            if (!c.program->build(glsl::surface_vertex(d, sh->has_vertex() ? sh->source() : ""),
                                  glsl::surface_fragment(d, sh->source()), err)) {
                logf("Shader {} did not compile; drawing it plain. {}", sh->name(), err);
                sh->mark_broken();
                return nullptr;
            }
            it = custom.emplace(sh.get(), std::move(c)).first;
        }
        return it->second.program.get();
    }

    // Uploads `fu` once per program and frame. `p` must be the program in use, since glUniform
    // calls act on the current one, and `fu` must be complete, since a later change would not
    // reach programs already set. Uniforms a variant lacks have location -1, which GL ignores.
    void set_frame_uniforms(GlProgram& p) {
        // setup_frame raises the counter before anything is drawn, so a new program, whose frame
        // is 0, always gets its first upload.
        if (p.frame == frame) return;
        p.frame = frame;
        glUniformMatrix4fv(p.loc("u_view_proj"), 1, GL_FALSE, glm::value_ptr(fu.view_proj));
        glUniformMatrix3fv(p.loc("u_camera_basis"), 1, GL_FALSE, glm::value_ptr(fu.eye_basis));
        glUniform3fv(p.loc("u_camera_pos"), 1, glm::value_ptr(fu.eye));
        glUniform1f(p.loc("u_time"), fu.time);
        glUniform3fv(p.loc("u_ambient"), 1, glm::value_ptr(fu.ambient));
        glUniform1i(p.loc("u_sun_count"), fu.sun_count);
        // The whole array is sent whatever the count; entries past sun_count are zero.
        glUniform3fv(p.loc("u_sun_dir"), 2, glm::value_ptr(fu.sun_dir[0]));
        glUniform3fv(p.loc("u_sun_color"), 2, glm::value_ptr(fu.sun_color[0]));
        glUniform1i(p.loc("u_point_count"), fu.point_count);
        glUniform4fv(p.loc("u_point"), MAX_POINTS, glm::value_ptr(fu.points[0]));
        glUniform3fv(p.loc("u_point_color"), MAX_POINTS, glm::value_ptr(fu.point_colors[0]));
        glUniform1i(p.loc("u_shadow_cascades"), fu.shadow_cascades);
        glUniformMatrix4fv(p.loc("u_shadow_matrix"), GlTargets::MAX_CASCADES, GL_FALSE,
                           glm::value_ptr(fu.shadow_matrix[0]));
        glUniform1fv(p.loc("u_shadow_far"), GlTargets::MAX_CASCADES, fu.shadow_far);
        glUniform1fv(p.loc("u_shadow_texel"), GlTargets::MAX_CASCADES, fu.shadow_texel);
        glUniform1fv(p.loc("u_shadow_bias"), GlTargets::MAX_CASCADES, fu.shadow_bias);
        glUniform1f(p.loc("u_shadow_fade_from"), fu.shadow_fade_from);
        glUniform1f(p.loc("u_shadow_fade_to"), fu.shadow_fade_to);
        glUniform4fv(p.loc("u_fog"), 1, glm::value_ptr(fu.fog));
        set_sky_uniforms(p);
        // Texture units are fixed: 0 for the material's texture, 1 for the shadow map, which
        // shadow_pass binds there.
        glUniform1i(p.loc("u_shadow_map"), 1);
        glUniform1i(p.loc("u_texture"), 0);
    }

    // Binds the program and state of `mat`; false when nothing can draw it.
    bool bind_material(const Material& mat_in) {
        const Material* mat = &mat_in;
        GlProgram* prog = nullptr;
        if (auto* sm = dynamic_cast<const ShaderMaterial*>(mat)) {
            prog = custom_program(sm->shader(), base_variant(*sm));
            if (prog) {
                prog->use();
                set_frame_uniforms(*prog);
                // Every parameter, set or not: the program is shared by every material of the
                // shader and still holds the last one's values.
                for (const auto& param : sm->shader()->params()) {
                    const GLint l = prog->loc(param.name.c_str());
                    const auto set = sm->values().find(param.name);
                    // A value set on the material wins over the shader's default.
                    const ShaderParam& value = set != sm->values().end() ? set->second : param.default_value;
                    std::visit(
                        [l](const auto& x) {
                            using T = std::decay_t<decltype(x)>;
                            if constexpr (std::is_same_v<T, float>) glUniform1f(l, x);
                            else if constexpr (std::is_same_v<T, glm::vec2>) glUniform2fv(l, 1, glm::value_ptr(x));
                            else if constexpr (std::is_same_v<T, glm::vec3>) glUniform3fv(l, 1, glm::value_ptr(x));
                            else glUniform4fv(l, 1, glm::value_ptr(x));
                        },
                        value);
                }
            }
        }
        if (!prog) {
            // A shader material that does not compile draws plain, in its own modes.
            const auto* st = dynamic_cast<const StandardMaterial*>(mat);
            unsigned v = base_variant(*mat);
            if (!st) st = plain.get();
            if (st->billboard == Billboard::On) v |= V_BILLBOARD;
            if (st->billboard == Billboard::FixedY) v |= V_BILLBOARD_Y;
            if (st->vertex_color_as_albedo) v |= V_VERTEX_COLOR;
            if (st->vertex_color_as_albedo && st->vertex_color_is_srgb) v |= V_VC_SRGB;
            GLuint tex = 0;
            // An empty image counts as no texture, so it is never uploaded.
            if (st->albedo_texture && !st->albedo_texture->empty()) {
                v |= V_TEXTURE;
                tex = cache.texture(st->albedo_texture);
            }
            // These bits come from the frame and not from the material, so one material can use
            // different programs in different frames. shadow_pass must already have set
            // shadow_cascades.
            if (fu.shadow_cascades == 0) v |= V_NO_SHADOWS;
            if (fu.sky_on == 0) v |= V_NO_SKY;
            if (!(fu.fog.a > 0.0f)) v |= V_NO_FOG;
            prog = standard_program(v);
            if (!prog) return false;
            prog->use();
            set_frame_uniforms(*prog);
            // With no texture, tex is 0 and the last material's texture is unbound.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        if (mat->cull == CullMode::None) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        if (mat->no_depth_test) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        const bool transparent = mat->is_transparent();
        // Transparent surfaces still test depth but never write it, so that they do not hide other
        // transparent ones drawn later behind them.
        glDepthMask(!transparent && mat->depth_write ? GL_TRUE : GL_FALSE);
        // The first fragment to pass at a pixel sets the stencil to 1 and later ones there fail,
        // so overlapping parts of the surface do not blend twice. draw_scene clears the stencil
        // once per scene.
        if (transparent && mat->one_layer) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        if (transparent) {
            glEnable(GL_BLEND);
            // Adding light leaves the target's alpha as it was. Ordinary blending builds coverage
            // up: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            if (mat->blend == BlendMode::Add) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        return true;
    }

    // Packs the batch's instances into the shared buffer and draws them in one call. Shadow
    // casters pass false so that they do not count as drawn instances, though their draw calls do
    // count.
    void draw_instances(const DrawBatch& b, bool count_instances = true) {
        const auto& gm = cache.mesh(b.mesh);
        scratch.resize(b.instances.size() * GlCache::INSTANCE_FLOATS);
        float* out = scratch.data();
        for (const auto& inst : b.instances) {
            // 16 floats of matrix and 9 of the rest make INSTANCE_FLOATS. The order must match the
            // attribute offsets set in GlCache::mesh; metallic takes the place after emission's
            // three colours.
            std::copy_n(glm::value_ptr(inst.model), 16, out);
            const float rest[9] = {inst.color.r,    inst.color.g,    inst.color.b,   inst.color.a, inst.emission.r,
                                   inst.emission.g, inst.emission.b, inst.metallic, inst.roughness};
            std::copy_n(rest, 9, out + 16);
            out += GlCache::INSTANCE_FLOATS;
        }
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cache.instance_buffer());
        // New storage for the same buffer name: the vertex arrays still point at it, and the
        // driver need not wait for an earlier draw that reads the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats.draw_calls;
        if (count_instances) stats.instances += static_cast<int>(b.instances.size());
    }

    // Fills `fu` from the list and the environment, all but the shadow values, which shadow_pass
    // adds.
    void setup_frame(const RenderList& list, const Environment& env) {
        ++frame;
        fu = FrameUniforms{};
        glm::mat4 proj = list.view.projection;
        if (reversed_z) {
            // Depth n/(-z): 1 at the near plane, 0 at the far one.
            const float n = list.view.near, f = list.view.far;
            // Only the two depth entries change, which suits a perspective matrix whose clip w is
            // -z. With n = 0.1 and f = 100, a point at z = -1 gets (10 - 0.1) / 99.9, about 0.099.
            proj[2][2] = n / (f - n);
            proj[3][2] = f * n / (f - n);
        }
        fu.view_proj = proj * list.view.view;
        fu.eye = list.view.eye;
        fu.eye_basis = list.view.eye_basis;
        fu.time = static_cast<float>(time);
        fu.ambient = linear(env.ambient_color) * env.ambient_energy;
        // At most two suns light the scene. The first is also the one that casts shadows and
        // appears as the disc in the sky.
        fu.sun_count = static_cast<int>(std::min<std::size_t>(2, list.suns.size()));
        for (int i = 0; i < fu.sun_count; ++i) {
            fu.sun_dir[i] = list.suns[i].direction;
            fu.sun_color[i] = linear(list.suns[i].color) * list.suns[i].energy;
        }
        std::vector<PointLight> points = list.points;
        // Sorted by distance to the edge of each light's reach, which is negative inside it. A
        // light 30 away with range 25 scores 5 and comes before one 10 away with range 2, which
        // scores 8.
        std::sort(points.begin(), points.end(), [&](const PointLight& a, const PointLight& b) {
            return glm::length(a.position - fu.eye) - a.range < glm::length(b.position - fu.eye) - b.range;
        });
        fu.point_count = static_cast<int>(std::min<std::size_t>(MAX_POINTS, points.size()));
        for (int i = 0; i < fu.point_count; ++i) {
            fu.points[i] = glm::vec4(points[i].position, points[i].range);
            fu.point_colors[i] = linear(points[i].color) * points[i].energy;
        }
        if (env.fog_enabled) fu.fog = glm::vec4(linear(env.fog_color), std::max(0.0f, env.fog_density));
        // Also 0 when the sky shader failed, so that surfaces do not fade into a sky that sky_pass
        // will not draw.
        fu.sky_on = env.sky_enabled && sky.ok() ? 1 : 0;
        const float e = env.sky_energy;
        fu.sky_top = linear(env.sky_top) * e;
        fu.sky_horizon = linear(env.sky_horizon) * e;
        fu.ground_horizon = linear(env.ground_horizon) * e;
        fu.ground_bottom = linear(env.ground_bottom) * e;
        const bool sun = !list.suns.empty() && env.sun_disc_size > 0.0f;
        fu.sky_sun_dir = sun ? list.suns[0].direction : glm::vec3(0, -1, 0);
        fu.sky_sun_color = sun ? fu.sun_color[0] : glm::vec3(0.0f);
        // The size is the full angle in degrees, hence the half: a disc of 2 degrees gives cos(1
        // degree), about 0.99985.
        fu.sky_sun_cos = sun ? std::cos(glm::radians(env.sun_disc_size * 0.5f)) : 1.0f;
        fu.sky_fog = env.fog_sky ? fu.fog : glm::vec4(0.0f);
    }

    // Shared by the sky pass and the surface programs, so both work out the same sky colours. The
    // program must be in use.
    void set_sky_uniforms(GlProgram& p) {
        glUniform1i(p.loc("u_sky_on"), fu.sky_on);
        glUniform3fv(p.loc("u_sky_top"), 1, glm::value_ptr(fu.sky_top));
        glUniform3fv(p.loc("u_sky_horizon"), 1, glm::value_ptr(fu.sky_horizon));
        glUniform3fv(p.loc("u_sky_ground_horizon"), 1, glm::value_ptr(fu.ground_horizon));
        glUniform3fv(p.loc("u_sky_ground_bottom"), 1, glm::value_ptr(fu.ground_bottom));
        glUniform3fv(p.loc("u_sky_sun_dir"), 1, glm::value_ptr(fu.sky_sun_dir));
        glUniform3fv(p.loc("u_sky_sun_color"), 1, glm::value_ptr(fu.sky_sun_color));
        glUniform1f(p.loc("u_sky_sun_cos"), fu.sky_sun_cos);
        glUniform4fv(p.loc("u_sky_fog"), 1, glm::value_ptr(fu.sky_fog));
        glUniform4fv(p.loc("u_sky_ground_fog"), 1, glm::value_ptr(fu.fog));
        glUniform1f(p.loc("u_sky_eye_height"), fu.eye.y);
    }

    // The sun's shadows in cascades: each holds the view out to its far distance in a tile of
    // the same size, so the cascade at the feet is fine-grained on every preset, and a longer
    // shadow distance adds cascades beyond instead of coarsening the near ones.
    static constexpr float CASCADE_FAR[GlTargets::MAX_CASCADES] = {32.0f, 90.0f, 250.0f};

    // Draws the casters once per cascade into tiles side by side in one depth texture, then
    // records the matrices and distances for the surface shaders. It uses ordinary depth, so it
    // must run before draw_scene turns the depth range round.
    void shadow_pass(const RenderList& list, const RenderSettings& s) {
        // Leaving here keeps shadow_cascades at 0, which makes bind_material choose variants
        // without shadow code.
        if (list.suns.empty() || !list.suns[0].shadow || !s.shadows || s.shadow_distance <= 0.0f || !depth.ok()) return;
        // Adds cascades until one reaches the shadow distance. For 60 the first ends at 32, short
        // of it, and the second would reach 90, so there are two, ending at 32 and 60.
        int cascades = 1;
        while (cascades < GlTargets::MAX_CASCADES && CASCADE_FAR[cascades - 1] < s.shadow_distance) ++cascades;
        targets->ensure_shadow(cascades);
        const glm::vec3 d = list.suns[0].direction;
        // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun
        // uses z as up.
        const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // Looks from the origin, not from the eye, so light space only turns with the sun. The
        // texel snapping below relies on that fixed grid.
        const glm::mat4 light_view = glm::lookAt(glm::vec3(0.0f), d, up);
        const float back = 150.0f;  // casters this far beyond a cascade towards the sun still count
        glBindFramebuffer(GL_FRAMEBUFFER, targets->shadow_fbo);
        glViewport(0, 0, GlTargets::SHADOW_SIZE * cascades, GlTargets::SHADOW_SIZE);
        // glClear obeys the depth mask, which an earlier pass may have left off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the sun, more on steep slopes, so that lit surfaces
        // do not shadow themselves.
        glPolygonOffset(1.1f, 2.0f);
        depth.use();
        for (int i = 0; i < cascades; ++i) {
            const float far = std::min(CASCADE_FAR[i], s.shadow_distance);
            // A sphere that holds the view out to `far`: its centre half that distance ahead.
            const float r = far * 0.8f;
            const glm::vec3 centre = list.view.eye - list.view.eye_basis[2] * (far * 0.5f);
            // Snap the centre to whole texels so that shadows do not crawl as the eye moves.
            const float texel = 2.0f * r / GlTargets::SHADOW_SIZE;
            glm::vec3 c = glm::vec3(light_view * glm::vec4(centre, 1.0f));
            c.x = std::floor(c.x / texel) * texel;
            c.y = std::floor(c.y / texel) * texel;
            // The light looks down -z, so distances along it are -z, and the near plane is moved
            // `back` further towards the sun. It may be negative, which an orthographic projection
            // allows.
            const glm::mat4 proj = glm::ortho(c.x - r, c.x + r, c.y - r, c.y + r, -c.z - r - back, -c.z + r);
            const glm::mat4 light_vp = proj * light_view;
            glViewport(GlTargets::SHADOW_SIZE * i, 0, GlTargets::SHADOW_SIZE, GlTargets::SHADOW_SIZE);
            glUniformMatrix4fv(depth.loc("u_view_proj"), 1, GL_FALSE, glm::value_ptr(light_vp));
            // `culled` is overwritten for each batch, so it has to be drawn before the next one is
            // tested.
            for (const auto& b : list.shadow_casters)
                if (cull_to_cascade(b, light_view, c, r, back)) draw_instances(culled, false);
            fu.shadow_matrix[i] = light_vp;
            fu.shadow_far[i] = far;
            fu.shadow_texel[i] = texel;
            // The box is 2 * r + back deep and maps to depths 0 to 1. For far = 32 that is 201.2,
            // giving a bias of about 0.0001.
            fu.shadow_bias[i] = 0.02f / (2.0f * r + back);  // 2 cm in depth-buffer units
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        fu.shadow_cascades = cascades;
        // Shadows fade over the last fifth of the distance instead of ending at a hard edge.
        fu.shadow_fade_from = s.shadow_distance * 0.8f;
        fu.shadow_fade_to = s.shadow_distance;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets->shadow_tex);
        // Later code binds textures to the active unit without choosing one, as GlCache::texture
        // does, so unit 0 must be active again or the shadow map would be replaced.
        glActiveTexture(GL_TEXTURE0);
    }

    // `culled` = the instances of `b` whose bounding spheres reach the cascade's box in light
    // space (centre `c`, half size `r`, `back` more towards the sun); false when none do.
    bool cull_to_cascade(const DrawBatch& b, const glm::mat4& light_view, const glm::vec3& c, float r, float back) {
        culled.mesh = b.mesh;
        culled.instances.clear();
        const Aabb& box = b.mesh->aabb();
        // Half the box's diagonal: 1.73 for a cube of side 2.
        const float radius = glm::length(box.size()) * 0.5f;
        for (const DrawInstance& inst : b.instances) {
            const glm::vec3 p = glm::vec3(light_view * (inst.model * glm::vec4(box.center(), 1.0f)));
            // The largest of the three axis scales, so an unevenly scaled instance gets a sphere
            // that is too big rather than too small.
            const float scale = std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                          glm::length(glm::vec3(inst.model[2]))});
            const float k = radius * scale;
            if (std::abs(p.x - c.x) > r + k || std::abs(p.y - c.y) > r + k) continue;
            // Towards the sun is +z here. The box reaches `back` further on that side, because a
            // caster outside the view can still throw its shadow into it.
            if (p.z - c.z > r + back + k || c.z - p.z > r + k) continue;
            culled.instances.push_back(inst);
        }
        return !culled.instances.empty();
    }

    // Runs after the opaque batches so that covered pixels are skipped, and before the transparent
    // ones so that they blend over the sky.
    void sky_pass(const RenderList& list, const Environment& env) {
        if (!env.sky_enabled || !sky.ok()) return;
        glm::mat4 view_rot = list.view.view;
        // Without the eye's position, the inverse matrix turns screen points into pure view
        // directions.
        view_rot[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 inv = glm::inverse(list.view.projection * view_rot);
        sky.use();
        glUniformMatrix4fv(sky.loc("u_inv_view_proj"), 1, GL_FALSE, glm::value_ptr(inv));
        set_sky_uniforms(sky);
        glEnable(GL_DEPTH_TEST);
        // The sky lies at exactly the cleared depth, so a strict comparison would reject it
        // everywhere.
        glDepthFunc(depth_lequal);
        // At the far plane: only where nothing was drawn.
        if (reversed_z) glDepthRange(0.0, 0.0);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Range and comparison go back to the scene's values for the transparent batches that
        // follow.
        glDepthRange(0.0, 1.0);
        glDepthFunc(depth_less);
        ++stats.draw_calls;
    }

    void fullscreen() {
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.draw_calls;
    }

    // Bright parts, blurred by halving down a chain of levels and adding them back up; the
    // result is in the first level.
    bool glow_pass(const Environment& env) {
        if (!env.glow_enabled || env.glow_intensity <= 0.0f || !bright.ok() || !down.ok() || !tent.ok() || !spread.ok())
            return false;
        targets->ensure_glow();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        GLuint src = targets->resolved.tex;
        int sw = targets->resolved.width, sh = targets->resolved.height;
        // Each level reads the one before it; the first reads the resolved scene and keeps its
        // bright parts.
        for (int i = 0; i < GlTargets::GLOW_LEVELS; ++i) {
            GlTexTarget& g = targets->glow[i];
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glViewport(0, 0, g.width, g.height);
            glBindTexture(GL_TEXTURE_2D, src);
            if (i == 0) {
                bright.use();
                glUniform1i(bright.loc("u_src"), 0);
                glUniform1f(bright.loc("u_threshold"), env.glow_threshold);
                glUniform1f(bright.loc("u_bloom"), env.glow_bloom);
                fullscreen();
            } else {
                down.use();
                glUniform1i(down.loc("u_src"), 0);
                // Texel size of the level being read, not of the one being written.
                glUniform2f(down.loc("u_texel"), 1.0f / sw, 1.0f / sh);
                fullscreen();
            }
            src = g.tex;
            sw = g.width;
            sh = g.height;
        }
        // Back up the chain: each level blurred where it stands, then added to the one above.
        const auto pass = [this](GlProgram& program, const GlTexTarget& into, GLuint source) {
            glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
            glViewport(0, 0, into.width, into.height);
            glBindTexture(GL_TEXTURE_2D, source);
            program.use();
            glUniform1i(program.loc("u_src"), 0);
            fullscreen();
        };
        glBlendFunc(GL_ONE, GL_ONE);
        // Goes from the smallest level up, so each level already holds the sum of those below when
        // it is passed on. Blending is off for the blur, which replaces its target, and on for the
        // step that adds.
        for (int i = GlTargets::GLOW_LEVELS - 1; i > 0; --i) {
            glDisable(GL_BLEND);
            // The blur needs a target of its own, since a texture cannot be read while it is being
            // drawn into.
            pass(tent, targets->glow_tent[i], targets->glow[i].tex);
            glEnable(GL_BLEND);
            pass(spread, targets->glow[i - 1], targets->glow_tent[i].tex);
        }
        glDisable(GL_BLEND);
        return true;
    }

    // Choosing these at compile time spares each pixel the branches. As with standard_program, a
    // failed build is kept and gives null from then on.
    GlProgram* composite_program(bool glow, bool filmic, bool same_size) {
        std::unique_ptr<GlProgram>& p = composites[(glow ? 1 : 0) | (filmic ? 2 : 0) | (same_size ? 4 : 0)];
        if (!p) {
            p = std::make_unique<GlProgram>();
            std::string err;
            if (!p->build(glsl::FULLSCREEN_VS, glsl::composite_fragment(glow, filmic, same_size), err))
                logf("Renderer: the tone mapping shader did not compile: {}", err);
        }
        return p->ok() ? p.get() : nullptr;
    }

    void composite_pass(const Environment& env, bool glow, GLuint out_fbo, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        // False when the render scale is not 1, and the scene then has to be resized on its way to
        // the output.
        const bool same_size = targets->resolved.width == w && targets->resolved.height == h;
        GlProgram* composite = composite_program(glow, env.tonemap == ToneMap::Filmic, same_size);
        if (!composite) return;
        composite->use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets->resolved.tex);
        glUniform1i(composite->loc("u_scene"), 0);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, glow ? targets->glow[0].tex : 0);
        glUniform1i(composite->loc("u_glow"), 2);
        glUniform1f(composite->loc("u_glow_intensity"), env.glow_intensity);
        glUniform1f(composite->loc("u_exposure"), env.exposure);
        // Scales the curve so that the white point comes out as 1. White points below 1 count as
        // 1, which gives 1 / 0.401, about 2.49.
        glUniform1f(composite->loc("u_white_scale"), 1.0f / filmic_curve(std::max(1.0f, env.tonemap_white)));
        glActiveTexture(GL_TEXTURE0);
        fullscreen();
    }

    void render(const RenderList& list, const RenderSettings& s, GLuint out_fbo, int out_w, int out_h, float scale) {
        const Environment env = draw_scene(list, s, out_w, out_h, scale);
        finish(env, out_fbo, out_w, out_h);
    }

    // The first half of a frame: the scene into the floating-point target, resolved. Gives the
    // environment the second half finishes it with.
    Environment draw_scene(const RenderList& list, const RenderSettings& s, int out_w, int out_h, float scale) {
        stats = {};
        Environment env = list.environment;
        // A list without an environment is drawn over transparent black, with no sky, fog or glow.
        if (!list.has_environment) {
            env.sky_enabled = false;
            env.background = Color{0, 0, 0, 0};
            env.glow_enabled = false;
            env.fog_enabled = false;
        }
        // Never less than one pixel: 1 * 0.4 rounds to 0 and becomes 1.
        const int w = std::max(1, static_cast<int>(std::lround(out_w * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(out_h * scale)));
        targets->ensure_scene(w, h, s.msaa);
        setup_frame(list, env);
        shadow_pass(list, s);

        glBindFramebuffer(GL_FRAMEBUFFER, targets->scene_fbo());
        glViewport(0, 0, w, h);
        const glm::vec3 bg = linear(env.background);
        glClearColor(bg.r, bg.g, bg.b, env.background.a);
        glDepthMask(GL_TRUE);
        if (reversed_z) {
            // With GL's default range, clip depth is halved and shifted by 0.5, which would throw
            // away the precision that floats have near 0. The far plane is now 0, so that is also
            // the clear value.
            glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
            glClearDepth(0.0);
        }
        // Clearing the stencil obeys its write mask, just as clearing depth obeys the depth mask
        // set above.
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(depth_less);
        for (const auto& b : list.opaque)
            if (bind_material(*b.material)) draw_instances(b);
        sky_pass(list, env);
        // Drawn in the order of the list; nothing is sorted here, and blending depends on that
        // order.
        for (const auto& b : list.transparent)
            if (bind_material(*b.material)) draw_instances(b);
        glDisable(GL_STENCIL_TEST);
        stats.draw_calls += text.draw(list, fu.view_proj, list.view.eye_basis);
        stats.instances += static_cast<int>(list.labels.size());
        stats.batches = static_cast<int>(list.opaque.size() + list.transparent.size());
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        if (reversed_z) {
            glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
            glClearDepth(1.0);
        }
        glDepthFunc(GL_LESS);
        // Glow and tone mapping read the resolved texture, never the scene framebuffer itself.
        targets->resolve();
        return env;
    }

    // The second half: glow and tone mapping from the resolved scene into `out_fbo`.
    void finish(const Environment& env, GLuint out_fbo, int out_w, int out_h) {
        const bool glow = glow_pass(env);
        composite_pass(env, glow, out_fbo, out_w, out_h);
        // Every 30th frame, drops GPU copies, shader programs and pictures whose source or owner
        // no longer exists.
        if (frame % 30 == 0) {
            cache.collect();
            std::erase_if(custom, [](const auto& e) { return e.second.source.expired(); });
            for (auto it = pictures.begin(); it != pictures.end();) {
                if (!it->second.owner.expired()) {
                    ++it;
                    continue;
                }
                it->second.target.release();
                it = pictures.erase(it);
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
GlRenderer::~GlRenderer() = default;

RenderStats GlRenderer::draw_frame(const RenderList& list, const RenderSettings& s, int width, int height,
                                   double time) {
    impl_->time = time;
    // Framebuffer 0 is the window's own. The scene may be drawn larger or smaller by s.scale, and
    // composite_pass fits it to the window.
    impl_->render(list, s, 0, width, height, s.scale);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return impl_->stats;
}

// Draws one owner's picture, either whole or split over two calls: the Scene step stores the scene
// and its environment, and the Finish step turns them into the texture. The texture returned
// belongs to the renderer, so the caller must not delete it.
unsigned GlRenderer::draw_picture(const RenderList& list, const RenderSettings& s, int width, int height,
                                  double time, const std::shared_ptr<const void>& owner, PictureStep step) {
    if (!owner) return 0;
    Impl::Picture& p = impl_->pictures[owner.get()];
    // True for a new entry, whose weak_ptr is empty, and for an address that has passed to another
    // owner. Either way the old targets are dropped.
    if (p.owner.expired() || p.owner.lock() != owner) {
        p.target.release();
        p.targets.reset();
        p.owner = owner;
    }
    if (!p.targets) {
        p.targets = std::make_unique<GlTargets>();
        // Must match the main targets, since the depth direction is chosen once for the whole
        // renderer.
        p.targets->depth_format = impl_->main_targets.depth_format;
    }
    impl_->time = time;
    p.target.ensure(width, height, GL_RGBA8, false);
    impl_->targets = p.targets.get();
    if (step != PictureStep::Finish) {
        p.environment = impl_->draw_scene(list, s, width, height, 1.0f);
        p.scene_drawn = true;
    }
    // A scene drawn at another size is of no use: the picture keeps what it showed.
    const bool fits = p.targets->resolved.width == width && p.targets->resolved.height == height;
    if (step != PictureStep::Scene && p.scene_drawn && fits) {
        // finish may erase pictures, but not this one: the caller's `owner` keeps it alive, and
        // erasing other entries leaves `p` valid.
        impl_->finish(p.environment, p.target.fbo, width, height);
        p.scene_drawn = false;
    }
    impl_->targets = &impl_->main_targets;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p.target.tex;
}

// Draws at full size into an off-screen target and reads it back. glReadPixels waits for the GPU
// to finish, so this is slow compared with draw_frame.
Image GlRenderer::draw_image(const RenderList& list, const RenderSettings& s, int width, int height, double time) {
    impl_->time = time;
    GlTexTarget& t = impl_->main_targets.image;
    t.ensure(width, height, GL_RGBA8, false);
    impl_->render(list, s, t.fbo, width, height, 1.0f);
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first and Image gets the top row first. With a height of 3, image
    // row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y) std::copy_n(&raw[(height - 1 - y) * row], row, &img.rgba[y * row]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

}  // namespace zd

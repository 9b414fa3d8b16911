/*
 * Builds, adjusts and retires the visual nodes of a powered fighter. The makers attach nodes to
 * the fighter or the world and return pointers that do not own them; shell and glow start dark
 * until their strength or energy is raised, and free_one retires a node. crackle picks points on a
 * sphere and joins them through arc, which draws tracers with Fx. The shader and the meshes are
 * built on first use and shared, while each shell and each scorch has its own material, so
 * changing one leaves the others alone.
 */
#include "game/combat/power_fx.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/core/tween.h"
#include "engine/core/vec_math.h"
#include "engine/render/lights.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/ribbon_trail.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

// Rim glow in bands that run up the body; unshaded and additive, so it only ever brightens.
constexpr const char* SHELL_SHADER = R"(
#pragma surface unshaded transparent blend_add no_depth_write
uniform vec4 tint = vec4(0.4, 0.8, 1.0, 1.0);
uniform float strength = 1.0;

void fragment(inout Surface s) {
    float rim = pow(1.0 - clamp(dot(normalize(v_normal), view_dir), 0.0, 1.0), 2.4);
    float bands = 0.75 + 0.25 * sin(9.0 * u_time + 6.0 * v_local_pos.y);
    s.albedo = tint.rgb * 2.2;
    s.alpha = clamp(rim * bands * strength * tint.a, 0.0, 1.0);
}
)";

const std::shared_ptr<const Shader>& shell_shader() {
    static const std::shared_ptr<const Shader> shader = Shader::from_source(SHELL_SHADER, "power_shell");
    return shader;
}

const MeshRef& shell_mesh() {
    static const MeshRef mesh = Mesh::capsule(PowerFx::SHELL_RADIUS, PowerFx::SHELL_HEIGHT, 20, 6);
    return mesh;
}

// A disc of radius 1, so scorch can use the wanted radius directly as its horizontal scale.
const MeshRef& scorch_mesh() {
    static const MeshRef mesh = Mesh::cylinder(1.0f, 1.0f, 0.02f, 24);
    return mesh;
}

// A point at distance `radius` from the centre in a random direction tilted toward the top.
glm::vec3 crackle_point(const glm::vec3& centre, float radius, Pcg32& rng) {
    // The vertical range runs from -0.6 to 1, which puts more points above the centre than below
    // it. Normalizing then places the point on the sphere instead of inside it.
    const glm::vec3 d(static_cast<float>(rng.range(-1.0, 1.0)), static_cast<float>(rng.range(-0.6, 1.0)),
                      static_cast<float>(rng.range(-1.0, 1.0)));
    return centre + safe_normalize(d) * radius;
}

}  // namespace

MeshInstance3D* PowerFx::make_shell(Fighter& f, const Color& color) {
    auto mat = std::make_shared<ShaderMaterial>(shell_shader());
    mat->set_param("tint", color);
    mat->set_param("strength", 0.0f);
    auto* shell = f.add<MeshInstance3D>(shell_mesh(), mat);
    shell->set_name("PowerShell");
    shell->cast_shadow = false;
    shell->set_position({0.0f, 1.0f, 0.0f});
    return shell;
}

void PowerFx::set_shell_strength(MeshInstance3D* shell, float strength) {
    if (!shell) return;
    // The parameter name must match the shader's uniform. A shell with another kind of material is
    // left as it is.
    if (auto* mat = dynamic_cast<ShaderMaterial*>(shell->material.get())) mat->set_param("strength", strength);
}

void PowerFx::fit_shell(MeshInstance3D* shell, float scale) {
    // The scale doubles as the record of the last fit, so calling this every step with the same
    // value costs next to nothing.
    if (!shell || shell->scale().x == scale) return;
    shell->set_scale(glm::vec3(scale));
    // The centre rises with the scale, to 2 m for a body drawn at 2, so that the shell grows up
    // from the feet and not into the ground.
    shell->set_position({0.0f, scale, 0.0f});
}

// Reads the strength back from the material, giving 0 for a null shell, another material, or a
// parameter that is unset or not a float.
float PowerFx::shell_strength(const MeshInstance3D* shell) {
    const auto* mat = shell ? dynamic_cast<const ShaderMaterial*>(shell->material.get()) : nullptr;
    if (!mat) return 0.0f;
    const auto v = mat->param("strength");
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

OmniLight3D* PowerFx::make_glow(Fighter& f, const Color& color) {
    auto* glow = f.add<OmniLight3D>();
    glow->set_name("PowerGlow");
    glow->color = color;
    glow->energy = 0.0f;
    glow->range = 7.0f;
    glow->set_position({0.0f, 1.1f, 0.0f});
    return glow;
}

// The ribbons belong to the node they are added to, so the caller has to retire them through the
// returned list. Joints the body lacks are skipped: the list can be shorter than the names, and
// its indexes need not match them. Without a body or a place to add them it is empty.
std::vector<Weak<RibbonTrail>> PowerFx::make_ribbons(Fighter& f, std::initializer_list<std::string_view> joints,
                                                     const Color& color, float width, int length) {
    std::vector<Weak<RibbonTrail>> out;
    if (!f.character) return out;
    Node* home = Match::running();
    if (!home) home = f.parent();
    if (!home) return out;
    for (std::string_view name : joints) {
        Node3D* joint = f.character->joint(name);
        if (!joint) continue;
        auto* r = home->add<RibbonTrail>();
        r->target = joint;
        r->color = color;
        r->width = width;
        r->max_points = length;
        out.emplace_back(r);
    }
    return out;
}

void PowerFx::free_one(Node* n) {
    // Null is accepted because callers pass what a weak pointer returns, which may already be
    // gone.
    if (!n || n->is_queued_for_deletion()) return;
    if (auto* r = dynamic_cast<RibbonTrail*>(n))
        r->fade_out();
    else
        n->queue_free();
}

void PowerFx::arc(const glm::vec3& from, const glm::vec3& to, const Color& color, Pcg32& rng, int segments,
                  float jitter) {
    Fx* fx = Fx::ptr();
    // Leaving here draws nothing from the generator, so its later values depend on whether Fx
    // exists. The segment test also keeps the division below away from zero.
    if (!fx || segments < 1) return;
    const Color bright = color.times(2.2f);
    glm::vec3 prev = from;
    for (int i = 1; i <= segments; ++i) {
        // Points are spaced evenly before the jitter: four segments put them at 1/4, 1/2, 3/4 and
        // 1, and the last is exactly the end point.
        glm::vec3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(segments));
        if (i < segments)
            p += glm::vec3(static_cast<float>(rng.range(-1.0, 1.0)), static_cast<float>(rng.range(-1.0, 1.0)),
                           static_cast<float>(rng.range(-1.0, 1.0))) *
                 jitter;
        fx->tracer(prev, p, bright, 0.035, 0.07);
        prev = p;
    }
}

void PowerFx::crackle(const glm::vec3& centre, const Color& color, Pcg32& rng, float radius, int count) {
    for (int i = 0; i < count; ++i) {
        const glm::vec3 a = crackle_point(centre, radius, rng);
        const glm::vec3 b = crackle_point(centre, radius, rng);
        // Jitter grows with the radius, so large and small crackles look equally jagged: 0.28 m at
        // a radius of 0.8.
        arc(a, b, color, rng, 4, 0.35f * radius);
    }
}

void PowerFx::scorch(const glm::vec3& pos, float radius, const Color& color) {
    Match* match = Match::running();
    // Written as a negated test so that a NaN radius is refused along with zero and negative ones.
    if (!match || !match->is_inside_tree() || !(radius > 0.0f)) return;
    auto mat = StandardMaterial::make();
    mat->albedo = color.with_alpha(0.7f);
    mat->roughness = 1.0f;
    mat->transparency = Transparency::Alpha;
    auto* disc = match->add<MeshInstance3D>(scorch_mesh(), mat);
    disc->set_name("Scorch");
    disc->cast_shadow = false;
    // The small lift keeps the disc from flickering against the ground it lies on.
    disc->set_position(pos + glm::vec3(0.0f, 0.04f, 0.0f));
    disc->set_scale({radius, 1.0f, radius});
    // The fade starts from the same 0.7 alpha the material was given, so there is no jump. With
    // the 2 s fade the disc lives for 5.5 s in all.
    Tween::create(disc)
        ->interval(3.5)
        .value([mat](double a) { mat->albedo.a = static_cast<float>(a); }, 0.7, 0.0, 2.0)
        .callback([disc] { disc->queue_free(); });
}

}  // namespace zd::game

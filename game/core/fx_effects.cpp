// The pooled world effects of Fx and their animation.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/tween.h"
#include "engine/render/label3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

constexpr float HALF_PI = static_cast<float>(std::numbers::pi / 2.0);
// Room kept in every label's text so that numbers and short pop-ups never allocate.
constexpr std::size_t LABEL_TEXT_ROOM = 64;

// Every tracer, ring and flash sphere needs a material of its own, because its fade writes to the
// albedo; a shared one would fade them all together.
std::shared_ptr<StandardMaterial> glow_material(const Color& color) {
    auto m = StandardMaterial::make();
    m->shading = Shading::Unshaded;
    m->transparency = Transparency::Alpha;
    m->blend = BlendMode::Add;
    m->cull = CullMode::None;
    m->albedo = color;
    return m;
}

// White, fading from opaque at the centre to transparent at the edge.
std::shared_ptr<const Image> radial_gradient(int size) {
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    img->rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the centre in units of half the image size. With 64 pixels the centre
            // lies at 31.5, so the four middle pixels get alpha 249, while a corner has a distance
            // of about 1.39 and is clamped to 0.
            const float d = std::hypot(x - c, y - c) / (size * 0.5f);
            img->pixel(x, y)[3] = static_cast<std::uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
        }
    }
    return img;
}

// Meshes, particle material and fade ramp used in common by the effects. The box has edges of 1
// and the sphere a radius of 1, so that a node's scale is directly its size in metres.
struct Shared {
    MeshRef quad = Mesh::quad({1.0f, 1.0f});
    MeshRef box = Mesh::box({1.0f, 1.0f, 1.0f});
    MeshRef torus = Mesh::torus(0.9f, 1.0f, 24, 6);
    MeshRef sphere = Mesh::sphere(1.0f, 2.0f, 16, 8);
    std::shared_ptr<StandardMaterial> particle = [] {
        auto m = StandardMaterial::make();
        m->shading = Shading::Unshaded;
        m->billboard = Billboard::On;
        m->vertex_color_as_albedo = true;
        m->transparency = Transparency::Alpha;
        m->blend = BlendMode::Add;
        m->cull = CullMode::None;
        m->albedo_texture = radial_gradient(64);
        return m;
    }();
    std::vector<ColorStop> fade_ramp{{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
};

// Built on the first call, which comes from build_pools, and kept until the program ends.
const Shared& shared() {
    static const Shared s;
    return s;
}

void dress_emitter(Particles3D& p) {
    p.mesh = shared().quad;
    p.material = shared().particle;
    p.color_ramp = shared().fade_ramp;
}

void set_motion(Particles3D& p, double life, double speed_lo, double speed_hi, double size_lo, double size_hi,
                double gravity, const Color& color) {
    p.lifetime = static_cast<float>(life);
    p.speed_min = static_cast<float>(speed_lo);
    p.speed_max = static_cast<float>(speed_hi);
    p.size_min = static_cast<float>(size_lo);
    p.size_max = static_cast<float>(size_hi);
    p.gravity = {0.0f, static_cast<float>(gravity), 0.0f};
    p.color = color;
}

// Advances an age and tells whether the fade is still running. A duration of zero ends on the
// first step, so callers may divide by the duration once this has returned true.
bool fading_step(double& age, double duration, double dt) {
    age += dt;
    return age < duration;
}

// One overload per argument type keeps the kind of each value in the record: replay refuses a
// number where it expects a boolean, and a boolean where it expects a number.
Record fx_arg(const glm::vec3& v) {
    return Record::array({v.x, v.y, v.z});
}
Record fx_arg(const Color& c) {
    return Record::array({c.r, c.g, c.b, c.a});
}
Record fx_arg(double v) {
    return v;
}
Record fx_arg(int v) {
    return v;
}
Record fx_arg(bool v) {
    return v;
}

}  // namespace

// Packs the arguments in the order given, which must be the parameter order of the effect, since
// replay reads them by position. It returns before building the record when nobody listens or when
// the call is part of another effect.
template <class... A>
void Fx::forward(const char* name, const A&... args) {
    if (!mirror || muted_ > 0) return;
    FxCall call{name, Record::array()};
    (call.args.push_back(fx_arg(args)), ...);
    mirror(call);
}

// Runs once, from the constructor. Everything made here hangs under root_ and starts hidden or not
// emitting; the slots keep plain pointers to the nodes, so a pooled node must stay alive as long
// as this object is in use.
void Fx::build_pools() {
    root_ = add<Node3D>("FxRoot");
    root_->set_interpolated(false);
    for (auto& p : particles_) {
        p = root_->add<Particles3D>();
        dress_emitter(*p);
        p->one_shot = true;
        p->explosiveness = 1.0f;
        // Size the particle store once, so that bursts never allocate.
        p->amount = MAX_BURST;
        p->emitting = false;
        p->process(0.0);
    }
    for (auto& t : tracers_) {
        t.material = glow_material(Color(1, 1, 1, 1));
        t.node = root_->add<MeshInstance3D>(shared().box, t.material);
        t.node->cast_shadow = false;
        t.node->set_visible(false);
    }
    for (auto& r : rings_) {
        r.material = glow_material(Color(1, 1, 1, 1));
        r.node = root_->add<MeshInstance3D>(shared().torus, r.material);
        r.node->cast_shadow = false;
        r.node->set_visible(false);
    }
    for (auto& l : labels_) {
        l.node = root_->add<Label3D>();
        l.node->billboard = Billboard::On;
        l.node->no_depth_test = true;
        l.node->pixel_size = 0.012f;
        l.node->outline_size = 12;
        l.node->font_size = 48;
        l.node->text.reserve(LABEL_TEXT_ROOM);
        l.node->set_visible(false);
    }
    for (auto& l : lights_) {
        l.node = root_->add<OmniLight3D>();
        l.node->set_visible(false);
    }
}

// The index is not checked, here or in the three getters that follow: it must lie between 0 and
// the size of the pool minus 1.
MeshInstance3D* Fx::tracer_node(int i) const {
    return tracers_[i].node;
}
MeshInstance3D* Fx::ring_node(int i) const {
    return rings_[i].node;
}
Label3D* Fx::label_node(int i) const {
    return labels_[i].node;
}
OmniLight3D* Fx::light_node(int i) const {
    return lights_[i].node;
}

void Fx::burst(const glm::vec3& pos, const Color& color, int count, double speed, double size, double life,
               double gravity, double spread, const glm::vec3& dir) {
    // Forwarding has to come before the suppression in each effect; the other way round muted_
    // would already be raised and the call would never reach the mirror. The arguments go out as
    // received, before the count is clamped.
    forward("burst", pos, color, count, speed, size, life, gravity, spread, dir);
    Suppress inside(*this);
    // The cursor walks round the pool without asking whether an emitter is still busy, so the 73rd
    // burst takes over the emitter of the first.
    Particles3D* p = particles_[particle_cursor_];
    particle_cursor_ = (particle_cursor_ + 1) % PARTICLE_POOL;
    p->emitting = false;
    p->set_position(pos);
    // The upper limit keeps within the room set aside in build_pools; a count of zero or less
    // still releases one particle.
    p->amount = std::clamp(count, 1, MAX_BURST);
    p->direction = dir;
    p->spread = static_cast<float>(spread);
    // Each particle gets between 40 and 100 percent of the speed and 50 to 100 percent of the
    // size; the defaults give speeds of 2.4 to 6 and sizes of 0.09 to 0.18.
    set_motion(*p, life, 0.4 * speed, speed, 0.5 * size, size, gravity, color);
    p->restart();
}

// Only a preset for burst, as is sparks: the mirror sees a burst call with the adjusted colour,
// and replay knows neither of the two names.
void Fx::debris(const glm::vec3& pos, const Color& color, int count, double speed) {
    burst(pos, color.times(0.9f), count, speed, 0.28, 0.9, -22.0, 70.0, {0, 1, 0});
}

void Fx::sparks(const glm::vec3& pos, const glm::vec3& normal, const Color& color) {
    burst(pos, color.times(1.6f), 7, 5.0, 0.09, 0.28, -6.0, 35.0, normal);
}

std::unique_ptr<Particles3D> Fx::make_emitter(const Color& color, double rate, double life, double size,
                                              double velocity, double gravity) {
    auto p = std::make_unique<Particles3D>();
    dress_emitter(*p);
    // Rate times life is the number of particles alive at once: 40 per second living 0.5 s need
    // 20. Very low rates are raised to 2.
    p->amount = std::max(2, static_cast<int>(rate * life));
    p->one_shot = false;
    p->explosiveness = 0.0f;
    p->spread = 180.0f;
    set_motion(*p, life, 0.3 * velocity, velocity, 0.6 * size, size, gravity, color);
    p->emitting = true;
    return p;
}

void Fx::tracer(const glm::vec3& from, const glm::vec3& to, const Color& color, double width, double life) {
    forward("tracer", from, to, color, width, life);
    Suppress inside(*this);
    const float dist = glm::length(to - from);
    // Written as a negation so that a distance of NaN is refused as well. The test comes before
    // the cursor moves, so a line that is too short uses up no slot, although it has been
    // forwarded.
    if (!(dist >= 0.1f)) return;
    TracerSlot& t = tracers_[tracer_cursor_];
    tracer_cursor_ = (tracer_cursor_ + 1) % TRACER_POOL;
    // Looking along the line with +y up; a vertical line takes another up axis, so the
    // basis never degenerates.
    Transform3 xf = Transform3::looking_at((from + to) * 0.5f, to);
    const auto w = static_cast<float>(width);
    xf.basis[0] *= w;
    xf.basis[1] *= w;
    xf.basis[2] *= dist;
    t.node->set_transform(xf);
    t.node->set_visible(true);
    t.material->albedo = color;
    t.fade = {0.0, life, true, color};
}

void Fx::ring(const glm::vec3& pos, const Color& color, double radius, double duration, bool flat,
              double thickness) {
    forward("ring", pos, color, radius, duration, flat, thickness);
    Suppress inside(*this);
    RingSlot& r = rings_[ring_cursor_];
    ring_cursor_ = (ring_cursor_ + 1) % RING_POOL;
    r.radius = radius;
    r.thickness = thickness;
    r.flat = flat;
    r.fade = {0.0, duration, true, color};
    r.material->albedo = color;
    r.node->set_position(pos);
    r.node->set_visible(true);
    // Sets the starting size and colour at once; otherwise the reused node could be drawn with the
    // size its last ring ended with.
    animate_ring(r);
}

void Fx::flash_sphere(const glm::vec3& pos, const Color& color, double radius, double duration) {
    forward("flash_sphere", pos, color, radius, duration);
    Suppress inside(*this);
    SphereFade s;
    s.material = glow_material(color);
    auto* node = root_->add<MeshInstance3D>(shared().sphere, s.material);
    node->cast_shadow = false;
    node->set_position(pos);
    node->set_scale(glm::vec3(static_cast<float>(radius * 0.3)));
    // Kept as a weak handle, since the node may be freed elsewhere before the fade ends; animate
    // then finds null and drops the entry.
    s.node = node;
    s.radius = radius;
    s.fade = {0.0, duration, true, color};
    spheres_.push_back(std::move(s));
}

void Fx::light_flash(const glm::vec3& pos, const Color& color, double energy, double radius,
                     double duration) {
    forward("light_flash", pos, color, energy, radius, duration);
    Suppress inside(*this);
    LightSlot& l = lights_[light_cursor_];
    light_cursor_ = (light_cursor_ + 1) % LIGHT_POOL;
    l.node->set_position(pos);
    l.node->color = color;
    l.node->range = static_cast<float>(radius);
    l.node->energy = static_cast<float>(energy);
    l.node->set_visible(true);
    // The starting energy is kept apart from the node, whose own value is overwritten by each step
    // of the fade.
    l.energy = energy;
    l.fade = {0.0, duration, true, color};
}

// Composed of the other effects, all sized from the radius: at 6 m the fast burst has speed 9.6,
// the sphere radius 5.4, the ring radius 7.2 and the light range 18. A receiver gets the single
// explosion call and builds the same parts again, including the shake and the sound.
void Fx::explosion(const glm::vec3& pos, double radius, const Color& color) {
    forward("explosion", pos, radius, color);
    Suppress inside(*this);
    burst(pos, color.times(1.8f), 30, radius * 1.6, 0.6, 0.7, -3.0);
    burst(pos, Color(0.25f, 0.22f, 0.2f, 0.9f), 16, radius * 0.9, 0.9, 1.1, 1.0);
    flash_sphere(pos, color.times(1.5f), radius * 0.9, 0.3);
    ring(pos + glm::vec3(0, 0.2f, 0), color, radius * 1.2, 0.4, true);
    light_flash(pos + glm::vec3(0, 1, 0), color, 6.0, radius * 3.0, 0.3);
    // Trauma grows with the radius, 0.5 at 6 m, but stays at 0.15 up to 1.8 m and at 0.7 from 8.4
    // m. The distance to the camera plays no part.
    shake(std::clamp(radius / 12.0, 0.15, 0.7));
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("explosion", pos, 2.0);
}

// Takes the next label and resets what an earlier use may have changed, such as the larger scale
// of a head hit. The caller must still set the text, the motion times and fade.duration, which is
// left at 0 and would end the label on the next step.
Fx::LabelSlot& Fx::next_label(const glm::vec3& pos, const Color& color, int font_size) {
    LabelSlot& l = labels_[label_cursor_];
    label_cursor_ = (label_cursor_ + 1) % NUMBER_POOL;
    l.start = pos;
    l.node->set_position(pos);
    l.node->modulate = color;
    l.node->outline_modulate = Color(0, 0, 0, 0.85f);
    l.node->font_size = font_size;
    l.node->set_scale(glm::vec3(1.0f));
    l.node->set_visible(true);
    l.fade = {0.0, 0.0, true, color};
    return l;
}

void Fx::damage_number(const glm::vec3& pos, double amount, const Color& color, bool head) {
    // A random shift of up to 0.3 m sideways keeps the numbers of rapid hits on one target from
    // covering each other.
    const glm::vec3 at = pos + glm::vec3(static_cast<float>(rng_.range(-0.3, 0.3)), 0.2f,
                                         static_cast<float>(rng_.range(-0.3, 0.3)));
    LabelSlot& l = next_label(at, color, head ? 64 : 44);
    char digits[32];
    // The limits make the conversion to an integer well defined and the digits fit the buffer; an
    // infinite or NaN amount is shown as 0. Halves round away from zero, so 12.5 reads 13.
    const double whole = std::isfinite(amount) ? std::clamp(std::round(amount), -1e15, 1e15) : 0.0;
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(whole)).ptr;
    l.node->text.assign(digits, end);
    l.node->set_scale(glm::vec3(head ? 1.3f : 1.0f));
    l.rise = 1.6;
    l.rise_time = 0.8;
    l.fade_delay = 0.25;
    l.fade_time = 0.8;
    // Fade delay plus fade time, 0.25 + 0.8, so the label is hidden just as it becomes fully
    // transparent. text_popup follows the same rule with 0.5 + 0.7; change the three values
    // together.
    l.fade.duration = 1.05;
}

void Fx::text_popup(const glm::vec3& pos, const std::string& text, const Color& color, int size) {
    LabelSlot& l = next_label(pos, color, size);
    l.node->text.assign(text);
    l.rise = 1.2;
    l.rise_time = 1.0;
    l.fade_delay = 0.5;
    l.fade_time = 0.7;
    l.fade.duration = 1.2;
}

void Fx::animate_ring(RingSlot& r) {
    const double k = r.fade.duration > 0.0 ? std::min(r.fade.age / r.fade.duration, 1.0) : 1.0;
    // The size follows a cubic ease-out while the alpha falls evenly. Halfway through, e is 0.875,
    // so a ring of radius 5 already measures 0.2 + 4.8 × 0.875 = 4.4, at half its alpha.
    const double e = ease_value(k, Trans::Cubic, Ease::Out);
    const double s = 0.2 + (r.radius - 0.2) * e;
    const double h = 0.2 * r.thickness + (r.radius * 0.08 * r.thickness - 0.2 * r.thickness) * e;
    const glm::mat3 scale(glm::vec3(s, 0, 0), glm::vec3(0, h, 0), glm::vec3(0, 0, s));
    const glm::mat3 turn = r.flat ? glm::mat3(1.0f) : basis_from_euler({HALF_PI, 0.0f, 0.0f});
    // The scale applies first, while the ring still lies flat, and the quarter turn about x then
    // stands it up; in the other order the thickness would be applied to the wrong axis.
    r.node->set_basis(turn * scale);
    r.material->albedo = r.fade.color.with_alpha(static_cast<float>(r.fade.color.a * (1.0 - k)));
}

void Fx::animate(double dt) {
    for (TracerSlot& t : tracers_) {
        if (!t.fade.active) continue;
        if (!fading_step(t.fade.age, t.fade.duration, dt)) {
            t.fade.active = false;
            t.node->set_visible(false);
            continue;
        }
        // Computed from the stored starting alpha rather than the current one, so the steps do not
        // compound.
        t.material->albedo.a = static_cast<float>(t.fade.color.a * (1.0 - t.fade.age / t.fade.duration));
    }
    for (RingSlot& r : rings_) {
        if (!r.fade.active) continue;
        const bool going = fading_step(r.fade.age, r.fade.duration, dt);
        animate_ring(r);
        if (!going) {
            r.fade.active = false;
            r.node->set_visible(false);
        }
    }
    for (LabelSlot& l : labels_) {
        if (!l.fade.active) continue;
        const bool going = fading_step(l.fade.age, l.fade.duration, dt);
        const double a = l.fade.age;
        const double up = l.rise * std::min(a / l.rise_time, 1.0);
        l.node->set_position(l.start + glm::vec3(0.0f, static_cast<float>(up), 0.0f));
        // A damage number at age 0.65 s is (0.65 - 0.25) / 0.8 = half faded and has risen 1.3 of
        // its 1.6 m.
        const double alpha = 1.0 - std::clamp((a - l.fade_delay) / l.fade_time, 0.0, 1.0);
        l.node->modulate.a = static_cast<float>(l.fade.color.a * alpha);
        // The 0.85 repeats the outline alpha set in next_label, and the two must agree or the
        // outline jumps on the first step.
        l.node->outline_modulate.a = static_cast<float>(0.85 * alpha);
        if (!going) {
            l.fade.active = false;
            l.node->set_visible(false);
        }
    }
    for (LightSlot& l : lights_) {
        if (!l.fade.active) continue;
        if (!fading_step(l.fade.age, l.fade.duration, dt)) {
            l.fade.active = false;
            l.node->set_visible(false);
            continue;
        }
        l.node->energy = static_cast<float>(l.energy * (1.0 - l.fade.age / l.fade.duration));
    }
    for (std::size_t i = 0; i < spheres_.size();) {
        SphereFade& s = spheres_[i];
        MeshInstance3D* node = s.node.get();
        const bool going = node && fading_step(s.fade.age, s.fade.duration, dt);
        if (!going) {
            if (node) node->queue_free();
            // The last entry fills the gap, which is cheap but does not keep the order. The index
            // stays where it is, so the entry moved in gets its own step in this same pass.
            spheres_[i] = std::move(spheres_.back());
            spheres_.pop_back();
            continue;
        }
        const double k = s.fade.age / s.fade.duration;
        // Grows from 30 percent to the full radius: a sphere of radius 3 starts at 0.9, as
        // flash_sphere set it, and measures 1.95 halfway.
        node->set_scale(glm::vec3(static_cast<float>(s.radius * (0.3 + 0.7 * k))));
        s.material->albedo.a = static_cast<float>(s.fade.color.a * (1.0 - k));
        ++i;
    }
}

}  // namespace zd::game

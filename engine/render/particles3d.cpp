/*
 * Simulates particles in a fixed pool of slots. Each process call first matches the pool to
 * amount, then ages and moves the live particles, and last works out how many releases are due and
 * spawns them into the slots in ring order. The cycle clock advances after emission, so a time of
 * exactly zero marks the first step of a cycle, which restart brings back.
 */
#include "engine/render/particles3d.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace zd {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr int MAX_AMOUNT = 10000;  // far beyond any effect; a bigger count is a broken value

float finite_or(float v, float def) { return std::isfinite(v) ? v : def; }
glm::vec3 finite_or(const glm::vec3& v, const glm::vec3& def) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : def;
}

std::shared_ptr<Material> default_material() {
    // One material shared by the emitters that keep the default. Editing it through one emitter
    // changes the others too, so assign a new one instead.
    static const std::shared_ptr<StandardMaterial> m = [] {
        auto mat = StandardMaterial::make();
        mat->shading = Shading::Unshaded;
        mat->transparency = Transparency::Alpha;
        mat->billboard = Billboard::On;
        mat->cull = CullMode::None;
        return mat;
    }();
    return m;
}

}  // namespace

// Seeding from the node's id ties the random sequence to the node.
Particles3D::Particles3D() : VisualInstance3D("Particles3D"), rng_(id()) {
    set_physics_process(false);
    mesh = Mesh::quad({1.0f, 1.0f});
    material = default_material();
}

void Particles3D::restart() {
    for (auto& p : particles_) p.alive = false;
    time_ = 0.0;
    emitted_ = 0;
    emit_debt_ = 0.0;
    next_slot_ = 0;
    emitting = true;
}

std::size_t Particles3D::alive_count() const {
    return static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

Color Particles3D::ramp_at(float t) const {
    if (color_ramp.empty()) return Color{};
    if (t <= color_ramp.front().offset) return color_ramp.front().color;
    // Stops must be in ascending order of offset. With stops at 0, 0.4 and 1, t = 0.7 falls in the
    // second span and blends halfway.
    for (std::size_t i = 1; i < color_ramp.size(); ++i) {
        const ColorStop& a = color_ramp[i - 1];
        const ColorStop& b = color_ramp[i];
        if (t <= b.offset) {
            const float span = b.offset - a.offset;
            return a.color.lerp(b.color, span > 0.0f ? (t - a.offset) / span : 1.0f);
        }
    }
    return color_ramp.back().color;
}

Color Particles3D::particle_color(const Particle& p) const {
    const float life = lifetime > 0.0f && std::isfinite(lifetime) ? lifetime : 1.0f;
    const Color r = ramp_at(std::clamp(p.age / life, 0.0f, 1.0f));
    return {color.r * r.r, color.g * r.g, color.b * r.b, color.a * r.a};
}

void Particles3D::spawn(Particle& p, const Transform3& at) {
    const auto rnd = [this](float lo, float hi) { return static_cast<float>(rng_.range(lo, hi)); };
    // A direction within the cone, uniform over its solid angle.
    glm::vec3 axis = at.xform_dir(finite_or(direction, glm::vec3(0, 1, 0)));
    axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float half = std::clamp(finite_or(spread, 0.0f), 0.0f, 180.0f) * PI / 180.0f;
    // The area of a spherical cap grows linearly with the cosine, so drawing the cosine evenly
    // avoids crowding at the axis. For a spread of 60 degrees and a draw of 0.5, cos_t is 0.75,
    // about 41 degrees off the axis.
    const float cos_t = 1.0f - rnd(0.0f, 1.0f) * (1.0f - std::cos(half));
    const float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
    const float phi = rnd(0.0f, 2.0f * PI);
    // The cross product with a nearly parallel helper would be close to zero, so a steep axis uses
    // x instead of y.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis)), v = glm::cross(axis, u);
    const glm::vec3 dir = axis * cos_t + (u * std::cos(phi) + v * std::sin(phi)) * sin_t;

    p.origin = at.origin;
    p.position = at.origin;
    if (emission_sphere_radius > 0.0f && std::isfinite(emission_sphere_radius)) {
        glm::vec3 off;
        // Draws from the cube until a point falls inside the unit ball, which spreads the starts
        // evenly through the volume. p.origin stays at the emitter, giving radial acceleration a
        // direction.
        do off = {rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)};
        while (glm::dot(off, off) > 1.0f);
        p.position += off * emission_sphere_radius;
    }
    // A bound that is no number takes the other one (or 0 when neither is).
    const auto between = [&rnd](float a, float b) {
        const float lo = finite_or(a, finite_or(b, 0.0f)), hi = finite_or(b, lo);
        return rnd(std::min(lo, hi), std::max(lo, hi));
    };
    p.velocity = dir * between(speed_min, speed_max);
    p.size = between(size_min, size_max);
    p.radial_accel = between(radial_accel_min, radial_accel_max);
    p.age = 0.0f;
    p.alive = true;
}

void Particles3D::process(double dt) {
    const int n = std::clamp(amount, 1, MAX_AMOUNT);
    if (particles_.size() != static_cast<std::size_t>(n)) {
        if (amount > MAX_AMOUNT) logf("Particles3D: {} particles are too many; keeping {}", amount, MAX_AMOUNT);
        particles_.assign(static_cast<std::size_t>(n), Particle{});
        // The old index could lie beyond a smaller pool. Resizing also discards the particles in
        // flight.
        next_slot_ = 0;
    }
    const float life = lifetime > 0.0f && std::isfinite(lifetime) ? lifetime : 1.0f;
    const float fdt = static_cast<float>(dt);
    for (auto& p : particles_) {
        if (!p.alive) continue;
        p.age += fdt;
        if (p.age >= life) {
            p.alive = false;
            continue;
        }
        glm::vec3 acc = finite_or(gravity, glm::vec3(0.0f));
        const glm::vec3 out = p.position - p.origin;
        if (p.radial_accel != 0.0f && glm::dot(out, out) > 1e-8f) acc += glm::normalize(out) * p.radial_accel;
        // Velocity is updated before position, so the new acceleration already acts on this step's
        // movement.
        p.velocity += acc * fdt;
        p.position += p.velocity * fdt;
    }
    if (!emitting) return;

    const Transform3 at = global_transform();
    // Releases are spread over the part (1 - explosiveness) of the lifetime.
    const double window = life * (1.0 - std::clamp(finite_or(explosiveness, 0.0f), 0.0f, 1.0f));
    int due;
    if (one_shot) {
        // Counts the releases due since the start of the cycle, then subtracts those made. With n
        // = 8 and a window of 1 second, three are due by 0.25 seconds.
        due = window <= 0.0 ? n : std::min(n, static_cast<int>(std::floor(time_ / window * n)) + 1);
        due -= emitted_;
    } else {
        emit_debt_ += window <= 0.0 ? (time_ == 0.0 ? n : 0) : dt * n / window;
        due = static_cast<int>(emit_debt_);
        // The fraction is carried over, so the average rate holds at any step length: 8 per second
        // at 60 steps per second adds about 0.13 each step.
        emit_debt_ -= due;
        if (time_ == 0.0 && window > 0.0) due = std::max(due, 1);
        if (window <= 0.0 && time_ > 0.0 && alive_count() == 0) due = n;  // explosive loop: next burst
    }
    for (int i = 0; i < due; ++i) {
        spawn(particles_[next_slot_], at);
        next_slot_ = (next_slot_ + 1) % particles_.size();
        ++emitted_;
    }
    time_ += dt;
    // Clears the flag but leaves the counters, so replaying a one-shot takes restart, not just
    // setting emitting.
    if (one_shot && emitted_ >= n) emitting = false;
}

}  // namespace zd

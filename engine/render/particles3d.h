#pragma once
// A CPU particle emitter. Particles live in world space (moving the emitter does not drag the
// ones already out) and are drawn in index order as copies of `mesh` (a 1 x 1 quad unless set)
// with `material`, normally a camera-facing billboard. Each particle's colour is `color` times
// the colour ramp at its age.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace zd {

struct ColorStop {
    float offset;  // 0 at birth, 1 at the end of life
    Color color;
};

class Particles3D : public VisualInstance3D {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float size = 1.0f;
        float radial_accel = 0.0f;
        glm::vec3 origin{0.0f};  // the emitter's position at birth (radial acceleration pulls to it)
        bool alive = false;
    };

    Particles3D();

    int amount = 8;
    float lifetime = 1.0f;
    bool one_shot = false;       // releases `amount` particles once, then stops emitting
    float explosiveness = 0.0f;  // 1 releases them all at once, 0 evenly over the lifetime
    bool emitting = true;

    glm::vec3 direction{0, 1, 0};  // in the emitter's space
    float spread = 45.0f;          // half angle of the cone of directions, degrees (180 = all)
    float speed_min = 1.0f, speed_max = 1.0f;
    float size_min = 1.0f, size_max = 1.0f;
    float radial_accel_min = 0.0f, radial_accel_max = 0.0f;  // towards (-) or away from the birth point
    glm::vec3 gravity{0, -9.8f, 0};
    float emission_sphere_radius = 0.0f;  // particles start anywhere within it (0 = at the centre)
    Color color{1, 1, 1, 1};
    std::vector<ColorStop> color_ramp;  // empty = constant

    MeshRef mesh;
    std::shared_ptr<Material> material;

    // Starts over: kills every particle and emits from the beginning.
    void restart();
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t alive_count() const;
    // A particle's colour at its age.
    Color particle_color(const Particle& p) const;

    void process(double dt) override;

private:
    void spawn(Particle& p, const Transform3& at);
    Color ramp_at(float t) const;

    std::vector<Particle> particles_;
    Pcg32 rng_;
    double time_ = 0.0;      // seconds since the cycle began
    int emitted_ = 0;        // particles released this cycle (one-shot)
    double emit_debt_ = 0.0;  // continuous emission owed
    std::size_t next_slot_ = 0;
};

}  // namespace zd

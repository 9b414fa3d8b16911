/*
 * Runs the safe circle as a small state machine: calm, then shrink and hold for each row of a
 * phase table, then done. Offline and on the server `tick` moves the stage, radius and centre, and
 * `begin_phase` draws the next circle. A client instead stores the server's numbers in `apply_net`
 * and lets `tick_client` ease toward them, so it never draws random numbers or changes stage
 * itself. Both write the same `state`, from which `process` places the wall and the next-circle
 * tube each frame. `setup` has to run first, because it chooses the table, seeds the draws and
 * creates the meshes.
 */
#include "game/world/storm.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "game/world/world_data.h"

namespace zd::game {

namespace {

constexpr double TAU = 6.28318530717958647692;

// A tube without caps: seen from inside, the sky above stays clear.
MeshRef open_tube(float height, int segs) {
    // The tube has radius 1, so the node's x and z scale is directly the circle's radius in
    // metres.
    MeshData d;
    // The loop runs to segs inclusive: the last column repeats the first position with u = 1, so
    // the texture closes without a seam. 96 segments give 97 columns and 194 vertices.
    for (int i = 0; i <= segs; ++i) {
        const float a = static_cast<float>(TAU * i / segs);
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        for (float y : {height * 0.5f, -height * 0.5f}) {
            d.positions.push_back({n.x, y, n.z});
            d.normals.push_back(n);
            d.uvs.push_back({static_cast<float>(i) / segs, y > 0 ? 0.0f : 1.0f});
        }
    }
    for (int i = 0; i < segs; ++i) {
        // Each column holds top then bottom, so a and b are this column's pair, c and e the next
        // one's; the two triangles share the edge b-c.
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, e = a + 3;
        d.indices.insert(d.indices.end(), {a, c, b, b, c, e});
    }
    return Mesh::from_data(std::move(d));
}

std::shared_ptr<StandardMaterial> glow_material(const Color& albedo, const Color& emission, float energy) {
    auto m = StandardMaterial::make();
    m->albedo = albedo;
    m->emission_enabled = true;
    m->emission = emission;
    m->emission_energy = energy;
    m->transparency = Transparency::Alpha;
    // Without culling the tube shows from both sides, from within the circle and from out in the
    // storm.
    m->cull = CullMode::None;
    m->shading = Shading::Unshaded;
    return m;
}

}  // namespace

// Radii must fall from row to row, since the room for moving the centre is the difference between
// two of them. The zero hold of the last row lets `tick` go straight from shrink to done. At speed
// 1 the whole run takes 45 s of calm, 335 s of shrinking and 105 s of holds.
const std::array<StormPhase, 7> Storm::BR_PHASES{{
    {720.0, 80.0, 30.0, 1.0},
    {460.0, 65.0, 25.0, 2.0},
    {270.0, 55.0, 20.0, 3.0},
    {140.0, 45.0, 15.0, 5.0},
    {65.0, 35.0, 10.0, 8.0},
    {25.0, 30.0, 5.0, 10.0},
    {4.0, 25.0, 0.0, 14.0},
}};

const std::array<StormPhase, 11> Storm::TECH_PHASES{{
    {900.0, 35.0, 15.0, 1.0},
    {740.0, 35.0, 15.0, 1.5},
    {600.0, 35.0, 14.0, 2.0},
    {480.0, 33.0, 14.0, 2.5},
    {380.0, 32.0, 13.0, 3.5},
    {290.0, 30.0, 12.0, 4.5},
    {210.0, 28.0, 11.0, 6.0},
    {140.0, 26.0, 10.0, 8.0},
    {80.0, 24.0, 8.0, 10.0},
    {35.0, 22.0, 5.0, 12.0},
    {4.0, 20.0, 0.0, 16.0},
}};

double StormState::margin(double x, double z) const {
    // The centre is a 2D vector, so its y is the world's z, here and in the other functions.
    const double dx = x - center.x, dz = z - center.y;
    return radius - std::sqrt(dx * dx + dz * dz);
}

std::array<double, StormState::NET_SIZE> StormState::to_net() const {
    // The order is a contract with `apply_net`, which reads the same indices. The from_ values are
    // not sent, as a client eases instead of replaying the shrink.
    return {static_cast<double>(stage), static_cast<double>(phase_index), timer, radius, center.x, center.y,
            to_radius, to_center.x, to_center.y, damage_per_sec};
}

double storm_ease(double t) {
    // The straight part keeps the speed from falling to zero: 0.6 of the average at both ends and
    // 1.2 in the middle. A quarter of the way through, the result is 0.4 * 0.15625 + 0.6 * 0.25 =
    // 0.2125.
    return 0.4 * (3.0 * t * t - 2.0 * t * t * t) + 0.6 * t;
}

Storm::Storm() : Node3D("Storm") {
    // The span only points at the static table, so the state can be copied cheaply and the rows
    // outlive it.
    state.phases = BR_PHASES;
    set_interpolated(false);
}

void Storm::setup(bool tech_mode, std::uint64_t seed) {
    if (tech_mode)
        state.phases = TECH_PHASES;
    else
        state.phases = BR_PHASES;
    rng_.seed(seed);
    // The meshes are made once. A later call swaps the table and reseeds, but leaves stage, timer
    // and circle as they stand.
    if (!wall_) {
        wall_mat_ = glow_material(Color(0.55f, 0.2f, 0.95f, 0.28f), Color(0.5f, 0.15f, 0.9f), 1.4f);
        wall_ = add<MeshInstance3D>(open_tube(600.0f, 96), wall_mat_);
        wall_->cast_shadow = false;
        wall_->set_interpolated(false);
        next_ = add<MeshInstance3D>(open_tube(220.0f, 96),
                                    glow_material(Color(1, 1, 1, 0.12f), Color(1, 1, 1), 0.8f));
        next_->cast_shadow = false;
        next_->set_interpolated(false);
    }
    apply_visuals();
}

const char* Storm::stage_text() const {
    switch (state.stage) {
        case StormStage::calm: return "Storm forms in";
        case StormStage::shrink: return "Storm closing";
        case StormStage::hold: return "Next storm in";
        case StormStage::done: return "Final circle";
    }
    return "";
}

void Storm::tick(double dt, double speed) {
    StormState& s = state;
    const double step = dt * speed;
    pulse_ += step;
    switch (s.stage) {
        case StormStage::calm:
            s.timer -= step;
            if (s.timer <= 0.0) {
                // Listeners of `calm_over` run while the stage is still calm; `phase_started`
                // follows from `begin_phase` once the new phase is fully set.
                calm_over.emit();
                begin_phase(0);
            }
            break;
        case StormStage::shrink: {
            s.timer -= step;
            const StormPhase& row = s.phases[s.phase_index];
            // Progress comes from the time left, so the radius is recomputed from the start values
            // and gathers no error. In the first battle royale phase with 20 of 80 s left, t =
            // 0.75, e = 0.7875 and the radius is 1150 - 430 * 0.7875, about 811 m.
            const double t = 1.0 - std::clamp(s.timer / row.shrink, 0.0, 1.0);
            const double e = storm_ease(t);
            s.radius = s.from_radius + (s.to_radius - s.from_radius) * e;
            s.center = s.from_center + (s.to_center - s.from_center) * e;
            if (s.timer <= 0.0) {
                // Snapping to the target makes the next phase start from the exact circle. Time
                // past zero is dropped, and one tick makes at most one change of stage.
                s.radius = s.to_radius;
                s.center = s.to_center;
                s.stage = StormStage::hold;
                s.timer = row.hold;
                if (row.hold <= 0.0 && s.phase_index + 1 >= static_cast<int>(s.phases.size()))
                    s.stage = StormStage::done;
            }
            break;
        }
        case StormStage::hold:
            s.timer -= step;
            if (s.timer <= 0.0) {
                if (s.phase_index + 1 < static_cast<int>(s.phases.size()))
                    begin_phase(s.phase_index + 1);
                else
                    s.stage = StormStage::done;
            }
            break;
        case StormStage::done: break;
    }
}

void Storm::begin_phase(int i) {
    StormState& s = state;
    s.phase_index = i;
    const StormPhase& row = s.phases[i];
    s.from_center = s.center;
    s.from_radius = s.radius;
    s.to_radius = row.r;
    // With the centre moved by no more than the difference in radii, the new circle lies wholly
    // inside the old one. From 1150 m to 720 m the slack is 430 m, and the factor 0.85 below
    // limits the move to 365.5 m.
    const double slack = std::max(s.from_radius - s.to_radius, 0.0);
    // Each phase takes exactly two draws in this order; changing that would shift every later
    // circle for the same seed.
    const double u1 = rng_.randf(), u2 = rng_.randf();
    // The square root spreads the points evenly over the disc; without it they would crowd around
    // the old centre.
    const double a = u1 * TAU, d = std::sqrt(u2) * slack * 0.85;
    glm::dvec2 to = s.from_center + glm::dvec2(std::cos(a) * d, std::sin(a) * d);
    // A circle that would leave the play area is pulled toward the island's centre, no farther
    // than keeps it inside the current circle, so the last circle always lies on the island.
    const double limit = std::max(double(WorldData::PLAY_RADIUS) - s.to_radius, 0.0);
    const double len = std::sqrt(to.x * to.x + to.y * to.y);
    if (len > limit) {
        const glm::dvec2 pulled = to * (limit / len);
        const glm::dvec2 off = pulled - s.from_center;
        const double reach = std::sqrt(off.x * off.x + off.y * off.y);
        const double room = slack * 0.85;
        to = s.from_center + (reach > room ? off * (room / reach) : off);
    }
    s.to_center = to;
    s.damage_per_sec = row.dmg;
    s.stage = StormStage::shrink;
    s.timer = row.shrink;
    phase_started.emit(i);
}

bool Storm::apply_net(std::span<const double> a) {
    if (a.size() < StormState::NET_SIZE) return false;
    // All numbers are checked before the first write, so a rejected message leaves the state
    // untouched.
    for (std::size_t i = 0; i < StormState::NET_SIZE; ++i)
        if (!std::isfinite(a[i])) return false;
    StormState& s = state;
    s.stage = static_cast<StormStage>(static_cast<int>(std::clamp(a[0], 0.0, 3.0)));
    const int last = static_cast<int>(s.phases.size()) - 1;
    // -1 is a valid phase and means that none has begun; the upper bound keeps the index inside
    // this peer's own table.
    s.phase_index = static_cast<int>(std::clamp(a[1], -1.0, static_cast<double>(last)));
    s.timer = a[2];
    // Radius and centre go to separate targets, not into `state`, so the circle glides; the other
    // values take effect at once.
    net_radius_ = a[3];
    net_center_ = {a[4], a[5]};
    s.to_radius = a[6];
    s.to_center = {a[7], a[8]};
    s.damage_per_sec = a[9];
    client_has_state_ = true;
    return true;
}

void Storm::tick_client(double dt) {
    if (!client_has_state_) return;
    StormState& s = state;
    // The exponential form makes the easing independent of the step length. At 60 steps a second k
    // is about 0.095, so close to a tenth of the gap closes each step.
    const double k = 1.0 - std::exp(-6.0 * dt);
    s.radius += (net_radius_ - s.radius) * k;
    s.center += (net_center_ - s.center) * k;
    s.timer = std::max(0.0, s.timer - dt);
}

void Storm::process(double) {
    apply_visuals();
}

void Storm::apply_visuals() {
    if (!wall_) return;
    const StormState& s = state;
    wall_->set_visible(s.stage != StormStage::calm);
    // The floor of 1 m keeps the scale from collapsing to a singular matrix.
    const float r = static_cast<float>(std::max(s.radius, 1.0));
    wall_->set_transform(Transform3(glm::mat3(glm::vec3(r, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, r)),
                                    {static_cast<float>(s.center.x), 250.0f, static_cast<float>(s.center.y)}));
    // The opacity swings between 0.16 and 0.28. `pulse_` grows with the scaled step, so a faster
    // storm also pulses faster.
    wall_mat_->albedo.a = static_cast<float>(0.22 + 0.06 * std::sin(2.0 * pulse_));
    const bool next_shown = s.stage == StormStage::shrink || s.stage == StormStage::hold;
    next_->set_visible(next_shown);
    if (next_shown) {
        const float nr = static_cast<float>(std::max(s.to_radius, 1.0));
        next_->set_transform(
            Transform3(glm::mat3(glm::vec3(nr, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, nr)),
                       {static_cast<float>(s.to_center.x), 100.0f, static_cast<float>(s.to_center.y)}));
    }
}

}  // namespace zd::game

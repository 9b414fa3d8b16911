// The moving parts of back items (cape, wings, tails, jetpack flames) and the particle trail.
#include <cmath>

#include "engine/render/particles3d.h"
#include "game/actors/character.h"
#include "game/core/db.h"
#include "game/core/fx.h"

namespace zd::game {

namespace {

// Filled by position in trail_spec and make_flame, so the order of the fields is part of its use;
// five of them are plain floats that the compiler cannot tell apart.
struct EmitterSpec {
    Color color;
    float rate, life, size, velocity, gravity;  // gravity > 0 lifts the particles
};

// Most named trails carry a fixed colour and ignore `col`; hearts, petals and ids not listed here
// wear the catalogue's. Rate times life gives roughly how many particles are alive at once: 40 *
// 0.5 = 20 for the flame, 60 * 0.25 = 15 for lightning.
EmitterSpec trail_spec(const std::string& id, const Color& col) {
    if (id == "trail_flame") return {Color{1.0f, 0.5f, 0.15f, 0.9f}.times(1.5f), 40, 0.5f, 0.3f, 0.6f, 1.5f};
    if (id == "trail_stars") return {Color{1, 1, 1, 1}.times(2.0f), 30, 0.9f, 0.14f, 1.2f, -0.5f};
    if (id == "trail_bubbles") return {Color{0.75f, 0.9f, 1.0f, 0.7f}.times(1.4f), 18, 1.1f, 0.3f, 0.3f, 1.5f};
    if (id == "trail_hearts" || id == "trail_petals") return {col.times(1.6f), 22, 1.0f, 0.22f, 0.5f, -1.0f};
    if (id == "trail_lightning") return {Color{1.0f, 0.95f, 0.4f, 1}.times(2.5f), 60, 0.25f, 0.14f, 2.5f, 0.0f};
    if (id == "trail_ghost") return {Color{0.7f, 0.8f, 1.0f, 0.5f}.times(1.3f), 24, 0.6f, 0.5f, 0.1f, 0.0f};
    return {col.times(1.5f), 34, 0.6f, 0.2f, 0.5f, 0.0f};
}

// Emitters come from the effects service; a body standing alone, without it, has none.
std::unique_ptr<Particles3D> make_emitter(const EmitterSpec& e) {
    Fx* fx = Fx::ptr();
    if (!fx) return nullptr;
    auto p = fx->make_emitter(e.color, e.rate, e.life, e.size, e.velocity, e.gravity);
    // Emitters start switched off; switch_trail and process_accessories turn them on when the
    // movement calls for it.
    p->emitting = false;
    return p;
}

// Closes a share of the gap that depends on the time passed, so the motion looks alike at any step
// length. With rate 8 and dt 0.1 the share is 1 - e^-0.8, about 0.55. At dt 0 the value stays put,
// and it does not overshoot the target.
float ease(float value, float target, float rate, double dt) {
    return value + (target - value) * static_cast<float>(1.0 - std::exp(-rate * dt));
}

}  // namespace

// The parent takes ownership and the returned pointer is only borrowed, so the caller must record
// it for clearing. Returns null when there is no effects service.
Particles3D* Character::make_flame(Node3D* parent, const glm::vec3& at) {
    auto f = make_emitter({Color{1.0f, 0.65f, 0.2f, 0.9f}.times(1.6f), 40, 0.35f, 0.16f, 0.2f, 0.0f});
    if (!f) return nullptr;
    f->direction = {0, -1, 0};
    f->spread = 12.0f;
    f->speed_min = 2.0f;
    f->speed_max = 4.0f;
    f->set_position(at);
    return static_cast<Particles3D*>(parent->add_child(std::move(f)));
}

void Character::set_trail(const std::string& id) {
    trail_id_ = id;
    if (trail_emitter_) trail_emitter_->queue_free();
    trail_emitter_ = nullptr;
    const Db* db = Db::ptr();
    // With a catalogue, an id it lacks gets no trail. Without one, the id is accepted and drawn in
    // white where the style uses the catalogue colour.
    if (id.empty() || (db && !db->has_item(id))) return;
    const Record none = Record::object();
    const Record& row = db ? db->get_item(id) : none;
    const Color col = Color::from_hex(rec_str(row, "color", "#ffffff"), Color(1, 1, 1, 1));
    auto e = make_emitter(trail_spec(id, col));
    if (!e) return;
    e->set_position({0, 0.5f, 0.1f});
    trail_emitter_ = static_cast<Particles3D*>(add_child(std::move(e)));
    // Recorded with the accessories so the next clear_accessories takes the trail down as well.
    acc_nodes_.push_back(trail_emitter_);
}

void Character::switch_trail() {
    if (!trail_emitter_) return;
    const std::string& m = mode();
    const bool travel = m == "fly" || m == "speed" || m == "drop" || m == "glide";
    // The two sides of the choice are whole conditions. Stars and ghost show from a slow walk or
    // in any named mode; the rest need a run or a travel mode. At speed 3 with no mode, stars emit
    // and flame does not.
    const bool wanted = trail_id_ == "trail_stars" || trail_id_ == "trail_ghost" ? speed > 1.0f || !m.empty()
                                                                                 : speed > 4.5f || travel;
    if (trail_emitter_->emitting != wanted) trail_emitter_->emitting = wanted;
}

void Character::process_accessories(double dt) {
    const float t = static_cast<float>(clock_);
    // Speed in units of 9, capped at 2.5, which is reached at 22.5. A speed that is not finite
    // counts as 0: the angles below are eased from their own last value, so one NaN would stay in
    // them for good.
    const float sp = std::isfinite(speed) ? std::clamp(speed / 9.0f, 0.0f, 2.5f) : 0.0f;
    const std::string& m = mode();
    const bool fly = m == "fly", flying = fly || m == "glide" || m == "drop" || m == "speed";
    if (cape_top_ && cape_bottom_) {
        // Every term lifts the cape further: standing still gives -0.15, while flying off the
        // ground at speed 9 gives -0.15 - 0.28 - 0.5 - 0.3 = -1.23. The lower half aims at 0.7 of
        // that, with a slower ease and a shifted wave, so it trails the upper.
        const float lift = -0.15f - 0.28f * sp - (fly ? 0.5f : 0.0f) - (grounded ? 0.0f : 0.3f);
        cape_top_x_ = ease(cape_top_x_, lift + 0.06f * (0.3f + sp) * std::sin(9 * t), 8, dt);
        cape_bottom_x_ = ease(cape_bottom_x_, 0.7f * lift + 0.1f * (0.3f + sp) * std::sin(9 * t + 1), 6, dt);
        cape_top_->set_rotation({cape_top_x_, 0, 0});
        cape_bottom_->set_rotation({cape_bottom_x_, 0, 0});
    }
    if (!wings_.empty()) {
        const float spread = fly ? 1.0f : (m == "glide" || m == "drop") ? 0.8f : !grounded ? 0.6f : 0.25f;
        // The flap changes frequency with the mode, which makes the sine jump at the switch;
        // easing the angles below hides the jump.
        const float flap = std::sin(t * (fly ? 12.0f : 4.0f)) * (flying || !grounded ? 0.25f : 0.05f);
        for (const Wing& w : wings_) {
            // The pivot's own rotation serves as the eased state, and x is left as the model set
            // it. `side` mirrors the pair: in flight the y target swings between 0.675 and 1.125
            // in size, with opposite signs for opposite sides.
            glm::vec3 r = w.pivot->rotation();
            r.y = ease(r.y, -w.side * (spread + flap) * 0.9f, 10, dt);
            r.z = ease(r.z, w.side * (0.15f + 0.6f * flap), 10, dt);
            w.pivot->set_rotation(r);
        }
    }
    for (std::size_t i = 0; i < tail_.size(); ++i) {
        const float fi = static_cast<float>(i);
        glm::vec3 r = tail_[i]->rotation();
        // Each segment lags the one before by 0.7 radians, so the sway travels along the tail in
        // the order of tail_; the third segment runs 1.4 behind the first.
        r.y = ease(r.y, 0.25f * (0.4f + 0.8f * sp) * std::sin(3 * t - 0.7f * fi), 8, dt);
        r.x = ease(r.x, 0.25f + 0.2f * sp + 0.05f * std::sin(5 * t - fi), 8, dt);
        tail_[i]->set_rotation(r);
    }
    for (Particles3D* f : flames_) f->emitting = fly;
}

}  // namespace zd::game

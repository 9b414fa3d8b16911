// The defensive abilities: the shield bubble and the heal pulse.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/core/tween.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/combat/ability_kinds.h"
#include "game/core/fx.h"

namespace zd::game {
// ---- Bubble ----

bool Abilities::Bubble::use() {
    Fighter& f = *owner_f;
    const bool top = level >= 3;
    // Level 3 adds 3 s to whatever the entry gives, so the default 5 s becomes 8 s.
    time_left = stat("duration", 5.0) + (top ? 3.0 : 0.0);
    active = true;
    // Nothing refreshes this value during the effect. It stays on the fighter until end() sets it
    // back to 0, so any new way to stop the bubble must go through end().
    f.shield_bubble_reduction = top ? 0.8 : 0.7;

    auto mat = std::make_shared<StandardMaterial>();
    mat->albedo = color.with_alpha(0.22f);
    mat->emission_enabled = true;
    mat->emission = color;
    mat->emission_energy = 0.8f;
    mat->transparency = Transparency::Alpha;
    mat->cull = CullMode::None;
    mat->shading = Shading::Unshaded;
    auto made = std::make_unique<MeshInstance3D>(Mesh::sphere(RADIUS, RADIUS * 2.0f, 24, 12), mat);
    made->set_name("BubbleDome");
    made->set_position(UP * LIFT);
    // The dome starts at a tenth of its size and the tween below brings it to full size in 0.3 s;
    // Back easing carries it a little past 1.0 before it settles.
    made->set_scale(glm::vec3(0.1f));
    auto* dome = static_cast<MeshInstance3D*>(f.add_child(std::move(made)));
    dome_ = dome;
    Tween::create(dome)->value([dome](double s) { dome->set_scale(glm::vec3(static_cast<float>(s))); }, 0.1,
                               1.0, 0.3, Trans::Back, Ease::Out);

    play_clip("cast", 0.6);
    sound_at_owner("bubble");
    if (Fx* fx = Fx::ptr()) fx->ring(f.global_position() + UP * 0.1f, color, 4.0, 0.4);
    return true;
}

MeshInstance3D* Abilities::Bubble::dome() const {
    return dome_.get();
}

void Abilities::Bubble::step(double dt) {
    if (!active) return;
    time_left -= dt;
    if (MeshInstance3D* dome = dome_.get()) {
        auto* mat = static_cast<StandardMaterial*>(dome->material.get());
        const double ms = static_cast<double>(tree()->ticks_msec());
        // The alpha swings between 0.10 and 0.22, one full wave in about 754 ms (2π × 120).
        mat->albedo.a = static_cast<float>(0.16 + 0.06 * std::sin(ms / 120.0));
    }
    if (time_left <= 0.0 || !owner_f->alive) end();
}

// The protection is cleared before the dome is looked up, so a dome that is already gone cannot
// leave the fighter with the reduction.
void Abilities::Bubble::end() {
    active = false;
    owner_f->shield_bubble_reduction = 0.0;
    MeshInstance3D* dome = dome_.get();
    if (!dome) return;
    if (Fx* fx = Fx::ptr()) fx->burst(dome->global_position(), tint(1.5f), 16, 5.0, 0.2, 0.4, 0.0);
    dome->queue_free();
    dome_.reset();
}

void Abilities::Bubble::on_owner_died() {
    // A bubble that has already run out must not end twice, or it would clear the reduction again
    // for no effect.
    if (active) end();
    Ability::on_owner_died();
}

// ---- HealPulse ----

bool Abilities::HealPulse::use() {
    Fighter& f = *owner_f;
    // Less than about one point missing counts as full: with a maximum of 100, 99 is refused and
    // 98.9 is accepted.
    if (f.hp >= f.max_hp - 1.0) {
        refuse_sound();
        return false;
    }
    budget = stat("amount", 40.0);
    time_left = stat("duration", 3.0);
    active = true;
    play_clip("cast", 0.6, open(0.5));
    sound_at_owner("heal");
    Fx* fx = Fx::ptr();
    // The heal is already running here, so without effects it still works; emitter_ just stays
    // empty, which end() allows for.
    if (!fx) return true;
    fx->ring(f.global_position() + UP * 0.1f, color, 3.0, 0.5);
    std::unique_ptr<Particles3D> made = fx->make_emitter(tint(1.6f), 30.0, 0.7, 0.16, 0.6, 2.0);
    made->set_name("HealEmitter");
    made->emission_sphere_radius = 0.6f;
    made->set_position(UP * 0.2f);
    emitter_ = static_cast<Particles3D*>(f.add_child(std::move(made)));
    return true;
}

Particles3D* Abilities::HealPulse::emitter() const {
    return emitter_.get();
}

void Abilities::HealPulse::step(double dt) {
    if (!active) return;
    Fighter& f = *owner_f;
    // The floor keeps a duration of zero in the entry from dividing by zero below.
    const double duration = std::max(stat("duration", 3.0), 0.01);
    // 40 over 3 s is about 13.3 a second, or 0.22 in a step of 1/60 s. The cap at the remaining
    // budget stops the last step from giving more than the total.
    const double amount = std::min(stat("amount", 40.0) / duration * dt, budget);
    // The budget counts what the pulse gave, whether or not the fighter could take it all.
    f.heal(amount);
    budget -= amount;
    time_left -= dt;
    // The small tolerance absorbs the rounding left by repeated subtraction, which could otherwise
    // cost one more step. The level-3 shield goes to a holder who is still alive at the end.
    if (time_left <= 1e-9 || budget <= 1e-9 || !f.alive) end(f.alive && level >= 3);
}

void Abilities::HealPulse::end(bool shield_bonus) {
    active = false;
    if (shield_bonus) owner_f->add_shield(25.0);
    if (Particles3D* e = emitter_.get()) e->queue_free();
    emitter_.reset();
}

void Abilities::HealPulse::on_owner_died() {
    if (active) end(false);
    Ability::on_owner_died();
}

}  // namespace zd::game

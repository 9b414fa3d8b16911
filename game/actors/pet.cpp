// A pet's life: making it from its record, building its model, following its owner and its
// motion by movement style. The traits are in pet_traits.cpp.
#include "game/actors/pet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/world.h"
#include "engine/render/lights.h"
#include "engine/render/particles3d.h"
#include "game/actors/fighter.h"
#include "game/actors/pet_model.h"
#include "game/core/fx.h"
#include "game/core/sfx.h"

namespace zd::game {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr std::uint32_t WORLD_LAYER = 1;

// Brings an angle into -pi..pi. fmod keeps the sign of its input, so a negative remainder needs
// one more turn: 4 becomes about -2.28, the same direction.
float wrap_angle(float a) {
    a = std::fmod(a + PI, 2.0f * PI);
    if (a < 0.0f) a += 2.0f * PI;
    return a - PI;
}

// The share of a gap to close in this step. The exponential makes two half steps close as much as
// one whole step: rate 7 at 1/60 second gives about 0.11.
float ease(double rate, double dt) {
    return static_cast<float>(1.0 - std::exp(-rate * dt));
}

// Moves v toward 0 by at most step, never past it.
float toward_zero(float v, float step) {
    return v > 0.0f ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
}

// Gives null without Fx or for the kind none, and build() then adds no emitter.
std::unique_ptr<Particles3D> make_pet_emitter(PetEmitter kind) {
    Fx* fx = Fx::ptr();
    if (!fx || kind == PetEmitter::none) return nullptr;
    std::unique_ptr<Particles3D> e;
    switch (kind) {
        case PetEmitter::exhaust:
            e = fx->make_emitter(Color(1.0f, 0.6f, 0.2f, 0.9f).times(1.6f), 30, 0.3, 0.1, 1.0, 0.0);
            e->direction = {0, 0, 1};
            e->spread = 10.0f;
            break;
        case PetEmitter::fire:
            e = fx->make_emitter(Color(1.0f, 0.5f, 0.15f, 0.9f).times(1.8f), 30, 0.35, 0.09, 0.6, 1.0);
            break;
        case PetEmitter::embers:
            e = fx->make_emitter(Color(1.0f, 0.55f, 0.15f, 0.9f).times(1.8f), 40, 0.6, 0.14, 0.5, 1.5);
            break;
        case PetEmitter::none:
            break;
    }
    // Embers glow from the start; the others start switched off, and animate() turns a driving
    // pet's emitter on while it moves.
    if (e) e->emitting = kind == PetEmitter::embers;
    return e;
}

}  // namespace

// Gives null for an incomplete record, so callers must check. A pet without an owner is a display
// piece that animates on the spot and follows nobody.
std::unique_ptr<Pet> Pet::make(const Record& def, Fighter* owner) {
    const bool complete =
        def.is_object() && def.contains("kind") && def.contains("move") && def.contains("color");
    if (!complete) {
        logf("pet: \"{}\" is no pet record (kind, move and color are required); no pet made",
             rec_str(def, "id"));
        return nullptr;
    }
    auto pet = std::make_unique<Pet>();
    pet->set_name("Pet");
    pet->def = def;
    pet->kind = rec_str(def, "kind", "slime");
    pet->move = rec_str(def, "move", "hop");
    pet->trait_id = rec_str(def, "trait");
    pet->color = Color::from_hex(rec_str(def, "color"), Color(1, 1, 1, 1));
    pet->owner_ = owner;
    pet->display = owner == nullptr;
    // Pets start their clocks apart, so several never move in step; the same pet of the same
    // owner starts alike on every peer.
    Pcg32 rng(fnv1a64(pet->kind, fnv1a64(owner ? owner->display_name : "")));
    pet->t_ = rng.range(0.0, 10.0);
    return pet;
}

Fighter* Pet::owner() const {
    return owner_.get();
}

void Pet::enter_tree() {
    Node3D::enter_tree();
    // The model is built on the first entry, so leaving the tree and coming back does not add a
    // second one.
    if (!built()) build();
    if (Fighter* o = owner(); o && !display) join_owner(*o);
}

// Uses two nested nodes so that motions don't overwrite each other: the root takes the facing and
// the celebration hop, the body the squash, roll, lean or bob of its style.
void Pet::build() {
    root_ = add<Node3D>("PetModel");
    body_ = root_->add<Node3D>("PetBody");
    const PetModel m = pet_model(kind, color);
    const PlacedModel placed = place_model(
        m.shapes, *body_, [](Slot) { return nullptr; }, false);
    // The model names its moving parts by index; this turns an index into the placed node that
    // animate() rotates.
    const auto pivot = [&placed](int i) { return placed.pivots[static_cast<std::size_t>(i)]; };
    for (int i : m.legs) legs_.push_back(pivot(i));
    for (int i : m.rotors) rotors_.push_back(pivot(i));
    for (int i : m.wheels) wheels_.push_back(pivot(i));
    for (const auto& [i, side] : m.shapes.wings) wings_.push_back({pivot(i), side});
    if (!m.shapes.tail.empty()) tail_ = pivot(m.shapes.tail.front());
    for (const PetLight& l : m.lights) {
        auto* light = body_->add<OmniLight3D>();
        light->set_position(l.pos);
        light->color = l.color;
        light->energy = l.energy;
        light->range = l.range;
    }
    if (std::unique_ptr<Particles3D> e = make_pet_emitter(m.emitter)) {
        emitter_ = static_cast<Particles3D*>(body_->add_child(std::move(e)));
        emitter_->set_position(m.emitter_pos);
    }
}

void Pet::join_owner(Fighter& o) {
    // Starts from the owner's present count, so kills made before the pet joined are not
    // celebrated.
    kills_seen_ = o.kills;
    set_global_position(o.global_position() + glm::vec3(1.2f, 0.5f, 1.2f));
    reset_interpolation();
    // Arms the one-time revival that the owner's take_damage uses up.
    if (trait_id == "second_chance") o.pet_revive_ready = true;
    o.pet_trait = trait_id;
}

// At yaw 0 forward is -z and right is +x, so the goal lies BEHIND along +z and off to one side.
// Dogs and cats use the other side constant.
glm::vec3 Pet::goal() const {
    const Fighter* o = owner();
    if (!o) return global_position();
    const float yaw = o->face_yaw;
    const glm::vec3 f(-std::sin(yaw), 0.0f, -std::cos(yaw));
    const glm::vec3 r(std::cos(yaw), 0.0f, -std::sin(yaw));
    const float side = kind == "dog" || kind == "cat" ? SIDE_LEFT : SIDE_RIGHT;
    return o->global_position() - BEHIND * f + side * r;
}

// The ray starts 3 above the point, so a step or slope higher than the pet is still found, and
// ends 6 below. When it hits nothing, the owner's height keeps the pet from dropping away.
float Pet::ground_y(const glm::vec3& p) const {
    const Fighter* o = owner();
    const float fallback = o ? o->global_position().y : p.y;
    if (!tree()) return fallback;
    const physics::RayHit hit = physics::World::of(*tree()).ray(
        p + glm::vec3(0, 3, 0), p - glm::vec3(0, 6, 0), physics::Query{WORLD_LAYER});
    return hit ? hit.position.y : fallback;
}

bool Pet::grounded() const {
    const glm::vec3 p = global_position();
    return p.y <= ground_y(p) + 0.06f;
}

// follow() goes before animate(), which poses the body from the new velocity. A pet whose owner is
// gone removes itself.
void Pet::physics_process(double dt) {
    t_ += dt;
    if (display) {
        animate(dt, 0.0f);
        return;
    }
    Fighter* o = owner();
    if (!o) {
        queue_free();
        return;
    }
    follow(*o, dt);
    celebrate_kills(*o);
    animate(dt, glm::length(velocity_));
    trait_step(*o, dt);
}

void Pet::follow(Fighter& o, double dt) {
    const auto fdt = static_cast<float>(dt);
    const glm::vec3 target = goal();
    glm::vec3 away = target - global_position();
    away.y = 0.0f;
    const float dist = glm::length(away);
    // Too far behind to catch up, the pet is put at its goal, 1 above it, and its old speed is
    // dropped.
    if (dist > TELEPORT_DIST) {
        set_global_position(target + glm::vec3(0, 1, 0));
        reset_interpolation();
        velocity_ = glm::vec3(0.0f);
    }
    const float owner_speed = glm::length(o.velocity);
    // Speed grows with distance: 3 away asks for 7.2. The limit rises with the owner's speed, so
    // at 10 it is 21 and a fast owner does not leave the pet behind.
    float wanted = std::clamp(2.4f * dist, 0.0f, 12.0f + 0.9f * owner_speed);
    // Close to the goal the pet stands still, as it would otherwise keep creeping after small
    // shifts.
    if (dist < SETTLE_DIST) wanted = 0.0f;
    // The distance test avoids dividing by zero at the goal.
    const glm::vec3 hv = dist > 0.01f ? away / dist * wanted : glm::vec3(0.0f);

    if (move == "hop") {
        hop_t_ -= dt;
        if (hop_t_ <= 0.0 && dist > 1.4f && grounded()) {
            hop_t_ = HOP_INTERVAL;
            // Sideways speed is set once at take-off and kept in the air; nothing steers a hop
            // midway.
            velocity_ = glm::vec3(0.9f * hv.x, HOP_SPEED, 0.9f * hv.z);
        }
        if (!grounded()) {
            velocity_.y -= HOP_GRAVITY * fdt;
        } else {
            velocity_.x = toward_zero(velocity_.x, 30.0f * fdt);
            velocity_.z = toward_zero(velocity_.z, 30.0f * fdt);
            // On the take-off step the position has not changed yet, so the pet still counts as
            // grounded. Clamping from below stops a fall but keeps the upward speed just set.
            velocity_.y = std::max(velocity_.y, 0.0f);
        }
    } else {
        const float k = ease(7.0, dt);
        velocity_.x += (hv.x - velocity_.x) * k;
        velocity_.z += (hv.z - velocity_.z) * k;
    }

    const glm::vec3 here = global_position();
    glm::vec3 p = here + velocity_ * fdt;
    const float gy = ground_y(p);
    if (move == "float") {
        // Hovers over the higher of ground and owner, so it follows a jumping or flying owner up,
        // with a slow bob of 0.12.
        const float hover =
            std::max(gy, o.global_position().y) + HOVER + 0.12f * static_cast<float>(std::sin(2.2 * t_));
        p.y = here.y + (hover - here.y) * ease(4.0, dt);
    } else if (move == "hop") {
        // The vertical step counts the velocity twice, so a hop rises about 1.6 m.
        p.y += velocity_.y * fdt;
        // Landing is this clamp: the hop cannot end below the ground at its new place.
        p.y = std::max(p.y, gy);
    } else {
        // Height is eased instead of set, so steps and kerbs don't make the pet jerk.
        p.y = here.y + (gy - here.y) * ease(14.0, dt);
    }
    set_global_position(p);

    // With pet and owner both nearly still, the old facing stays; the angle of a tiny velocity
    // would jitter.
    float aim = facing_;
    if (glm::length(velocity_) > 0.5f)
        aim = std::atan2(-velocity_.x, -velocity_.z);
    else if (owner_speed > 0.5f)
        aim = o.face_yaw;
    // Wrapping the difference turns the short way round: from 3 to -3 is a turn of 0.28, not -6.
    facing_ += wrap_angle(aim - facing_) * ease(8.0, dt);
    root_->set_rotation({0.0f, facing_, 0.0f});
}

void Pet::celebrate_kills(Fighter& o) {
    if (o.kills == kills_seen_) return;
    // Several kills since the last step share one celebration.
    kills_seen_ = o.kills;
    celebrate_t_ = CELEBRATION;
    const glm::vec3 at = global_position();
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("emote", at, -6.0, 1.6);
    if (Fx* fx = Fx::ptr())
        fx->burst(at + glm::vec3(0, 0.8f, 0), color.times(1.8f), 10, 3.0, 0.14, 0.6, -2.0);
}

void Pet::animate(double dt, float speed) {
    const auto fdt = static_cast<float>(dt);
    const auto t = static_cast<float>(t_);
    const bool moving = speed > 0.6f;
    const bool celebrating = celebrate_t_ > 0.0;
    celebrate_t_ = std::max(0.0, celebrate_t_ - dt);
    glm::vec3 lift(0.0f);
    if (move == "hop") {
        float air = std::clamp(std::abs(velocity_.y) / HOP_SPEED, 0.0f, 1.0f);
        bool airborne = true;
        if (display) {
            // A display pet has no velocity, so its hop comes from the clock: ph runs from 0 to 1,
            // 1.4 times a second.
            const float ph = 1.4f * t - std::floor(1.4f * t);
            lift.y = 0.25f * std::abs(std::sin(PI * ph));
            air = ph < 0.5f ? 1.0f : 0.3f;
        } else {
            airborne = !grounded();
        }
        body_->set_position(lift);
        // In the air the body stretches, at full speed to 1.2 tall and 0.88 wide, and on the
        // ground it is squashed.
        body_->set_scale(airborne ? glm::vec3(1 - 0.12f * air, 1 + 0.2f * air, 1 - 0.12f * air)
                                  : glm::vec3(1.1f, 0.88f, 1.1f));
    } else if (move == "walk") {
        const float swing = moving ? 0.6f * std::sin(12 * t) : 0.0f;
        for (std::size_t i = 0; i < legs_.size(); ++i) {
            // For four legs the signs come out as +, -, -, +, so diagonal legs swing together as
            // in a trot.
            const float pair = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
            legs_[i]->set_rotation({swing * (i % 2 == 0 ? 1.0f : -1.0f) * pair, 0, 0});
        }
        body_->set_position({0, moving ? 0.03f * std::abs(std::sin(12 * t)) : 0.0f, 0});
    } else if (move == "float") {
        body_->set_position({0, 0.06f * std::sin(2.6f * t), 0});
    } else if (move == "roll") {
        // Wrapped so the angle stays small and keeps its precision over a long match.
        if (moving) roll_ = wrap_angle(roll_ - 3.0f * speed * fdt);
        body_->set_rotation({roll_, 0, 0});
    } else if (move == "drive") {
        wheel_turn_ = wrap_angle(wheel_turn_ - 8.0f * speed * fdt);
        for (Node3D* w : wheels_) w->set_rotation({wheel_turn_, 0, 0});
        if (emitter_) emitter_->emitting = moving;
        body_->set_rotation({0, 0, std::clamp(-0.02f * velocity_.x, -0.15f, 0.15f)});
    }
    if (tail_) tail_->set_rotation({0, celebrating ? 0.7f * std::sin(14 * t) : 0.35f * std::sin(5 * t), 0});
    const float flap = move == "float" ? 0.7f * std::sin(14 * t) : 0.15f * std::sin(5 * t);
    // The side factor mirrors the two wings' turn, so they rise and fall together.
    for (const Wing& w : wings_) w.pivot->set_rotation({0, 0, w.side * (0.2f + flap)});
    spin_ = wrap_angle(spin_ + 40.0f * fdt);
    for (Node3D* r : rotors_) r->set_rotation({0, spin_, 0});
    glm::vec3 rp = root_->position();
    // After a celebration the height shrinks by a fifth each step, 0.25 to 0.2 to 0.16, so the pet
    // settles without a snap.
    rp.y = celebrating ? 0.25f * std::abs(std::sin(14 * t)) : rp.y * 0.8f;
    root_->set_position(rp);
}

}  // namespace zd::game

// The bot's every-step actions: the skydive, steering around walls, the fight, cover.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "engine/physics/world.h"
#include "game/actors/bot.h"
#include "game/combat/bow_weapon.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/damage.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/combat/power_strength.h"
#include "game/world/build_grid.h"
#include "game/world/builder.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr float PROBE_HEIGHT = 0.9f, PROBE_LENGTH = 2.6f;
constexpr float LEDGE_HEIGHT = 1.9f, LEDGE_LENGTH = 2.0f;
// Following a wall: it keeps the wall on one side, turns away from it at a corner and into
// an opening (a door) when the wall beside it ends.
constexpr float HALF_TURN = 1.5707963f;     // rad
constexpr float FOLLOW_TURN = 0.5f;         // rad per probe
constexpr float FOLLOW_AHEAD = 1.5f;        // m
constexpr float FOLLOW_DIAGONAL = 0.8f;     // rad from the heading toward the wall side
constexpr float FOLLOW_BESIDE = 2.2f;       // m
constexpr float FOLLOW_SIGHT = 80.0f;       // m of clear way to the point that ends it
constexpr float SAME_POINT = 0.2f;          // of the distance a steering point may drift
constexpr std::uint64_t STUCK_SAMPLE = 15;  // steps
constexpr double STUCK_SPEED = 1.0;         // m/s

// d turned by `a` radians about the vertical, positive to the left.
glm::vec3 turned_left(const glm::vec3& d, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.z * s, 0.0f, -d.x * s + d.z * c};
}

float yaw_of(const glm::vec3& d) {
    return std::atan2(-d.x, -d.z);
}

// The pickaxe, or a strength power at work: fists and swings.
bool melee(const Weapon* w) {
    if (dynamic_cast<const PickaxeWeapon*>(w)) return true;
    const auto* strength = dynamic_cast<const PowerStrength*>(w);
    return strength && strength->state == CoreState::active;
}

// The distance at which the bot likes to fight with what it holds.
double ideal_range(const Weapon* w) {
    if (!w) return 20.0;
    if (melee(w)) return 2.0;
    if (!dynamic_cast<const GunWeapon*>(w)) return 20.0;
    const std::string model = rec_str(w->stats, "model");
    if (model == "shotgun") return 8.0;
    if (model == "sniper") return 60.0;
    if (model == "rifle" || model == "smg") return 25.0;
    return 18.0;
}

}  // namespace

void Bot::turn_toward(const glm::vec3& point, double rate, double dt) {
    const glm::vec3 d = point - global_position();
    const float want = yaw_of(d);
    intents.aim_yaw = wrap_angle(intents.aim_yaw + wrap_angle(want - intents.aim_yaw) * smoothing(rate, dt));
}

void Bot::act(double dt) {
    Intents& in = intents;
    in.in_fire = in.in_aim = in.in_jump = in.in_sprint = false;
    in.fire_pressed = in.want_reload = false;
    if (phase == Phase::DROP || phase == Phase::GLIDE) {
        act_skydive(dt);
        return;
    }
    if (has_movement_override() && power_mode == "charge_fly") {
        in.in_move = glm::vec2(0.0f);
        return;
    }
    if (press_fire_ > 0.0) {
        // A fresh press starts the core even when fire was held a moment ago for a gun.
        in.fire_pressed = press_fire_ == PRESS_TIME;
        in.in_fire = true;
        press_fire_ = std::max(0.0, press_fire_ - dt);
    }
    heal_t_ = std::max(0.0, heal_t_ - dt);
    if (state == BotState::heal && heal_t_ > 0.0 && dynamic_cast<const ConsumableWeapon*>(current_weapon())) {
        in.in_fire = true;
        in.in_move = glm::vec2(0.0f);
        return;
    }
    if (state == BotState::engage)
        if (Node3D* t = target.get()) {
            act_engage(dt, *t);
            return;
        }
    // Opening the chest it went for; a floor item it goes for first comes before the chest.
    if (state == BotState::loot && !loot_goal.get())
        if (const Chest* c = chest.get();
            c && glm::length(c->global_position() - global_position()) < OPEN_REACH) {
            in.in_move = glm::vec2(0.0f);
            return;
        }
    if (!goal) {
        in.in_move = glm::vec2(0.0f);
        return;
    }
    steer_to(*goal, dt, true);
    if (glm::length(flat(*goal - global_position())) > 1.0f) {
        turn_toward(*goal, 6.0, dt);
        in.aim_pitch -= in.aim_pitch * smoothing(5.0, dt);
        in.has_aim_target = false;
    }
    reload_when_low();
}

void Bot::reload_when_low() {
    const auto* g = dynamic_cast<const GunWeapon*>(current_weapon());
    if (g && !g->cycle.reloading && g->magazine() * 2 < g->tuning().mag_size) intents.want_reload = true;
}

void Bot::act_skydive(double dt) {
    Intents& in = intents;
    turn_toward(drop_goal, 4.0, dt);
    const float d = glm::length(flat(drop_goal - global_position()));
    in.in_move = {0.0f, 1.0f};
    if (phase == Phase::DROP && d < 90.0f) in.in_move = {0.0f, -0.5f};
    if (phase == Phase::GLIDE) in.in_move = {0.0f, d > 10.0f ? 1.0f : 0.0f};
}

bool Bot::wall_ahead(const glm::vec3& from, const glm::vec3& dir, float length) const {
    const physics::RayHit hit = ray(from, from + dir * length, Damage::WORLD_MASK);
    return hit && hit.normal.y < 0.6f;
}

void Bot::steer_to(const glm::vec3& point, double dt, bool sprint) {
    Intents& in = intents;
    const glm::vec3 pos = global_position();
    const glm::vec3 off = flat(point - pos);
    const float dist = glm::length(off);
    if (dist < ARRIVE) {
        in.in_move = glm::vec2(0.0f);
        stuck_t_ = 0.0;
        return;
    }
    glm::vec3 dir = off / dist;
    const glm::vec3 probe = pos + glm::vec3(0.0f, PROBE_HEIGHT, 0.0f);
    // The wall probes run every few steps (a bot covers 0.6 m in four); the turn they chose holds
    // in between.
    const bool probe_now = probe_wait_-- <= 0;
    if (probe_now) probe_wait_ = PROBE_EVERY - 1;
    track_progress(pos, point, dist, dt);
    if (following_) follow_wall(pos, point, dist, dt, probe_now);
    if (following_) {
        dir = follow_dir_;
    } else {
        if (probe_now) {
            probe_turn_ = 0.0f;
            if (wall_ahead(probe, dir, PROBE_LENGTH)) {
                const bool left = wall_ahead(probe, turned_left(dir, 0.7f), PROBE_LENGTH);
                const bool right = wall_ahead(probe, turned_left(dir, -0.7f), PROBE_LENGTH);
                probe_turn_ = !left && right ? 0.9f : left && !right ? -0.9f : 1.3f * unstuck_dir_;
                // A low obstacle: jump it.
                if (!wall_ahead(pos + glm::vec3(0.0f, LEDGE_HEIGHT, 0.0f), dir, LEDGE_LENGTH)) jump_t_ = 0.2;
            }
        }
        if (probe_turn_ != 0.0f) dir = turned_left(dir, probe_turn_);
    }

    // Stuck: under 1 m/s across the ground over each quarter second of steering (bouncing on the
    // spot or sliding along a wall is no progress).
    if (dt > 0.0 && tree() && tree()->physics_step_count() % STUCK_SAMPLE == 0) {
        const double window = STUCK_SAMPLE * dt;
        if (glm::length(flat(pos - last_pos_)) < STUCK_SPEED * window)
            stuck_t_ += window;
        else
            stuck_t_ = std::max(0.0, stuck_t_ - 2.0 * window);
        last_pos_ = pos;
    }
    if (stuck_t_ > 1.2) {
        unstuck_t_ = 0.9;
        unstuck_dir_ = rng_.below(2) == 0 ? 1.0f : -1.0f;
        stuck_t_ = 0.6;
        in.in_jump = true;
        // Wedged while following a wall (a corner it cannot round, a crate at its feet): back
        // along the wall the other way.
        if (following_) {
            follow_side_ = -follow_side_;
            follow_dir_ = -follow_dir_;
        }
    }
    if (unstuck_t_ > 0.0) {
        unstuck_t_ -= dt;
        dir = turned_left(dir, 1.4f * unstuck_dir_);
        in.in_jump = true;
    }
    jump_t_ -= dt;
    if (jump_t_ > 0.0) in.in_jump = true;

    const float yaw = in.aim_yaw;
    const glm::vec3 forward(-std::sin(yaw), 0.0f, -std::cos(yaw));
    const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    glm::vec2 move(glm::dot(dir, right), glm::dot(dir, forward));
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    in.in_move = move;
    in.in_sprint = sprint && dist > 6.0f;
}

void Bot::track_progress(const glm::vec3& pos, const glm::vec3& point, float dist, double dt) {
    // Progress toward this point: a bot that gets no nearer for a while gives up on it. Time
    // spent finding its way round a wall is no stall. A far point that drifts a little (the
    // storm's safe point moves with the circle) is the same point.
    const float moved = glm::length(flat(point - approach_point_));
    approach_point_ = point;
    if (moved > std::max(0.5f, SAME_POINT * dist)) {
        approach_best_ = dist;
        stalled_t_ = 0.0;
        following_ = false;
    } else if (dist < approach_best_ - 0.5f) {
        approach_best_ = dist;
        stalled_t_ = 0.0;
    } else if (!following_) {
        stalled_t_ += dt;
    }
    if (stalled_t_ == 0.0) {
        follow_after_ = FOLLOW_AFTER;
    } else if (!following_ && stalled_t_ > follow_after_) {
        // Held back by a wall (a room whose door lies away from the point, a house with the
        // point inside, a fence): follow that wall until the way to the point is clear.
        follow_after_ = stalled_t_ + FOLLOW_AFTER;
        const glm::vec3 to = flat(point - pos) / dist;
        if (wall_ahead(pos + glm::vec3(0.0f, PROBE_HEIGHT, 0.0f), to, PROBE_LENGTH)) {
            following_ = true;
            follow_t_ = 0.0;
            follow_dir_ = turned_left(to, -HALF_TURN * follow_side_);
            follow_from_ = pos;
            follow_dist_ = dist;
            free_turn_ = 0.0f;
        }
    }
}

void Bot::follow_wall(const glm::vec3& pos, const glm::vec3& point, float dist, double dt, bool probe_now) {
    follow_t_ += dt;
    // Round the whole obstacle and back where it began, or out of time: the point is out of reach.
    const bool lap = follow_t_ > 3.0 && glm::length(flat(pos - follow_from_)) < 1.0f;
    if (lap || follow_t_ > FOLLOW_TIME) {
        following_ = false;
        stalled_t_ += FOLLOW_TIME;
        follow_side_ = -follow_side_;  // the other way round next time
        return;
    }
    if (!probe_now) return;
    const glm::vec3 probe = pos + glm::vec3(0.0f, PROBE_HEIGHT, 0.0f);
    const glm::vec3 to = flat(point - pos) / dist;
    // Free of it once the point is in sight, and nearer than where the wall began (so it does not
    // walk straight back into the same wall).
    if (follow_t_ > 0.5 && !wall_ahead(probe, to, std::min(dist, FOLLOW_SIGHT)) &&
        (dist < follow_dist_ - 1.0f || dist <= FOLLOW_SIGHT)) {
        following_ = false;
        return;
    }
    if (wall_ahead(probe, follow_dir_, FOLLOW_AHEAD)) {
        follow_dir_ = turned_left(follow_dir_, -FOLLOW_TURN * follow_side_);  // a corner: away
        free_turn_ = 0.0f;
    } else if (!wall_ahead(probe, turned_left(follow_dir_, FOLLOW_DIAGONAL * follow_side_), FOLLOW_BESIDE)) {
        // The wall ends beside it (an outer corner, a door): round it, into the opening.
        follow_dir_ = turned_left(follow_dir_, FOLLOW_TURN * follow_side_);
        free_turn_ += FOLLOW_TURN;
        if (free_turn_ > 4.0f * HALF_TURN) following_ = false;  // a full circle: the wall is lost
    } else {
        free_turn_ = 0.0f;
    }
}

void Bot::act_engage(double dt, Node3D& t) {
    Intents& in = intents;
    const glm::vec3 eye = eye_pos();
    const glm::vec3 tp = t.global_position() + glm::vec3(0.0f, 1.05f, 0.0f);
    const float dist = glm::length(tp - eye);
    Weapon* w = current_weapon();
    auto* gun = dynamic_cast<GunWeapon*>(w);

    glm::vec3 lead(0.0f);
    if (const auto* body = dynamic_cast<const physics::CharacterBody*>(&t)) {
        const double speed = gun ? rec_num(gun->stats, "speed", 400.0) : 60.0;
        lead = body->velocity * static_cast<float>(dist / std::max(speed, 20.0) * (0.5 + 0.5 * skill));
    }

    err_t_ -= dt;
    if (err_t_ <= 0.0) {
        err_t_ = 0.25;
        const double sd = aim_.aim_error * (1.0 + dist / 90.0);
        aim_err_.x = static_cast<float>(rng_.normal(sd));
        aim_err_.y = static_cast<float>(rng_.normal(0.6 * sd));
    }
    const glm::vec3 d = tp + lead - eye;
    const float want_yaw = yaw_of(d) + static_cast<float>(aim_err_.x * DEG);
    const float want_pitch = std::atan2(d.y, std::hypot(d.x, d.z)) + static_cast<float>(aim_err_.y * DEG);
    const auto max_turn = static_cast<float>(aim_.turn_rate * dt);
    const float yaw_left = wrap_angle(want_yaw - in.aim_yaw);
    in.aim_yaw = wrap_angle(in.aim_yaw + std::clamp(yaw_left, -max_turn, max_turn));
    in.aim_pitch += std::clamp(want_pitch - in.aim_pitch, -max_turn, max_turn);
    in.aim_target = eye + aim_dir() * dist;
    in.has_aim_target = true;

    strafe_t_ -= dt;
    if (strafe_t_ <= 0.0) {
        strafe_t_ = rng_.range(0.6, 1.8);
        strafe_ = rng_.below(2) == 0 ? 1.0f : -1.0f;
    }
    const double ideal = ideal_range(w);
    const float forward = dist > 1.25 * ideal ? 1.0f : dist < 0.6 * ideal ? -0.7f : 0.0f;
    glm::vec2 move(strafe_ * (dist < 2.0 * ideal ? 0.8f : 0.2f), forward);
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    in.in_move = move;
    in.in_sprint = forward > 0.5f && dist > 30.0f;

    react_ -= dt;
    const bool aimed = std::abs(wrap_angle(want_yaw - in.aim_yaw)) < aim_.fire_cone * DEG;
    if (sight_wait_-- <= 0) {
        sight_wait_ = PROBE_EVERY - 1;
        const physics::RayHit sight = ray(eye, tp, Damage::SHOT_MASK);
        in_sight_ = !sight || sight.body == &t;
    }
    const bool in_sight = in_sight_;
    if (gun) {
        const int mag = gun->magazine();
        const bool reloading = gun->cycle.reloading;
        if (mag == 0 || (mag * 4 < gun->tuning().mag_size && dist > 25.0f && !reloading))
            in.want_reload = true;
        in.in_fire =
            react_ <= 0.0 && aimed && in_sight && dist < rec_num(gun->stats, "range", 60.0) && !reloading;
        const auto* bow = dynamic_cast<const BowWeapon*>(gun);
        if (bow || gun->tuning().scope) in.in_aim = true;
        // A bow looses when fire is let go: a full draw is let go.
        if (bow && bow->draw() >= 1.0) in.in_fire = false;
    } else if (melee(w)) {
        in.in_fire = dist < 3.5f && react_ <= 0.0;
    }
    if (rng_.randf() < 0.004 * (0.5 + skill)) in.in_jump = true;

    if (!in_sight) {
        steer_to(target_seen_at_, dt, true);
        turn_toward(target_seen_at_, 6.0, dt);
    }
}

void Bot::build_cover(Match& m, const glm::vec3& toward) {
    if (build_at_ > now() || wood < BuildGrid::COST || Builder::building_forbidden()) return;
    if (rng_.randf() > 0.25 + 0.5 * skill) {
        build_at_ = now() + 1.0;
        return;
    }
    const glm::vec3 pos = global_position();
    const BuildGrid::Placement p = BuildGrid::place(PieceKind::wall, pos, yaw_of(toward - pos), 0.0f);
    if (!Builder::spot_free(m.build_cells, PieceKind::wall, p, this)) return;
    Builder::place_piece(*this, PieceKind::wall, p, m.build_cells, &m);
    build_at_ = now() + rng_.range(3.0, 6.0);
    ++walls_built;
}

}  // namespace zd::game

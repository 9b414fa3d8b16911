// What the fighter writes into its body each step: facing, pose inputs, the body's mode, the
// held weapon's visibility and the detail level; and emotes.
#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/vec_math.h"
#include "game/actors/char_anim_layers.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/actors/match_link.h"
#include "game/combat/weapon.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// Turns the fighter's state into what its body shows. update_character runs the steps in order:
// detail level, facing, body mode, weapon visibility, then the pose inputs, which read the mode
// and yaw just settled. mode_ links the parts: set_body_mode stores it and passes it on,
// play_emote puts an emote id there, and update_character replaces it when the emote ends or
// another state takes over.
bool is_emote_mode(const std::string& m) {
    return m.rfind("emote_", 0) == 0;
}

// The prefix is required even for a catalogued id, because update_character recognises a running
// emote by it. Without a Db the animation layer's own list decides.
bool is_catalogue_emote(const std::string& id) {
    if (!is_emote_mode(id)) return false;
    if (const Db* db = Db::ptr()) return rec_str(db->get_item(id), "cat") == "emote";
    return anim::is_emote(id);
}

const std::string NO_MODE;
const std::string DEAD = "dead", DROP = "drop", GLIDE = "glide";

}  // namespace

// The mode is stored even without a body, and an unchanged mode returns early so the body's
// set_mode is not called again.
void Fighter::set_body_mode(const std::string& mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    if (character) character->set_mode(mode);
}

void Fighter::play_clip(const std::string& clip, double dur, const Record& params) {
    if (!character || !tree()) return;
    // Clips are skipped when nothing is drawn, unless play_hook is set and needs to see them.
    if (tree()->drawn() || Character::play_hook) character->play(clip, dur, params);
}

void Fighter::play_clip(const std::string& clip, double dur) {
    static const Record NO_PARAMS = Record::object();
    play_clip(clip, dur, NO_PARAMS);
}

void Fighter::play_emote(const std::string& id, double duration) {
    if (phase != Phase::GROUND || !is_on_floor() || !power_mode.empty()) return;
    if (!is_catalogue_emote(id)) return;
    set_body_mode(id);
    emote_t_ = duration;
    if (Sfx* sfx = Sfx::ptr()) sfx->play_at("emote", global_position(), -6.0);
}

void Fighter::cancel_emote() {
    emote_t_ = 0.0;
    // Only an emote is cleared, so a call during a glide or a power leaves that mode alone.
    if (is_emote_mode(mode_)) set_body_mode(NO_MODE);
}

void Fighter::update_lod(double dt) {
    if (is_player || !character) return;
    lod_t_ -= dt;
    if (lod_t_ > 0.0) return;
    // The random 0.3 to 0.4 s wait spreads the checks of many fighters over different steps. It is
    // drawn before the player lookup, so detail_rng_ advances even when there is no local player.
    lod_t_ = 0.3 + detail_rng_.randf() * 0.1;
    const MatchLink* m = match();
    const Fighter* player = m ? m->local_player() : nullptr;
    if (!player) return;
    const float d = glm::length(player->global_position() - global_position());
    character->set_lod(Character::lod_for_distance(d, Game::get().quality.bot_lod));
}

void Fighter::update_character(double dt) {
    update_lod(dt);
    const auto fdt = static_cast<float>(dt);
    const float sp = std::hypot(velocity.x, velocity.z);
    const bool aiming = recent_fire_ > 0.0 || intents.in_aim;
    Weapon* w = current_weapon();
    // Yaw 0 faces -Z, hence both minus signs: moving along +X gives -π/2.
    const float heading = std::atan2(-velocity.x, -velocity.z);
    // In the ground phase the body's mode is the power mode, when there is one.
    const bool flying = !power_mode.empty() && (power_mode == "fly" || power_mode == "speed");
    const bool strength = !power_mode.empty() && power_mode == "strength";

    float target = face_yaw;
    if (phase != Phase::GROUND || flying) {
        if (sp > 1.0f) target = heading;
    } else if (aiming || strength || build_mode) {
        target = intents.aim_yaw;
    }
    if (face_override_t > 0.0) {
        face_override_t = std::max(0.0, face_override_t - dt);
        target = face_override_yaw;
    } else if (sp > 0.8f) {
        target = heading;
    }
    float rate = aiming ? 14.0f : 9.0f;
    if (power_mode == "speed") rate = 6.0f;
    // The exponential keeps the turn independent of the step length: at rate 9 and 1/60 s it
    // closes about 14% of the gap. Wrapping the difference takes the short way round, so from -3.0
    // to 3.0 rad it turns -0.28, not 6.
    face_yaw += wrap_angle(target - face_yaw) * (1.0f - std::exp(-rate * fdt));
    face_yaw = wrap_angle(face_yaw);
    // Wrapped, so crossing ±π does not read as a full turn; the floor on the divisor guards
    // against a zero step.
    const float turned = wrap_angle(face_yaw - last_yaw_) / std::max(fdt, 0.0001f);
    turn_rate_ += (turned - turn_rate_) * (1.0f - std::exp(-10.0f * fdt));
    last_yaw_ = face_yaw;

    // The body's mode: dead, drop, glide, the power, a running emote, else none.
    const std::string* mode = &NO_MODE;
    if (!alive)
        mode = &DEAD;
    else if (phase == Phase::DROP)
        mode = &DROP;
    else if (phase == Phase::GLIDE)
        mode = &GLIDE;
    else if (!power_mode.empty())
        mode = &power_mode;
    else if (emote_t_ > 0.0) {
        emote_t_ -= dt;
        // A power or a dive may have replaced the emote while emote_t_ was still above 0; then the
        // mode falls back to none instead of resuming it.
        if (is_emote_mode(mode_)) mode = &mode_;
        if (emote_t_ <= 0.0 || glm::length(intents.in_move) > 0.2f || intents.in_jump) {
            emote_t_ = 0.0;
            mode = &NO_MODE;
        }
    }
    if (*mode != mode_) set_body_mode(std::string(*mode));

    if (w) {
        // Reads mode_ after the update above, so the weapon hides in the same step in which an
        // emote, glide or other such mode begins.
        const bool plain = mode_.empty() || mode_ == "speed";
        const bool core = (mode_ == "strength" || mode_ == "charge_strength") && w->pose == "core";
        w->set_model_visible(w->is_selected() && !build_mode && (plain || core));
    }
    if (!character) return;
    Character& b = *character;
    b.set_rotation(glm::vec3(0.0f, face_yaw, 0.0f));
    b.turn_rate = turn_rate_;
    b.speed = sp;
    b.grounded = is_on_floor() || phase == Phase::GLIDE;
    b.vy = velocity.y;
    b.sprint = intents.in_sprint && intents.in_move.y > 0.1f;
    b.aim_pitch = std::clamp(intents.aim_pitch, -0.9f, 0.9f);
    b.aiming = aiming;
    const std::string& pose = w && (mode_.empty() || mode_ == "speed") ? w->pose : NO_MODE;
    if (b.pose != pose) b.pose = pose;
    if (sp > 0.2f) {
        // Splits the direction of travel into rightward (x) and forward (y) parts relative to the
        // body. At yaw 0, moving along -Z gives (0, 1). The speed threshold also avoids dividing
        // by zero.
        const glm::vec2 d(velocity.x / sp, velocity.z / sp);
        const glm::vec2 fwd(-std::sin(face_yaw), -std::cos(face_yaw));
        const glm::vec2 right(std::cos(face_yaw), -std::sin(face_yaw));
        b.move_local = {d.x * right.x + d.y * right.y, d.x * fwd.x + d.y * fwd.y};
    } else {
        b.move_local = glm::vec2(0.0f);
    }
}

}  // namespace zd::game

// The match after its build: the fixed step (clock, bus, storm, storm damage, end check), the
// jumps from the bus, the storm's notices, deaths with the kill feed and placings, and the end.
#include <fmt/format.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/os/env.h"
#include "game/actors/player.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/ui/kit.h"
#include "game/world/match.h"
#include "game/world/storm.h"

namespace zd::game {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color STORM_VIOLET{0.75f, 0.45f, 1.0f, 1};
constexpr Color GOLD = rgb_hex(0xffd24a);

std::string whole_metres(const glm::vec3& p) {
    return fmt::format("({}, {}, {})", std::lround(p.x), std::lround(p.y), std::lround(p.z));
}

}  // namespace

// The clock runs only outside loading, waiting and pause. Practice leaves before the storm, its
// damage and the end check, so it does not end through them.
void Match::physics_process(double dt) {
    if (setup_ == Setup::bare) return;
    if (state == MatchState::loading || state == MatchState::waiting || paused) return;
    time += dt;
    if (bus_node && bus_node->visible() && mode != "practice") bus_step(dt);
    if (mode == "practice") {
        if (player && player->alive) player_time_alive = time;
        return;
    }
    // The bus has moved just above, so the storm starts ticking in the same step in which the bus
    // finishes its line, or at once when there is no bus.
    if (storm && (bus_s >= bus_len || !bus_node || !bus_node->visible())) {
        const double speed = Game::ptr() ? Game::get().rule(RuleKey::storm_speed) : 1.0;
        storm->tick(dt, speed);
    }
    storm_damage_step(dt);
    // Skipped once the match is over, so the winner and the end countdown are set a single time.
    // Storm damage goes on after the end.
    if (state != MatchState::over) end_check();
    // Comes after the damage and the end check: a player already dead by now keeps the time of the
    // step before.
    if (player && player->alive) player_time_alive = time;
}

void Match::bus_step(double dt) {
    bus_s += BUS_SPEED * static_cast<float>(dt);
    bus_pos = bus_start + bus_dir * bus_s;
    bus_node->set_position(bus_pos);
    const glm::vec3 hang = bus_pos - glm::vec3(0.0f, BUS_HANG, 0.0f);
    // The index is needed because jump_distance gives a fighter's leaving point by its place in
    // the list.
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        Fighter* f = fighters[i];
        if (!f->alive || !f->on_bus) continue;
        f->set_global_position(hang);
        f->velocity = glm::vec3(0.0f);
        if (f == player) {
            if (f->intents.jump_pressed && bus_s > BUS_MIN_JUMP) jump_from_bus(*f);
        } else if (bus_s >= jump_distance(i)) {
            jump_from_bus(*f);
        }
    }
    // At the end of the line whoever still rides is dropped. Hiding the bus then stops further bus
    // steps and keeps the storm's condition true.
    if (bus_s < bus_len) return;
    for (Fighter* f : fighters)
        if (f->alive && f->on_bus) jump_from_bus(*f);
    bus_node->set_visible(false);
    // The state is usually play already, from the player's own jump; the test also keeps a
    // finished match from being reopened.
    if (state == MatchState::bus) state = MatchState::play;
}

// Clearing on_bus first ends the hold that bus_step keeps on a rider's position and velocity. The
// player's jump moves the whole match to play, yet the bus flies on with the others, since its
// movement depends on visibility and not on the state.
void Match::jump_from_bus(Fighter& f) {
    f.on_bus = false;
    f.start_drop(bus_pos - glm::vec3(0.0f, BUS_HANG, 0.0f), bus_dir);
    if (&f == player) {
        state = MatchState::play;
        player->pitch = -0.6f;
        if (Sfx* sfx = Sfx::ptr()) sfx->play("glide_open", -6.0);
        if (Fx* fx = Fx::ptr())
            fx->show_banner("DROPPING IN", "W dive - S slow - your glider opens automatically", WHITE);
    } else {
        // Yaw 0 faces -z, as with the bus model, so a bus flying toward +x gives -pi/2 and the
        // fighter looks along the line.
        f.intents.aim_yaw = std::atan2(-bus_dir.x, -bus_dir.z);
    }
}

void Match::storm_damage_step(double dt) {
    if (!storm || !storm->state.hurting()) {
        // Resetting to zero makes the first step of a hurting storm deal a pass at once instead of
        // waiting out an old countdown.
        storm_countdown_ = 0.0;
        return;
    }
    // The countdown carries its remainder and allows for rounding: thirty steps of 1/60 s add
    // up to a hair under half a second, which must not cost a pass a step.
    if (storm_countdown_ <= STORM_TICK_SLACK) {
        storm_countdown_ += STORM_TICK;
        // The rate is per second and a pass covers STORM_TICK seconds, so at half a second a rate
        // of 2 takes 1 per pass.
        const double amount = storm->state.damage_per_sec * STORM_TICK;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Fighter* f = fighters[i];
            if (!f->alive || f->on_bus) continue;
            const glm::vec3 p = f->global_position();
            if (!storm->state.inside(p.x, p.z)) f->take_storm_damage(amount);
        }
    }
    storm_countdown_ -= dt;
}

void Match::end_check() {
    if (alive_count() > 1 || time <= MIN_END_TIME) return;
    Fighter* last = nullptr;
    for (Fighter* f : fighters)
        if (f->alive) last = f;
    // Stays null when nobody is left alive; the match still ends, but without a first place or a
    // victory banner.
    winner = last;
    state = MatchState::over;
    end_countdown_ = END_DELAY;
    if (!last) return;
    // places_ runs parallel to fighters. Deaths fill in the other placings, so the survivor's 1
    // has to be written here.
    for (std::size_t i = 0; i < fighters.size() && i < places_.size(); ++i)
        if (fighters[i] == last) places_[i] = 1;
    if (last != player) return;
    if (Sfx* sfx = Sfx::ptr()) sfx->play("win");
    if (Fx* fx = Fx::ptr()) {
        fx->show_banner("VICTORY ROYALE", "You are the last one standing!", GOLD);
        fx->flash(GOLD, 0.4, 0.6);
    }
}

void Match::on_calm_over() {
    if (Fx* fx = Fx::ptr())
        fx->show_banner("THE STORM IS APPROACHING", "Head for the safe circle", STORM_VIOLET);
    if (Sfx* sfx = Sfx::ptr()) sfx->play("storm_warn");
}

// Phases count from 0 and the banner from 1. Outside tech, phase 0 shows "Phase 1" without a
// sound; tech plays the sound for every phase and shows no banner.
void Match::on_phase_started(int phase) {
    if (phase > 0 || mode == "tech")
        if (Sfx* sfx = Sfx::ptr()) sfx->play("storm_warn", -6.0);
    // Tech battle draws a tech rule here instead, once the tech rules exist.
    if (mode == "tech") return;
    if (Fx* fx = Fx::ptr())
        fx->show_banner("STORM CLOSING", fmt::format("Phase {}", phase + 1), STORM_VIOLET);
}

void Match::on_fighter_died(Fighter& victim, Fighter* killer) {
    // The victim must already be marked dead when this runs: with 4 others alive it places 5th,
    // while counting it too would give 6th.
    const int place = alive_count() + 1;
    for (std::size_t i = 0; i < fighters.size() && i < places_.size(); ++i)
        if (fighters[i] == &victim) places_[i] = place;

    std::string text;
    Color color = WHITE;
    if (killer) {
        text = fmt::format("{} eliminated {}", killer->display_name, victim.display_name);
        if (killer == player)
            color = Kit::ACCENT;
        else if (&victim == player)
            color = Kit::BAD;
        // The bounty ends whoever made the elimination, but only the local player is paid for it.
        if (bounty_target.get() == &victim) {
            bounty_target.reset();
            if (killer == player) claim_bounty();
        }
    } else {
        // Without a killer, the wording depends on whether the last fighter recorded as the
        // victim's source is still alive.
        const Fighter* source = victim.last_source.get();
        text = source && source->alive ? fmt::format("{} was finished by the storm", victim.display_name)
                                       : fmt::format("{} was lost to the storm", victim.display_name);
    }
    if (os::env("ZD_DEBUG"))
        logf("[death] t={} {} (hp={:.0f}) <- {} | pos={} alt={:.1f}", static_cast<int>(time),
             victim.display_name, victim.hp, killer ? killer->display_name : std::string("env"),
             whole_metres(victim.global_position()), victim.altitude());
    Fx* fx = Fx::ptr();
    if (fx) fx->kill_feed.emit(text, color);
    // Tested before the killer, so a player who is both victim and killer sees only the placing.
    // killer_for_cam becomes null when there was no killer.
    if (&victim == player) {
        killer_for_cam = killer;
        if (Sfx* sfx = Sfx::ptr()) sfx->play("lose", -4.0);
        if (fx) fx->show_banner("ELIMINATED", fmt::format("You placed #{}", place), Kit::BAD);
    } else if (killer && killer == player && fx) {
        fx->show_banner("ELIMINATION", fmt::format("{}  -  {} alive", victim.display_name, alive_count()),
                        Kit::ACCENT);
    }
}

}  // namespace zd::game

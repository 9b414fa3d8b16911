/*
 * Turns a live match into the plain values the HUD draws from. gather_hud_state copies the window
 * size and clock, fetches the key hints and, when there is a match, passes the player, the storm
 * and the fighter list to helpers that fill their own parts of one HudState. Weapons are read
 * through the Record from hud_info, with casts to concrete classes for a few extra values. The
 * output is filled in place, so lists and optional parts are emptied before they are written, and
 * a step cut off by an early return leaves the earlier values standing.
 */
#include "game/ui/hud_gather.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera3d.h"
#include "game/actors/fighter.h"
#include "game/actors/pet.h"
#include "game/actors/player.h"
#include "game/combat/ability.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/combat/power_core.h"
#include "game/combat/tracker_weapon.h"
#include "game/combat/weapon.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/core/mode_info.h"
#include "game/ui/hud_pen.h"
#include "game/ui/icons.h"
#include "game/ui/kit.h"
#include "game/world/builder.h"
#include "game/world/chest.h"
#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/storm.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

// Gives the bare core name for an id made of "core_" and one of the three names, so "core_speed"
// yields "speed". Every other id yields an empty string, which read_slot takes as "not a core".
std::string power_core_of(const std::string& item_id) {
    for (const char* core : {"flight", "speed", "strength"})
        if (item_id == fmt::format("core_{}", core)) return core;
    return "";
}

// The heading the camera looks along (0 faces -z), or `fallback` when it looks straight down.
float view_yaw(const Camera3D* cam, float fallback) {
    if (!cam) return fallback;
    // The third basis column is the camera's +z axis, which points backwards. For a camera facing
    // -z it is (0, 0, 1), and atan2(0, 1) gives yaw 0.
    const glm::vec3 back = cam->global_transform().basis[2];
    // The test is on a squared length, so it catches a horizontal part shorter than 0.0001. At
    // that size the angle would be set by rounding noise and the compass would jump.
    if (back.x * back.x + back.z * back.z < 1e-8f) return fallback;
    return std::atan2(back.x, back.z);
}

glm::vec2 ground(const glm::vec3& p) {
    return {p.x, p.z};
}

void gather_player(const HudGatherInput& in, const Fighter& f, HudPlayer& p) {
    p.alive = f.alive;
    p.hp = f.hp;
    p.max_hp = f.max_hp;
    p.shield = f.shield;
    p.max_shield = f.max_shield;
    p.wood = f.wood;
    p.kills = f.kills;
    p.damage = f.damage_dealt;
    p.power_scale = f.power_scale;
    p.resist_extra = f.resist_extra;
    p.dropping = f.phase == Phase::DROP;
    p.gliding = f.phase == Phase::GLIDE;
    p.on_ground = f.phase == Phase::GROUND;
    p.on_bus = f.on_bus;
    p.speed = glm::length(f.velocity);
    p.altitude = f.altitude();
    p.build_mode = f.build_mode;
    p.pos = f.global_position();
    p.aim_yaw = f.intents.aim_yaw;
    p.cam_yaw = view_yaw(in.camera, f.intents.aim_yaw);
    // The prompt, progress and scope belong to Player alone. They are reset before the cast so
    // that a fighter of another class does not show what an earlier frame left here.
    p.scoped = false;
    p.interact_prompt.clear();
    p.interact_progress = 0.0;
    if (const auto* me = dynamic_cast<const Player*>(&f)) {
        p.scoped = me->scoped;
        p.interact_prompt = plain_text(me->interact_prompt, 60);
        p.interact_progress = me->interact_progress;
        // Replaces the camera-derived yaw set above: a Player carries its own view yaw, which
        // needs no camera.
        p.cam_yaw = me->yaw;
    }
    p.selected = f.selected;
    for (int i = 0; i < Fighter::HOTBAR; ++i) {
        const Weapon* w = f.slot(i);
        // An empty slot is overwritten with a default box; otherwise a dropped item would keep its
        // picture in the hotbar.
        p.slots[static_cast<std::size_t>(i)] = w ? read_slot(*w) : HudSlot{};
    }
    p.gadgets.clear();
    for (const Weapon* g : f.gadgets) {
        if (!g) continue;
        const Record info = g->hud_info();
        p.gadgets.push_back({static_cast<int>(rec_int(info, "rarity", g->rarity)), rec_num(info, "cooldown"),
                             rec_bool(info, "ready"), rec_str(info, "state")});
    }
    p.abilities.clear();
    for (const Ability* a : f.abilities) {
        // Null entries are skipped without using up a place, so the first two real abilities are
        // shown, matching the two ability key hints.
        if (!a || p.abilities.size() == 2) continue;
        p.abilities.push_back({rec_str(a->def, "kind", "dash"), a->display_name, a->color, a->cooldown_left,
                               a->cooldown_frac(), a->active});
    }
    p.weapon.reset();
    p.lock_anchor.reset();
    if (const Weapon* w = f.current_weapon()) {
        const Record info = w->hud_info();
        HudWeapon hw = read_hud_info(info);
        // The magazine size is taken from the gun's tuning, since read_hud_info does not read it
        // from the record.
        if (const auto* gun = dynamic_cast<const GunWeapon*>(w)) hw.mag_size = gun->tuning().mag_size;
        hw.core = power_core_of(w->item_id);
        if (const auto* core = dynamic_cast<const PowerCore*>(w)) hw.cooldown_left = core->cooldown_left;
        p.weapon = std::move(hw);
        // The lock target is the weapon's weak handle: a fighter that is gone or down draws no lock.
        const auto* tracker = dynamic_cast<const TrackerWeapon*>(w);
        // The anchor is raised by 0.55 of the body height, so a target 2.0 tall is marked 1.1
        // above its position. With no camera the anchor stays empty from the reset above.
        const Fighter* t = tracker ? tracker->lock_target.get() : nullptr;
        if (t && t->alive && in.camera)
            p.lock_anchor = in.camera->project(
                t->global_position() + glm::vec3(0, 0.55f * t->body_height(), 0), {in.w, in.h});
    }
}

void gather_storm(const Storm& storm, HudState& out) {
    const StormState& s = storm.state;
    HudStorm v;
    v.stage = s.stage;
    v.caption = storm.stage_text();
    v.timer = s.timer;
    v.phase_index = s.phase_index;
    v.total_phases = storm.total_phases();
    // The index is checked against the phase table before use. With five phases, 0 to 4 read a
    // shrink time, while -1 or 5 leaves the default of the fresh HudStorm.
    if (s.phase_index >= 0 && s.phase_index < static_cast<int>(s.phases.size()))
        v.shrink_time = s.phases[static_cast<std::size_t>(s.phase_index)].shrink;
    v.damage_per_sec = s.damage_per_sec;
    v.center = glm::vec2(s.center);
    v.radius = static_cast<float>(s.radius);
    v.to_center = glm::vec2(s.to_center);
    v.to_radius = static_cast<float>(s.to_radius);
    out.storm = v;
}

// Makes one pass over the fighters for four results: the living count, the scoreboard, the map
// dots and the floating markers. The checks narrow step by step, so their order decides who
// appears where. The match is dereferenced at once; the caller has already returned if it is null.
void gather_fighters(const HudGatherInput& in, HudState& out) {
    const Match& m = *in.match;
    const Fighter* me = in.player;
    out.alive_count = 0;
    out.markers.clear();
    out.scoreboard.clear();
    out.map.others.clear();
    // The pointer is tested first, so without a Game the rule simply counts as off.
    const bool reveal_all = Game::ptr() && Game::get().flag(RuleKey::reveal_all);
    // The wanted fighter is remembered by a weak handle: one that is gone marks no one.
    const Fighter* wanted = m.bounty_target.get();
    for (const Fighter* f : m.fighters) {
        if (!f) continue;
        if (f->alive) ++out.alive_count;
        // The row is added before the dead and the local player are skipped, because both belong
        // on the scoreboard.
        out.scoreboard.push_back(
            {plain_text(f->display_name, HUD_NAME_CHARS), f->kills, f->alive, f->is_player});
        if (f == me || !f->alive) continue;
        // Both values are simulation seconds and the comparison is strict: a reveal lasting until
        // 12.0 has ended when sim_time reaches 12.0.
        const bool revealed = reveal_all || f->revealed_until > in.sim_time;
        const bool bounty = f == wanted;
        if (revealed || bounty) out.map.others.push_back({ground(f->global_position()), revealed, bounty});
        // A map dot needs neither camera nor player. A floating marker needs the camera to place
        // it and the player to measure the distance from.
        if (!(revealed || bounty) || !in.camera || !me) continue;
        const glm::vec3 anchor = f->global_position() + glm::vec3(0, f->body_height() + 0.5f, 0);
        if (auto at = in.camera->project(anchor, {in.w, in.h})) {
            // This is the straight-line distance, height included, and the cast cuts the fraction:
            // 12.9 is shown as 12m.
            const int metres = static_cast<int>(glm::length(f->global_position() - me->global_position()));
            out.markers.push_back(
                {*at, fmt::format("{}  {}m", plain_text(f->display_name, HUD_NAME_CHARS), metres), bounty});
        }
    }
    // Living before out, then by more eliminations.
    std::stable_sort(out.scoreboard.begin(), out.scoreboard.end(),
                     [](const HudScoreRow& a, const HudScoreRow& b) {
                         // A dead fighter with 5 kills ranks below living ones with 4 and 2. Full
                         // ties compare as equal, and the stable sort then keeps them in match
                         // order, so tied rows do not swap places at random.
                         if (a.alive != b.alive) return a.alive;
                         return a.kills > b.kills;
                     });
}

void gather_hints(HudState& out) {
    const Game* g = Game::ptr();
    if (!g) return;
    out.touch = g->use_touch;
    out.hint_jump = g->hint("jump");
    out.hint_fire = g->hint("fire");
    out.hint_aim = g->hint("aim");
    out.hint_reload = g->hint("reload");
    out.hint_interact = g->hint("interact");
    out.hint_ability1 = g->hint("ability1");
    out.hint_ability2 = g->hint("ability2");
    out.hint_sprint = g->hint("sprint");
    out.hint_build = g->hint("build_toggle");
}

}  // namespace

// The defaults keep "not reported" apart from a real zero: a missing ammo, reserve, reloading or
// alt value becomes -1, while an ammo of 0 is an empty magazine.
HudWeapon read_hud_info(const Record& info) {
    HudWeapon w;
    w.name = rec_str(info, "name");
    // The clamp is done in 64 bits before narrowing. A value of 4294967299 becomes 5 here;
    // narrowed first, it would wrap to a plausible 3.
    w.rarity = static_cast<int>(std::clamp<std::int64_t>(rec_int(info, "rarity"), 0, 5));
    w.ammo = static_cast<int>(std::clamp<std::int64_t>(rec_int(info, "ammo", -1), -1, 1000000));
    w.reserve = static_cast<int>(std::clamp<std::int64_t>(rec_int(info, "reserve", -1), -1, 1000000));
    w.bloom = rec_num(info, "bloom");
    w.reloading = rec_num(info, "reloading", -1.0);
    // Assigned only when the key is present, so an item that reports a charge of 0 can differ from
    // one that reports none.
    if (rec_find(info, "charge")) w.charge = rec_num(info, "charge");
    w.tracker = rec_bool(info, "tracker");
    if (const std::string target = rec_str(info, "lock_target"); !target.empty()) {
        w.has_lock_target = true;
        w.lock_name = plain_text(target, HUD_NAME_CHARS);
    }
    w.lock_progress = rec_num(info, "lock_progress");
    w.locked = rec_bool(info, "locked");
    w.evo_level = static_cast<int>(std::clamp<std::int64_t>(rec_int(info, "evo_level", 1), 1, 6));
    w.evo_name = rec_str(info, "evo_name");
    w.evo_progress = rec_num(info, "evo_progress");
    w.evo_max = rec_bool(info, "evo_max");
    w.evo_damage = rec_int(info, "evo_damage");
    w.evo_next = rec_int(info, "evo_next");
    w.alt = rec_num(info, "alt", -1.0);
    w.stack = static_cast<int>(rec_int(info, "stack", 1));
    w.use_progress = rec_num(info, "use_progress");
    w.color = Color::from_hex(rec_str(info, "color"), Color(1, 1, 1, 1));
    w.state = rec_str(info, "state", "ready");
    w.energy = rec_num(info, "energy", 1.0);
    w.cooldown = rec_num(info, "cooldown");
    w.remaining = rec_num(info, "remaining");
    w.wood = static_cast<int>(rec_int(info, "wood"));
    // The first match wins, so a power item that also reports use_progress stays a power item. For
    // consumables and the pickaxe the presence of the key decides, not its value: use_progress is
    // 0 for an item that is not being used. A record matching nothing keeps the default kind.
    if (rec_bool(info, "power"))
        w.kind = HudWeapon::Kind::power;
    else if (rec_bool(info, "evo"))
        w.kind = HudWeapon::Kind::evo;
    else if (rec_find(info, "use_progress"))
        w.kind = HudWeapon::Kind::consumable;
    else if (rec_bool(info, "gadget"))
        w.kind = HudWeapon::Kind::gadget;
    else if (rec_find(info, "wood"))
        w.kind = HudWeapon::Kind::pickaxe;
    return w;
}

// Class decides for consumables and pickaxes, the item id for power cores, and whatever remains is
// drawn as a portrait with its magazine count if it uses ammo.
HudSlot read_slot(const Weapon& w) {
    HudSlot s;
    s.rarity = std::clamp(w.rarity, 0, 5);
    if (dynamic_cast<const ConsumableWeapon*>(&w)) {
        s.icon = HudSlot::Icon::glyph;
        s.glyph = w.item_id;
        s.count = fmt::format("x{}", w.stack);
    } else if (dynamic_cast<const PickaxeWeapon*>(&w)) {
        s.icon = HudSlot::Icon::pickaxe;
        s.glyph = w.item_id;
    } else if (const std::string core = power_core_of(w.item_id); !core.empty()) {
        const Record info = w.hud_info();
        s.icon = HudSlot::Icon::power;
        // Built from the bare name, so "core_flight" asks for the glyph "power_flight".
        s.glyph = "power_" + core;
        s.color = Color::from_hex(rec_str(info, "color"), Color(1, 1, 1, 1));
        const std::string state = rec_str(info, "state");
        // The two flags exclude each other, and any other state, such as "ready", leaves both
        // false.
        s.cooling = state == "cooldown";
        s.active = state == "active";
    } else {
        s.icon = HudSlot::Icon::portrait;
        if (Icons* icons = Icons::ptr()) s.portrait = icons->weapon(w.item_id);
        if (w.uses_ammo()) s.count = fmt::format("{}", w.magazine());
    }
    return s;
}

Fighter* hud_player(const Match& m) {
    for (Fighter* f : m.fighters)
        if (f && f->is_player) return f;
    return nullptr;
}

void gather_hud_state(const HudGatherInput& in, HudState& out) {
    out.w = in.w;
    out.h = in.h;
    out.s = hud_scale(in.h);
    out.now = in.now;
    out.techs = in.techs;
    gather_hints(out);
    // The size, clock and key hints above are refreshed even with no match. Everything below then
    // keeps its previous values.
    if (!in.match) return;
    const Match& m = *in.match;
    out.mode = m.mode;
    const ModeInfo* info = find_mode(m.mode);
    out.mode_title = Kit::caps(std::string(info ? info->name : "Battle Royale"));
    out.loading = m.state == MatchState::loading;
    out.on_bus_stage = m.state == MatchState::bus;
    // Guards the division: a route of length 0 counts as finished. Otherwise 150 along a route of
    // 600 gives 0.25.
    out.bus_progress = m.bus_len > 0.0f ? static_cast<double>(m.bus_s / m.bus_len) : 1.0;
    out.map.bus.reset();
    if (m.bus_node && m.bus_node->visible()) out.map.bus = ground(m.bus_pos);
    out.place = m.player_place();
    out.has_player = in.player != nullptr;
    if (in.player) gather_player(in, *in.player, out.player);
    out.storm.reset();
    if (m.storm && m.mode != "practice" && m.mode != "ctf") gather_storm(*m.storm, out);
    out.in_storm = false;
    // The warning needs a living player off the bus, a storm that is hurting and a negative
    // margin. A margin of exactly 0 still counts as inside.
    if (m.storm && in.player && in.player->alive && !in.player->on_bus)
        out.in_storm = m.storm->state.hurting() && m.storm->margin(in.player->global_position()) < 0.0;
    gather_fighters(in, out);
    // The points of interest and the island image are passed as pointers into the match's own
    // objects, not copied, so the HUD state must not be read after those objects are gone.
    out.map.pois = m.pois ? &m.pois->poi_list : nullptr;
    out.map.island = m.terrain && m.terrain->is_built() ? &m.terrain->map_image : nullptr;
    if (in.player) {
        out.map.player = ground(in.player->global_position());
        out.map.followed = out.map.player;
        out.map.aim_yaw = in.player->intents.aim_yaw;
        // After death the map follows the killer, as the view does, while it lives; the
        // handle is weak, so a killer that is gone leaves the map on the player.
        const auto* me = dynamic_cast<const Player*>(in.player);
        // The spectate handle is consulted only once the player is dead, so a leftover target
        // cannot pull the map away from a living one.
        const Fighter* killer = me && !me->alive ? me->spectate.get() : nullptr;
        if (killer && killer->alive) out.map.followed = ground(killer->global_position());
        // The chest the player's Loot Drone marks, while it stays shut.
        out.map.chest.reset();
        // A missing pet, or one of another class, makes the cast give null, and the chest mark
        // stays cleared.
        if (const auto* pet = dynamic_cast<const Pet*>(in.player->pet.get()))
            if (const Chest* c = pet->marked_chest(); c && !c->opened) out.map.chest = ground(c->global_position());
        const Builder* b = me ? me->builder.get() : nullptr;
        // The piece kind is shown only with both a builder and build mode on; the reset in the
        // other branch keeps the last piece from lingering after building ends.
        if (b && in.player->build_mode)
            out.build_kind = b->kind_index;
        else
            out.build_kind.reset();
    }
}

}  // namespace zd::game

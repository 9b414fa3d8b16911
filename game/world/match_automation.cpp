#include "game/world/match_automation.h"

#include <cmath>

#include "engine/script/lua_script.h"
#include "game/actors/player.h"
#include "game/combat/weapon.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/pois.h"

namespace zd::game {
namespace {

const char* phase_name(Phase p) {
    switch (p) {
        case Phase::DROP:
            return "drop";
        case Phase::GLIDE:
            return "glide";
        case Phase::GROUND:
            return "ground";
    }
    return "ground";
}

Record point(const glm::vec3& p) {
    return {{"x", p.x}, {"y", p.y}, {"z", p.z}};
}

}  // namespace

void expose_match_automation(script::LuaScript& script) {
    // match_info(): the match's state, clock (s), loading fraction and line, and how many
    // fighters live; nothing without a match.
    script.expose("match_info", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m) return;
        c.ret(Record{{"state", match_state_name(m->state)},
                     {"time", m->time},
                     {"load", m->load_fraction()},
                     {"status", m->load_status()},
                     {"alive", m->alive_count()}});
    });
    // match_player(): the match's state and its player's, or nothing without a match.
    script.expose("match_player", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m || !m->player) return;
        const Player& p = *m->player;
        Record slots = Record::array();
        for (const Weapon* w : p.slots) slots.push_back(w ? w->item_id : std::string());
        Record r = point(p.global_position());
        r["state"] = match_state_name(m->state);
        r["on_bus"] = p.on_bus;
        r["phase"] = phase_name(p.phase);
        r["alive"] = p.alive;
        r["on_floor"] = p.is_on_floor();
        r["slots"] = slots;
        r["selected"] = p.selected;
        r["prompt"] = p.interact_prompt;
        r["hp"] = p.hp;
        // Rounds in the held weapon's magazine (0 for weapons without one).
        r["mag"] = p.current_weapon() ? p.current_weapon()->magazine() : 0;
        c.ret(r);
    });
    // match_nearest_loot(type, skip = {}, rise = any): the nearest floor item of that type
    // ("weapon", "ammo", ...) whose catalogue id is not in `skip` and that lies at most `rise` m
    // above or below the player: where it lies, its id and its title; or nothing.
    script.expose("match_nearest_loot", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m || !m->player || !m->loot) return;
        const std::string type = c.str(1);
        const Record skip = c.record(2);
        const auto skipped = [&skip](const std::string& id) {
            if (!skip.is_array()) return false;
            for (const Record& s : skip)
                if (s.is_string() && s.get<std::string>() == id) return true;
            return false;
        };
        const double rise = c.num(3, -1.0);
        const glm::vec3 from = m->player->global_position();
        const LootItem* best = nullptr;
        float best_d = 0.0f;
        for (const Weak<LootItem>& w : m->loot->items()) {
            const LootItem* item = w.get();
            if (!item || item->picked || loot_type_name(item->data.type) != type || skipped(item->data.id))
                continue;
            const glm::vec3 d = item->global_position() - from;
            if (rise >= 0.0 && std::abs(d.y) > rise) continue;
            const float d2 = d.x * d.x + d.z * d.z;
            if (!best || d2 < best_d) best = item, best_d = d2;
        }
        if (!best) return;
        Record r = point(best->global_position());
        r["id"] = best->data.id;
        r["title"] = best->title();
        c.ret(r);
    });
    // match_bus(): where the bus is, which way it flies (a unit vector), how far it has flown
    // of its line, and whether it still flies; nothing without a match or before its build.
    script.expose("match_bus", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m || !m->bus_node) return;
        Record r = point(m->bus_pos);
        r["dir_x"] = m->bus_dir.x;
        r["dir_z"] = m->bus_dir.z;
        r["s"] = m->bus_s;
        r["len"] = m->bus_len;
        r["flying"] = m->bus_node->visible();
        c.ret(r);
    });
    // match_places(): the island's places, each with its name, tier and centre on the ground.
    script.expose("match_places", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m || !m->pois) return;
        Record list = Record::array();
        for (const PoiRecord& place : m->pois->poi_list) {
            Record r = point(place.pos);
            r["name"] = std::string(place.name);
            r["tier"] = place.tier;
            list.push_back(r);
        }
        c.ret(list);
    });
    // match_face(x, z): turns the player's view toward the point; false without a player.
    script.expose("match_face", [](script::Call& c) {
        Match* m = Match::running();
        if (!m || !m->player) {
            c.ret(false);
            return;
        }
        const glm::vec3 p = m->player->global_position();
        m->player->yaw =
            std::atan2(-(static_cast<float>(c.num(1)) - p.x), -(static_cast<float>(c.num(2)) - p.z));
        c.ret(true);
    });
}

}  // namespace zd::game

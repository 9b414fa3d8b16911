#include "game/world/match_automation.h"

#include <cmath>

#include "engine/script/lua_script.h"
#include "game/actors/player.h"
#include "game/combat/weapon.h"
#include "game/world/loot.h"
#include "game/world/match.h"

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
        c.ret(r);
    });
    // match_nearest_loot(type): where the nearest floor item of that type ("weapon", "ammo",
    // ...) lies, or nothing.
    script.expose("match_nearest_loot", [](script::Call& c) {
        const Match* m = Match::running();
        if (!m || !m->player || !m->loot) return;
        const std::string type = c.str(1);
        const glm::vec3 from = m->player->global_position();
        const LootItem* best = nullptr;
        float best_d = 0.0f;
        for (const Weak<LootItem>& w : m->loot->items()) {
            const LootItem* item = w.get();
            if (!item || item->picked || loot_type_name(item->data.type) != type) continue;
            const glm::vec3 d = item->global_position() - from;
            const float d2 = d.x * d.x + d.z * d.z;
            if (!best || d2 < best_d) best = item, best_d = d2;
        }
        if (best) c.ret(point(best->global_position()));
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

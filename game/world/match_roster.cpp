// Who plays: the local player (with its loadout and pet), the bots, and in the practice range
// the player's spot with the chest, the shrine and the loot around it.
#include <cmath>

#include "game/actors/player.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/terrain.h"
#include "game/world/world_objects.h"

namespace zd::game {
namespace {

constexpr int LOADOUT_WEAPONS = 3;
constexpr int PRACTICE_AMMO = 240;
constexpr int PRACTICE_WOOD = 500;

// Rounds a loadout weapon brings, by its ammo type.
constexpr std::array<int, AMMO_COUNT> START_AMMO = {90, 16, 10, 4, 24, 90};

// The ids of a loadout list, cut to `limit`; a list that is missing or not a list gives none.
std::vector<std::string> loadout_ids(const Record* loadout, const char* key, int limit) {
    std::vector<std::string> ids;
    if (!loadout || !loadout->is_object()) return ids;
    const Record* list = rec_find(*loadout, key);
    if (!list || !list->is_array()) return ids;
    for (const Record& v : *list) {
        if (static_cast<int>(ids.size()) == limit) break;
        ids.push_back(v.is_string() ? v.get<std::string>() : std::string());
    }
    return ids;
}

}  // namespace

void Match::spawn_fighters() {
    auto made = std::make_unique<Player>();
    if (config.online())
        made->display_name = rec_str(Record{{"n", Save::get().setting("player_name")}}, "n", "Player");
    if (Db* db = Db::ptr())
        made->set_look(db->player_look(), db->player_overrides(), Save::get().equipped("run"));
    player = static_cast<Player*>(fighters_root->add_child(std::move(made)));
    enlist(*player);
    equip_loadout(*player);
    player->on_bus = true;
}

void Match::equip_loadout(Fighter& f, const Record* loadout, bool trusted) {
    Db* db = Db::ptr();
    Save* save = Save::ptr();
    f.set_slot(0, WeaponFactory::create("pickaxe", f));
    if (!loadout && save) loadout = &save->loadout();
    auto usable = [&](const std::string& id) {
        return !id.empty() && db && db->has_item(id) && (trusted || (save && save->owns(id)));
    };
    int next = 1;
    for (const std::string& id : loadout_ids(loadout, "weapons", LOADOUT_WEAPONS)) {
        if (!usable(id)) continue;
        const Record& def = db->get_item(id);
        const Record* stats = rec_find(def, "stats");
        const bool gadget = stats && rec_bool(*stats, "passive");
        // A hand weapon needs a free slot before it is made.
        if (!gadget && next > LOADOUT_WEAPONS) continue;
        const double mult = rec_str(def, "sub") == "standard" ? 1.15 : 1.0;
        std::unique_ptr<Weapon> w =
            WeaponFactory::create(id, f, static_cast<int>(rec_int(def, "rarity", 0)), mult);
        if (!w) continue;
        const std::optional<Ammo> ammo = w->ammo_type;
        if (w->passive || gadget) {
            if (!f.give_weapon(w, 0)) w->release();
            continue;
        }
        f.set_slot(next++, std::move(w));
        if (ammo) f.add_ammo(*ammo, START_AMMO[static_cast<std::size_t>(*ammo)]);
    }
    f.select_slot(f.slot(1) ? 1 : 0);
}

void Match::start_practice() {
    const glm::vec3* willow = pois ? pois->center_of("willow") : nullptr;
    const glm::vec3 c = (willow ? *willow : glm::vec3(0.0f)) + glm::vec3(0.0f, 0.0f, 44.0f);
    auto ground = [this](float x, float z) { return terrain->height_at(x, z); };
    player->on_bus = false;
    player->phase = Phase::GROUND;
    player->set_global_position({c.x, ground(c.x, c.z) + 0.6f, c.z});
    player->face_yaw = 0.0f;
    if (bus_node) bus_node->set_visible(false);
    bus_s = bus_len;
    player->ammo.counts.fill(PRACTICE_AMMO);
    player->wood = PRACTICE_WOOD;

    auto on_ground = [&](const glm::vec3& p) { return glm::vec3(p.x, ground(p.x, p.z), p.z); };
    objects->add<Chest>()->setup(*loot, on_ground(c + glm::vec3(6, 0, 6)), 0.5f);
    objects->add<WorldObjects::Shrine>()->setup(*loot, on_ground(c + glm::vec3(-6, 0, 6)));
    // The range's scatter is its own: nobody shares a practice range.
    Pcg32 scatter(seed ^ 0x9e3779b97f4a7c15ull);
    for (const char* id : {"ar", "shotgun", "sniper", "launcher", "bow", "arc", "prism"}) {
        const double u = scatter.randf(), v = scatter.randf();
        const glm::vec3 p =
            c + glm::vec3(static_cast<float>(-12.0 + 24.0 * u), 0.0f, static_cast<float>(12.0 + 6.0 * v));
        loot->spawn(LootRolls::weapon_data(id, 3), on_ground(p) + glm::vec3(0, 0.3f, 0));
    }
    LootRolls rolls = loot->rolls();
    for (int i = 0; i < 3; ++i)
        loot->spawn(rolls.orb_data(), on_ground(c + glm::vec3(-4.0f + 4.0f * static_cast<float>(i), 0, 14)) +
                                          glm::vec3(0, 0.3f, 0));
    loot->spawn(LootRolls::heal_data("medkit"), on_ground(c + glm::vec3(0, 0, 10)) + glm::vec3(0, 0.3f, 0));
    loot->spawn(LootRolls::heal_data("shield_potion"),
                on_ground(c + glm::vec3(2, 0, 10)) + glm::vec3(0, 0.3f, 0));
}

}  // namespace zd::game

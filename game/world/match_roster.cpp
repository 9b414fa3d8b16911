// Who plays: the local player (with its loadout and pet), the bots, and in the practice range
// the player's spot with the chest, the shrine and the loot around it.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "game/actors/bot.h"
#include "game/actors/pet.h"
#include "game/actors/player.h"
#include "game/actors/training_dummy.h"
#include "game/combat/abilities.h"
#include "game/combat/ability.h"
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

// Hand weapons fill slots 1 to 3; slot 0 is the pickaxe's.
constexpr int LOADOUT_WEAPONS = 3;
constexpr int LOADOUT_ABILITIES = 2;
constexpr int PRACTICE_AMMO = 240;
constexpr int PRACTICE_WOOD = 500;
constexpr int PRACTICE_DUMMIES = 6;
constexpr double TAU = 6.28318530717958647692;

const Record DUMMY_LOOK = {{"head", "#d9a066"},  {"body", "#ff8a3d"}, {"pants", "#7a3b1a"},
                           {"shoes", "#333333"}, {"hair", "#222222"}, {"hair_style", 0},
                           {"shirt_style", 4},   {"build", "bulky"}};

// Rounds a loadout weapon brings, by its ammo type.
constexpr std::array<int, AMMO_COUNT> START_AMMO = {90, 16, 10, 4, 24, 90};

// The ids of a loadout list, every one of them; a list that is missing or not a list gives none.
std::vector<std::string> loadout_ids(const Record* loadout, const char* key) {
    std::vector<std::string> ids;
    if (!loadout || !loadout->is_object()) return ids;
    const Record* list = rec_find(*loadout, key);
    if (!list || !list->is_array()) return ids;
    // An entry that isn't a string becomes an empty id, which `equip_loadout` passes over like any
    // other unusable one.
    for (const Record& v : *list) ids.push_back(v.is_string() ? v.get<std::string>() : std::string());
    return ids;
}

}  // namespace

// The player has to exist first: `spawn_pet` gives up without one. The bots come last and take
// their looks, weapons and goals from the match's generator, one after another.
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
    // The ride starts looking the way the bus flies, so the view shows the bus from behind.
    player->yaw = player->intents.aim_yaw = std::atan2(-bus_dir.x, -bus_dir.z);
    spawn_pet();
    spawn_bots();
}

// The player's equipped companion, when it is owned and in the catalogue; it lives under the
// match, not under the player, and follows on its own.
void Match::spawn_pet() {
    Db* db = Db::ptr();
    Save* save = Save::ptr();
    if (!db || !save || !player) return;
    const std::string id = save->equipped("pet");
    if (id.empty() || !db->has_item(id) || !save->owns(id)) return;
    std::unique_ptr<Pet> made = Pet::make(db->get_item(id), player);
    if (!made) return;
    // The match owns the pet through the tree; the player holds only a weak reference.
    player->pet = Weak<Node>(add_child(std::move(made)));
}

namespace {

constexpr double BOT_PISTOL_CHANCE = 0.35;
constexpr int BOT_PISTOL_AMMO = 24;
// The default run is listed twice, so it comes up in two draws of five and each of the others in
// one.
constexpr std::array<const char*, 5> BOT_RUNS = {"run_default", "run_default", "run_sprinter", "run_ninja",
                                                 "run_floaty"};

std::string hsv_hex(double h, double s, double v) {
    return Color::from_hsv({static_cast<float>(h), static_cast<float>(s), static_cast<float>(v)}).to_hex();
}

}  // namespace

// A bot's look, drawn from the match's generator: a random skin's own look, with new colours and
// styles when the skin is marked custom. Only custom skins take the extra draws, so the skin
// picked also shifts every later draw of the match. With no catalogue or no skins the look is an
// empty object.
Record Match::random_look() {
    Db* db = Db::ptr();
    const std::vector<const Record*> skins = db ? db->of_cat("skin") : std::vector<const Record*>{};
    if (skins.empty()) return Record::object();
    const Record& skin = *skins[rng.next_u32() % skins.size()];
    const Record* base = rec_find(skin, "look");
    Record look = base && base->is_object() ? *base : Record::object();
    if (!rec_bool(skin, "custom")) return look;
    // Each declarator is evaluated before the next, which fixes the order of the draws. Written as
    // arguments of a single call, their order would be up to the compiler, and one seed could give
    // different looks.
    const double hh = rng.range(0.04, 0.1), hs = rng.range(0.2, 0.55), hv = rng.range(0.6, 0.97);
    look["head"] = hsv_hex(hh, hs, hv);
    look["body"] = hsv_hex(rng.randf(), 0.7, 0.9);
    look["pants"] = hsv_hex(rng.randf(), 0.4, 0.5);
    // Drawn ahead of the call for the same reason: the next line's argument list then holds a
    // single draw.
    const double hair_h = rng.randf();
    look["hair"] = hsv_hex(hair_h, 0.5, rng.range(0.15, 0.7));
    look["hair_style"] = rng.range_int(0, 4);
    look["shirt_style"] = rng.range_int(0, 3);
    return look;
}

// Where a bot wants to land: three times in four near a place, with higher tiers favoured,
// otherwise anywhere in a disc of radius 650 around the origin. The height is left at 0, since
// only x and z matter to the jump. The first draw is taken even when there are no places.
glm::vec3 Match::pick_drop_goal() {
    if (rng.randf() < 0.75 && pois && !pois->poi_list.empty()) {
        double total = 0.0;
        for (const PoiRecord& p : pois->poi_list) total += 1.0 + p.tier * 1.2;
        // A weighted pick: r is a spot on the summed weights, and the place that brings it to zero
        // or below wins. Tiers 0 and 2 weigh 1.0 and 3.4, 4.4 together; a draw of 0.5 gives 2.2,
        // the first place leaves 1.2, and the second takes it below zero and is chosen.
        double r = rng.randf() * total;
        for (const PoiRecord& p : pois->poi_list) {
            r -= 1.0 + p.tier * 1.2;
            // If rounding leaves r just above zero after the last place, the loop ends without a
            // pick and the disc below answers instead.
            if (r > 0.0) continue;
            const double dx = rng.range(-25.0, 25.0), dz = rng.range(-25.0, 25.0);
            return {p.pos.x + static_cast<float>(dx), 0.0f, p.pos.z + static_cast<float>(dz)};
        }
    }
    // The square root makes the points even over the disc's area.
    const double a = rng.randf() * TAU, d = std::sqrt(rng.randf()) * 650.0;
    return {static_cast<float>(std::cos(a) * d), 0.0f, static_cast<float>(std::sin(a) * d)};
}

// Practice gets no bots, and elsewhere `BOT_COUNT` is the cap. The order of the match's draws
// inside the loop is part of what a seed means: look, run, pistol, goal, jump lead. A draw added
// or moved changes that bot and every one after it.
void Match::spawn_bots() {
    const int count = mode == "practice" ? 0 : std::min(config.bots, BOT_COUNT);
    // The names' order is the match's own too, so one seed names its bots alike.
    std::vector<std::string_view> names(Bot::NAMES.begin(), Bot::NAMES.end());
    // A generator of its own, so the shuffle takes nothing from the match's draws.
    Pcg32 shuffle(seed ^ 0x6a09e667f3bcc909ull);
    // A Fisher-Yates shuffle from the back: position i - 1 swaps with a random one at or before
    // it.
    for (std::size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[shuffle.below(static_cast<std::uint32_t>(i))]);
    for (int i = 0; i < count; ++i) {
        // The skill comes from the bot's own generator, leaving the match's draws as they are.
        Pcg32 own(Bot::seed_for(seed, i));
        // The modulo starts the names over once there are more bots than names.
        auto made = std::make_unique<Bot>(std::string(names[static_cast<std::size_t>(i) % names.size()]),
                                          Bot::draw_skill(own), Bot::seed_for(seed, i));
        made->set_name("Bot" + std::to_string(i));
        const Record look = random_look();
        const char* run = BOT_RUNS[rng.next_u32() % BOT_RUNS.size()];
        made->set_look(look, {{"hat", ""}, {"back", ""}, {"face", ""}}, run);
        Bot* bot = static_cast<Bot*>(fighters_root->add_child(std::move(made)));
        enlist(*bot);
        bot->on_bus = true;
        bot->set_slot(0, WeaponFactory::create("pickaxe", *bot));
        bot->select_slot(0);
        // The pistol, when drawn, is in hand from the start; otherwise the pickaxe stays selected.
        if (rng.randf() < BOT_PISTOL_CHANCE) {
            bot->set_slot(1, WeaponFactory::create("pistol", *bot));
            bot->add_ammo(Ammo::light, BOT_PISTOL_AMMO);
            bot->select_slot(1);
        }
        bot->drop_goal = pick_drop_goal();
        // The goal is projected onto the bus's line, height ignored, to find how far along the
        // ride it is passed; the bot jumps 160 to 340 before that. With a unit `bus_dir`, a goal
        // 900 along and a lead of 200 give a jump at 700.
        glm::vec3 along = bot->drop_goal - bus_start;
        along.y = 0.0f;
        const float s = glm::dot(along, bus_dir);
        const float jump = s - static_cast<float>(rng.range(160.0, 340.0));
        // The clamp keeps the jump off both ends of the ride: on a bus line of 1000, a jump worked
        // out as 890 becomes 800. `bus_len` must be at least 280, or the bounds given to
        // `std::clamp` cross. The index stands for the bot just enlisted, so nothing may join
        // `fighters` in between.
        set_jump_distance(fighters.size() - 1, std::clamp(jump, 80.0f, bus_len - 200.0f));
    }
}

// Gives the fighter the pickaxe, then up to three hand weapons, any back gadgets and up to two
// abilities. A null loadout means the one in the local save; with no save either, the pickaxe is
// all there is. `trusted` skips the ownership test, which asks the local save, but an id must
// still be in the catalogue.
void Match::equip_loadout(Fighter& f, const Record* loadout, bool trusted) {
    Db* db = Db::ptr();
    Save* save = Save::ptr();
    f.set_slot(0, WeaponFactory::create("pickaxe", f));
    if (!loadout && save) loadout = &save->loadout();
    // A true answer also means that `db` is not null, which the weapon loop relies on when it
    // reads the item.
    auto usable = [&](const std::string& id) {
        return !id.empty() && db && db->has_item(id) && (trusted || (save && save->owns(id)));
    };
    // The whole list is read: gadgets go to the back and take no slot, and an id that gives
    // nothing uses up none of the three.
    int next = 1;
    for (const std::string& id : loadout_ids(loadout, "weapons")) {
        if (!usable(id)) continue;
        const Record& def = db->get_item(id);
        // A hand weapon needs a free slot before it is made.
        if (!db->is_back_gadget(id) && next > LOADOUT_WEAPONS) continue;
        // Weapons of the standard kind are made with a multiplier of 1.15.
        const double mult = rec_str(def, "sub") == "standard" ? 1.15 : 1.0;
        std::unique_ptr<Weapon> w =
            WeaponFactory::create(id, f, static_cast<int>(rec_int(def, "rarity", 0)), mult);
        if (!w) continue;
        if (w->passive) {
            // A gadget the fighter refuses is still held by `w`, so it is released here.
            if (!f.give_weapon(w)) w->release();
            continue;
        }
        // Reached when the catalogue calls the id a back gadget but the weapon made isn't passive,
        // and the slots are already full.
        if (next > LOADOUT_WEAPONS) {
            w->release();
            continue;
        }
        // Read before the move below, after which `w` is empty.
        const std::optional<Ammo> ammo = w->ammo_type;
        f.set_slot(next++, std::move(w));
        // Ammunition comes with each weapon, not each type: two that share the first type bring 90
        // rounds twice. `START_AMMO` must keep the order of the `Ammo` values, as they index it.
        if (ammo) f.add_ammo(*ammo, START_AMMO[static_cast<std::size_t>(*ammo)]);
    }
    int abilities = 0;
    for (const std::string& id : loadout_ids(loadout, "abilities")) {
        // Only abilities really made are counted, so an id that gives nothing leaves its place to
        // the next.
        if (abilities == LOADOUT_ABILITIES) break;
        if (!usable(id)) continue;
        if (std::unique_ptr<Ability> a = Abilities::create(id, f)) {
            f.add_ability(std::move(a));
            ++abilities;
        }
    }
    // The first hand weapon, if there is one, otherwise the pickaxe.
    f.select_slot(f.slot(1) ? 1 : 0);
}

// Puts the player straight on the ground and lays the range out around one centre point. The
// player, terrain, objects and loot must all exist by now, as they are used unchecked; the places
// and the bus may be missing.
void Match::start_practice() {
    const glm::vec3* willow = pois ? pois->center_of("willow") : nullptr;
    // 44 along z from the place's centre, or from the origin when there is no such place. Only its
    // x and z count: every height below is read from the terrain.
    const glm::vec3 c = (willow ? *willow : glm::vec3(0.0f)) + glm::vec3(0.0f, 0.0f, 44.0f);
    auto ground = [this](float x, float z) { return terrain->height_at(x, z); };
    player->on_bus = false;
    player->phase = Phase::GROUND;
    player->set_global_position({c.x, ground(c.x, c.z) + 0.6f, c.z});
    player->face_yaw = 0.0f;
    if (bus_node) bus_node->set_visible(false);
    // Puts the bus at the end of its ride, matching the player being off it already.
    bus_s = bus_len;
    player->ammo.counts.fill(PRACTICE_AMMO);
    player->wood = PRACTICE_WOOD;

    for (int i = 0; i < PRACTICE_DUMMIES; ++i) {
        auto made = std::make_unique<TrainingDummy>(seed + static_cast<std::uint64_t>(i));
        made->display_name = fmt::format("Dummy {}", i + 1);
        made->walk = i % 2 == 1;
        made->set_look(DUMMY_LOOK, {{"hat", ""}, {"back", ""}, {"face", ""}});
        // Six dummies, 10 apart, from 25 left of the centre to 25 right of it. The odd ones walk
        // and stand 14 farther back, at z - 44 instead of z - 30, so the two kinds form separate
        // rows.
        const float x = c.x - 25.0f + 10.0f * static_cast<float>(i);
        const float z = c.z - 30.0f - (i % 2 == 1 ? 14.0f : 0.0f);
        // Placed before it joins: that is the home it walks about and revives at.
        made->set_global_position({x, ground(x, z) + 0.3f, z});
        made->face_yaw = 0.0f;
        // Dummies go into `fighters` directly, not through `enlist`.
        fighters.push_back(static_cast<Fighter*>(fighters_root->add_child(std::move(made))));
    }
    auto on_ground = [&](const glm::vec3& p) { return glm::vec3(p.x, ground(p.x, p.z), p.z); };
    objects->add<Chest>()->setup(*loot, on_ground(c + glm::vec3(6, 0, 6)), 0.5f);
    objects->add<WorldObjects::Shrine>()->setup(*loot, on_ground(c + glm::vec3(-6, 0, 6)));
    // The range's scatter is its own: nobody shares a practice range.
    Pcg32 scatter(seed ^ 0x9e3779b97f4a7c15ull);
    for (const char* id : {"ar", "shotgun", "sniper", "launcher", "bow", "arc", "prism"}) {
        // Two named draws keep the order fixed: u spreads the weapon over 24 in x, v over 6 in z.
        // Draws of 0.5 and 0.5 put it at the centre's x and 15 along z.
        const double u = scatter.randf(), v = scatter.randf();
        const glm::vec3 p =
            c + glm::vec3(static_cast<float>(-12.0 + 24.0 * u), 0.0f, static_cast<float>(12.0 + 6.0 * v));
        loot->spawn(LootRolls::weapon_data(id, 3), on_ground(p) + glm::vec3(0, 0.3f, 0));
    }
    LootRolls rolls = loot->rolls();
    // Three orbs in a row, at x offsets of -4, 0 and 4.
    for (int i = 0; i < 3; ++i)
        loot->spawn(rolls.orb_data(), on_ground(c + glm::vec3(-4.0f + 4.0f * static_cast<float>(i), 0, 14)) +
                                          glm::vec3(0, 0.3f, 0));
    loot->spawn(LootRolls::heal_data("medkit"), on_ground(c + glm::vec3(0, 0, 10)) + glm::vec3(0, 0.3f, 0));
    loot->spawn(LootRolls::heal_data("shield_potion"),
                on_ground(c + glm::vec3(2, 0, 10)) + glm::vec3(0, 0.3f, 0));
}

}  // namespace zd::game

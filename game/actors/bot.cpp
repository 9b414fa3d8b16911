// The bot's life and its decisions: what state it is in, what it fights, where it goes.
#include "game/actors/bot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_tree.h"
#include "engine/core/state_hash.h"
#include "engine/core/vec_math.h"
#include "game/actors/match_link.h"
#include "game/combat/abilities.h"
#include "game/combat/consumable_weapon.h"
#include "game/combat/damage.h"
#include "game/combat/decoy_body.h"
#include "game/combat/gun_weapon.h"
#include "game/combat/pickaxe_weapon.h"
#include "game/core/game.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"
#include "game/world/pois.h"
#include "game/world/storm.h"

namespace zd::game {

// Runs a bot as a Fighter whose intents come from code. tick counts down `think_`, lets decide
// pick the state and goal when it runs out, then calls act and finally Fighter::tick. decide looks
// at the phase, the lava rule and the storm before it looks for enemies, then hands over to the
// handler of the current state. The handlers share `target`, `goal`, `loot_goal`, `chest` and the
// blacklist, and a state they set mostly takes effect at the next decision. The bot's own dice
// come from the seeded `rng_`, so the order of draws is part of its behaviour.
const std::array<std::string_view, 30> Bot::NAMES = {
    "Blaze", "Nova",  "Rex",   "Pixel", "Echo", "Vex",  "Zed",  "Onyx", "Tango", "Juno",
    "Kilo",  "Mako",  "Sable", "Volt",  "Wren", "Yuki", "Axel", "Bram", "Cleo",  "Dax",
    "Ember", "Fable", "Gus",   "Hexa",  "Iris", "Jett", "Kai",  "Luna", "Milo",  "Nyx"};

std::string_view bot_state_name(BotState s) {
    switch (s) {
        case BotState::drop:
            return "drop";
        case BotState::loot:
            return "loot";
        case BotState::roam:
            return "roam";
        case BotState::engage:
            return "engage";
        case BotState::heal:
            return "heal";
        case BotState::flee_storm:
            return "flee_storm";
        case BotState::shelter:
            return "shelter";
    }
    return "drop";
}

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

bool rule_flag(RuleKey k) {
    const Game* g = Game::ptr();
    return g && g->flag(k);
}

// Right above or below something out of reach, where the steering stops (a chest on the floor
// above, an item under a ledge): the bot would stand there for good.
bool under_out_of_reach(const glm::vec3& at, const glm::vec3& thing, float reach) {
    return glm::length(flat(thing - at)) < Bot::ARRIVE + 0.3f && glm::length(thing - at) >= reach;
}

// A gun with rounds in its magazine or ammo of its type in the pool.
bool loaded(const Fighter& f, const GunWeapon& g) {
    return g.magazine() > 0 || (g.ammo_type && f.ammo_of(*g.ammo_type) > 0);
}

}  // namespace

// Blends four aim values by skill, which must lie within 0 to 1 because lerp does not clamp. Skill
// 0.5 gives 0.485, 3.5, 6.25 and 4.5: the third rises with skill and the others fall.
BotAim BotAim::of(double skill) {
    return {lerp(0.75, 0.22, skill), lerp(6.0, 1.0, skill), lerp(3.5, 9.0, skill), 6.0 - 3.0 * skill};
}

double bot_decision_interval(int level) {
    return level <= 0 ? 0.12 : level == 1 ? 0.25 : 0.5;
}

int bot_think_level(float distance) {
    // Written as a negated <= so that a NaN distance also lands in the slowest level.
    if (!(distance <= BOT_THINK_FAR)) return 2;
    return distance > 0.45f * BOT_THINK_FAR ? 1 : 0;
}

double bot_weapon_score(const Fighter& f, const Weapon& w, double d) {
    if (const auto* g = dynamic_cast<const GunWeapon*>(&w)) {
        if (!loaded(f, *g)) return 0.0;
        const Record& s = g->stats;
        // `rate` divides, so it acts as the time between shots, and the floor of 0.05 prevents a
        // division by zero. The defaults give 10 * 1 / 0.3 = 33.3; a shotgun with those numbers
        // scores 53.3 at 10 m but 11.7 at 14 m.
        const double dps =
            rec_num(s, "dmg", 10.0) * rec_num(s, "pellets", 1.0) / std::max(rec_num(s, "rate", 0.3), 0.05);
        double score = dps * (d <= rec_num(s, "range", 60.0) ? 1.0 : 0.2);
        const std::string model = rec_str(s, "model");
        if (model == "shotgun") score *= d < 14.0 ? 1.6 : 0.35;
        if (model == "sniper") score *= d > 60.0 ? 2.0 : 0.4;
        if (model == "launcher") score *= d > 12.0 ? 1.2 : 0.2;
        return score;
    }
    // 5 is little next to the 33.3 of a gun with default stats, yet it is above 0, so the pickaxe
    // wins at arm's length when no gun is loaded.
    if (dynamic_cast<const PickaxeWeapon*>(&w)) return d < 3.0 ? 5.0 : 0.0;
    return 0.0;
}

int bot_best_slot(const Fighter& f, double d) {
    int best = -1;
    // Starts below zero so that a weapon scoring 0 can still be chosen; the strict > below gives
    // ties to the lower slot. A result of -1 means that no slot held a usable weapon.
    double best_score = -1.0;
    for (int i = 0; i < Fighter::HOTBAR; ++i) {
        const Weapon* w = f.slot(i);
        if (!w) continue;
        if (const auto* g = dynamic_cast<const GunWeapon*>(w); g && !loaded(f, *g)) continue;
        const double s = bot_weapon_score(f, *w, d);
        if (s > best_score) {
            best = i;
            best_score = s;
        }
    }
    return best;
}

std::uint64_t Bot::seed_for(std::uint64_t match_seed, int index) {
    // Far apart for neighbouring indices, the same on every peer.
    return match_seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index + 1) * 0xBF58476D1CE4E5B9ull;
}

// `aim_` reads the member `skill`, already clamped to 0..1, so `skill` must be initialised before
// it. The draws in the body come from one stream: adding or reordering one changes what the later
// ones give for the same seed.
Bot::Bot(std::string name, double skill_value, std::uint64_t seed)
    : Fighter("Bot"), skill(std::clamp(skill_value, 0.0, 1.0)), rng_(seed, 1), aim_(BotAim::of(skill)) {
    display_name = std::move(name);
    is_player = false;
    auto_glide_alt = static_cast<float>(rng_.range(70.0, 120.0));
    think_ = rng_.range(0.0, 0.12);
    probe_wait_ = static_cast<int>(rng_.below(PROBE_EVERY));
    // One way round walls for good, so a bot circling a walled place does not turn back at each
    // new goal.
    follow_side_ = rng_.below(2) == 0 ? 1.0f : -1.0f;
    blacklist_.reserve(16);
}

double Bot::now() const {
    return tree() ? tree()->sim_time() : 0.0;
}

void Bot::tick(double dt) {
    Match* m = Match::running();
    if (!alive || on_bus) {
        // Clears the last orders, so that a dead or riding bot does not go on running or firing.
        intents.in_move = glm::vec2(0.0f);
        intents.in_fire = false;
    } else if (m) {
        think_ -= dt;
        if (think_ <= 0.0) {
            // At level 0 this gives 0.12 to 0.18 s between decisions; the random part keeps bots
            // from falling into step.
            think_ = bot_decision_interval(think_level()) + rng_.range(0.0, 0.06);
            decide();
        }
        act(dt);
    }
    // Runs in every case and comes last, so it sees the intents set in this tick.
    Fighter::tick(dt);
}

void Bot::hash_state(StateHash& h) const {
    Fighter::hash_state(h);
    h.add(rng_).add(think_).add(static_cast<int>(state));
}

int Bot::think_level() const {
    const MatchLink* link = match();
    const Fighter* player = link ? link->local_player() : nullptr;
    if (!player || player == this) return 0;
    return bot_think_level(glm::length(player->global_position() - global_position()));
}

// Slot 0 is skipped, and a gun without rounds does not count, so a bot that runs dry goes back to
// looking for a weapon.
bool Bot::has_real_weapon() const {
    for (int i = 1; i < HOTBAR; ++i)
        if (const auto* g = dynamic_cast<const GunWeapon*>(slot(i)); g && loaded(*this, *g)) return true;
    return false;
}

// Gives null for an empty slot or another kind of weapon, since dynamic_cast passes null through,
// and for an item whose cap is already reached.
const ConsumableWeapon* Bot::useful_consumable(int i) const {
    const auto* c = dynamic_cast<const ConsumableWeapon*>(slot(i));
    if (!c) return nullptr;
    // An item restores only up to its cap: a bandage does nothing above 75 health.
    const double cap = rec_num(c->stats, "cap", 100.0);
    return (c->shield_item() ? shield : hp) < cap ? c : nullptr;
}

bool Bot::has_consumable() const {
    // The state handlers ask here before healing, so this one test keeps bots out of healing under
    // that rule.
    if (rule_flag(RuleKey::no_heal_items)) return false;
    for (int i = 1; i < HOTBAR; ++i)
        if (useful_consumable(i)) return true;
    return false;
}

double Bot::view_range() const {
    double r = 60.0;
    if (const auto* g = dynamic_cast<const GunWeapon*>(current_weapon()))
        r = std::clamp(rec_num(g->stats, "range", 60.0) * 0.7, 30.0, 140.0);
    // A gun of range 100 starts from 70, and skill 0.5 makes that 70 * 1.1 = 77. Without a gun in
    // hand the start is 60.
    return r * (0.8 + 0.6 * skill);
}

// A second ban on the same id replaces the end time of the first, even with an earlier one, so an
// id appears once.
void Bot::blacklist(ObjectId id, double seconds) {
    const double until = now() + seconds;
    for (Ban& b : blacklist_)
        if (b.id == id) {
            b.until = until;
            return;
        }
    blacklist_.push_back({id, until});
}

bool Bot::blacklisted(ObjectId id) const {
    const double t = now();
    return std::any_of(blacklist_.begin(), blacklist_.end(),
                       [&](const Ban& b) { return b.id == id && b.until > t; });
}

void Bot::prune_blacklist() {
    const double t = now();
    std::erase_if(blacklist_, [&](const Ban& b) { return b.until <= t; });
}

// Null also when the target is a decoy, so a caller must not take null to mean that there is no
// target.
Fighter* Bot::target_fighter() const {
    return dynamic_cast<Fighter*>(target.get());
}

void Bot::decide() {
    Match* m = Match::running();
    if (!m) return;
    prune_blacklist();
    // Outside the ground phase nothing else is decided; `drop` turns into `loot` at the first
    // decision after it.
    if (phase != Phase::GROUND) {
        state = BotState::drop;
        return;
    }
    if (state == BotState::drop) state = BotState::loot;

    // Touching terrain while the floor is lava overrides whatever the bot was doing. On the ground
    // it stays in `shelter` while the rule holds, heading for the nearest house, and the return
    // below skips storm, enemies and powers.
    if (rule_flag(RuleKey::floor_lava) && on_terrain) state = BotState::shelter;
    if (state == BotState::shelter) {
        if (!rule_flag(RuleKey::floor_lava)) {
            state = BotState::loot;
        } else {
            if (m->pois && !m->pois->houses.empty()) {
                const glm::vec3 at = global_position();
                const glm::vec3* best = nullptr;
                float best_d = 0.0f;
                for (const glm::vec3& h : m->pois->houses) {
                    const float d = glm::length(h - at);
                    if (!best || d < best_d) {
                        best = &h;
                        best_d = d;
                    }
                }
                // `best` is not null here: the list is not empty, and the first house is taken
                // whatever its distance.
                goal = *best;
            }
            return;
        }
    }

    // A small circle has no 60 m of margin to give: the bounds shrink with it, so the last
    // fighters inside stop fleeing and fight; in the last few metres only the storm itself is
    // worth fleeing.
    const double margin = m->storm_margin(global_position());
    const double radius = m->storm ? m->storm->state.radius : STORM_SAFE * 2.0;
    const double flee_at = storm_flee_margin(*m);
    const double safe_at = radius < SMALL_CIRCLE ? 0.0 : std::min(STORM_SAFE, 0.4 * radius);
    // Two bounds instead of one keep the bot from flipping at the edge: at radius 100 the scaled
    // terms start the flight under 25 and end it over 40. In a small circle both bounds are 0.
    if (margin < flee_at && state != BotState::flee_storm) state = BotState::flee_storm;
    if (state == BotState::flee_storm && margin > safe_at) state = BotState::loot;

    if (state != BotState::flee_storm) scan_enemies(*m);

    switch (state) {
        case BotState::loot:
            decide_loot(*m);
            break;
        case BotState::roam:
            decide_roam(*m);
            break;
        case BotState::engage:
            decide_engage(*m);
            break;
        case BotState::heal:
            decide_heal();
            // Done healing or kept from it: it walks on at once rather than standing on its
            // last goal.
            if (state == BotState::roam) decide_roam(*m);
            break;
        case BotState::flee_storm:
            goal = m->storm_safe_point(global_position());
            break;
        default:
            break;
    }
    use_powers(*m);
}

double Bot::storm_flee_margin(const Match& m) {
    if (!m.storm) return STORM_FLEE;
    const double radius = m.storm->state.radius;
    return radius < SMALL_CIRCLE ? 0.0 : std::min(STORM_FLEE, 0.25 * radius);
}

// Uses the same bound that starts a flight, so a bot is not sent to things that would make it flee
// on arrival.
bool Bot::by_the_storm(const Match& m, const glm::vec3& at) {
    return m.storm_margin(at) < storm_flee_margin(m);
}

void Bot::decide_loot(Match& m) {
    const bool need_weapon = !has_real_weapon();
    // Healing comes first, if the bot is hurt and unbothered; then an item, then a chest, then
    // roaming or a walk between loot spots.
    if (health() < 0.6 * max_hp && has_consumable() && !target.get() && !under_fire()) {
        state = BotState::heal;
        return;
    }
    const glm::vec3 at = global_position();
    LootItem* item = loot_goal.get();
    // Nothing is worth a walk into the storm (the circle may have come over it since).
    if (!item || item->picked || by_the_storm(m, item->global_position())) {
        item = find_loot(m, need_weapon ? 45.0f : 22.0f);
        loot_goal = item;
    }
    if (item) {
        goal = item->global_position();
        if (glm::length(item->global_position() - at) < PICK_REACH) {
            take(m, *item);
            // Dropped whether or not the pickup worked; take has already banned an item that was
            // refused for good.
            loot_goal.reset();
        } else if (stalled_t_ > LOOT_GIVE_UP || under_out_of_reach(at, item->global_position(), PICK_REACH)) {
            // Without the ban find_loot could hand back the same nearest item at the next
            // decision.
            blacklist(item->id(), LOOT_BLACKLIST);
            loot_goal.reset();
        }
        return;
    }
    Chest* c = chest.get();
    if (!c || c->opened || by_the_storm(m, c->global_position())) {
        c = find_chest(m, need_weapon ? 70.0f : 40.0f);
        chest = c;
        open_hold = 0.0;
    }
    if (c) {
        goal = c->global_position();
        if (glm::length(c->global_position() - at) < OPEN_REACH) {
            // The hold is counted in steps, one for each decision, while the bot stands still.
            open_hold += OPEN_STEP;
            intents.in_move = glm::vec2(0.0f);
            // The 1e-9 absorbs rounding in the repeated sum: adding 0.1 ten times ends slightly
            // under 1.
            if (open_hold >= c->hold_time - 1e-9) {
                if (c->can_use(*this)) c->use(*this);
                chest.reset();
            }
        } else if (stalled_t_ > CHEST_GIVE_UP || under_out_of_reach(at, c->global_position(), OPEN_REACH)) {
            blacklist(c->id(), CHEST_BLACKLIST);
            chest.reset();
        }
        return;
    }
    if (!need_weapon && health() > 0.5 * max_hp) {
        state = BotState::roam;
        goal = m.random_point_in_safe_zone();
        return;
    }
    if (!goal || glm::length(*goal - at) < 6.0f || wander_t_ <= 0.0 || stalled_t_ > WANDER_GIVE_UP) {
        goal = m.random_loot_spot();
        // Time to get there: a place across the island is not given up halfway.
        wander_t_ = 12.0 + glm::length(flat(*goal - at)) / SPRINT;
    }
    wander_t_ -= OPEN_STEP;
}

void Bot::decide_roam(Match& m) {
    // Roaming is for the armed: a bot that lost its gun (or fought with the pickaxe) loots again.
    if (!has_real_weapon()) {
        state = BotState::loot;
        decide_loot(m);
        return;
    }
    if (health() < 0.55 * max_hp && has_consumable() && !target.get() && !under_fire()) {
        state = BotState::heal;
        return;
    }
    const glm::vec3 at = global_position();
    if (!goal || glm::length(*goal - at) < 8.0f || wander_t_ <= 0.0 || stalled_t_ > WANDER_GIVE_UP) {
        goal = m.random_point_in_safe_zone();
        wander_t_ = 15.0;
    }
    wander_t_ -= OPEN_STEP;
    // Loot near the path takes over the goal. Once it is gone, the test above sees a goal under 8
    // m away and draws a new point.
    if (LootItem* item = find_loot(m, 14.0f)) {
        goal = item->global_position();
        if (glm::length(item->global_position() - at) < PICK_REACH)
            take(m, *item);
        else if (under_out_of_reach(at, item->global_position(), PICK_REACH))
            blacklist(item->id(), LOOT_BLACKLIST);
    }
}

void Bot::decide_heal() {
    if (target.get() || !has_consumable() || health() >= 0.95 * max_hp || under_fire()) {
        state = BotState::roam;
        return;
    }
    // hp 80 with shield 20 asks for a shield item, hp 50 for a healing one. If the wanted kind is
    // missing, the first useful item serves.
    const bool need_shield = shield < 50.0 && hp > 60.0;
    int pick = -1;
    for (int i = 1; i < HOTBAR; ++i) {
        const ConsumableWeapon* c = useful_consumable(i);
        if (!c) continue;
        if (pick < 0) pick = i;
        if (c->shield_item() == need_shield) {
            pick = i;
            break;
        }
    }
    select_slot(pick);
    heal_t_ = 0.5;
}

void Bot::take(Match& m, LootItem& item) {
    if (!m.loot) return;
    // A refusal while the delay still runs is temporary, so it brings no ban.
    const bool waiting = item.pickup_delay > 0.0;
    // Refused for good (a full bar, a stack at its limit): the bot looks elsewhere for a while.
    if (!m.loot->try_pickup(*this, &item) && !waiting) blacklist(item.id(), LOOT_BLACKLIST);
}

LootItem* Bot::find_loot(Match& m, float radius) {
    if (!m.loot) return nullptr;
    const bool real = has_real_weapon();
    const bool free_slot = first_free_loot_slot() >= 0;
    const glm::vec3 at = global_position();
    LootItem* best = nullptr;
    float best_d2 = radius * radius;
    for (const Weak<LootItem>& handle : m.loot->items()) {
        LootItem* item = handle.get();
        if (!item || item->picked) continue;
        const glm::vec3 d = item->global_position() - at;
        const float d2 = glm::dot(d, d);
        if (d2 >= best_d2) continue;
        const LootType type = item->data.type;
        // With a full bar an armed bot passes weapons by, but an unarmed one still goes for them.
        if ((type == LootType::weapon || type == LootType::special) && !free_slot && real) continue;
        if (type == LootType::heal && !free_slot) continue;
        if (type == LootType::orb && !real) continue;  // a gun first: an orb is no way to fight
        if (blacklisted(item->id()) || by_the_storm(m, item->global_position())) continue;
        best = item;
        best_d2 = d2;
    }
    // Stuck on the way: the nearest item is banned and this decision goes without one, so the next
    // can pick another.
    if (best && stalled_t_ > LOOT_GIVE_UP) {
        blacklist(best->id(), LOOT_BLACKLIST);
        return nullptr;
    }
    return best;
}

Chest* Bot::find_chest(const Match& m, float radius) {
    if (!tree()) return nullptr;
    return nearest_unopened_chest(*tree(), global_position(), radius, [this, &m](const Chest& c) {
        return !blacklisted(c.id()) && !by_the_storm(m, c.global_position());
    });
}

void Bot::scan_enemies(Match& m) {
    const double t = now();
    double best_d = view_range();
    const bool armed = has_real_weapon();
    const glm::vec3 eye = eye_pos();
    Node3D* best = nullptr;
    for (Fighter* f : m.fighters) {
        if (!f || !is_hostile_to(*f)) continue;
        const glm::vec3 to = f->global_position() + glm::vec3(0.0f, 1.1f, 0.0f);
        const double d = glm::length(f->global_position() - global_position());
        if (d >= best_d || (!armed && d > 9.0)) continue;
        // Sight runs from the eye to 1.1 m above the enemy's origin. Hitting something else means
        // cover; hitting nothing counts as a clear view.
        const physics::RayHit hit = ray(eye, to, Damage::SHOT_MASK);
        if (hit && hit.body != f) continue;
        best = f;
        best_d = d;
    }
    // A decoy near enough draws the bot's fire, whoever sent it (but the bot itself).
    for (Node* n : tree() ? tree()->group_members(Abilities::DECOYS) : std::span<Node* const>{}) {
        auto* decoy = dynamic_cast<DecoyBody*>(n);
        if (!decoy || decoy->popped() || decoy->owner_f.get() == this) continue;
        const double d = glm::length(decoy->global_position() - global_position());
        // `best_d` is the distance of the nearest enemy found or else the view range, and a decoy
        // has to be nearer than that times DECOY_PULL. No sight test is made for it.
        if (d >= DECOY_PULL * best_d) continue;
        best = decoy;
        best_d = d;
    }
    if (best) {
        // The reaction delay starts when the bot had no target; a switch between targets does not
        // restart it.
        if (!target.get()) react_ = aim_.reaction;
        target = best;
        last_seen_ = t;
        target_seen_at_ = best->global_position();
        if (state != BotState::engage && state != BotState::flee_storm)
            // Low with a heal item it backs off, unless it is being shot: then it fights back.
            state = health() < 0.3 * max_hp && has_consumable() && !under_fire() ? BotState::heal
                                                                                 : BotState::engage;
        return;
    }
    // A target out of sight is kept for 4 s, so an enemy who ducks behind cover is not forgotten
    // at once.
    if (target.get() && t - last_seen_ > 4.0) {
        target.reset();
        if (state == BotState::engage) state = BotState::roam;
    }
}

void Bot::decide_engage(Match& m) {
    Node3D* t = target.get();
    const Fighter* tf = target_fighter();
    const auto* decoy = dynamic_cast<const DecoyBody*>(t);
    if (!t || (tf && !tf->alive) || (decoy && decoy->popped())) {
        target.reset();
        state = BotState::roam;
        return;
    }
    const double d = glm::length(t->global_position() - global_position());
    choose_weapon(d);
    if (low_with_shield()) use_abilities({"shield_bubble", "heal_pulse"});
    // The && leaves the dice unrolled beyond NEAR_DODGE, so how many draws `rng_` makes depends on
    // the distance.
    if (d < NEAR_DODGE && rng_.randf() < DODGE_CHANCE) use_abilities({"dash", "blink"});
    if (health() < 0.25 * max_hp && has_consumable() && d > 25.0) {
        state = BotState::heal;
        // decide_heal goes back to roaming while there is a target, so it must be cleared here.
        target.reset();
        return;
    }
    // Both must hold: with a view range of 77 the bot gives up past 107.8 m, and then only if the
    // target was unseen for over 2 s.
    if (d > 1.4 * view_range() && now() - last_seen_ > 2.0) {
        target.reset();
        state = BotState::roam;
        return;
    }
    if (last_damage_time > now() - 1.0 && d > 8.0) build_cover(m, t->global_position());
}

void Bot::choose_weapon(double d) {
    const int best = bot_best_slot(*this, d);
    if (best < 0 || best == selected || swap_lock > 0.0) return;
    if (const Weapon* cur = current_weapon(); cur && !cur->can_switch_away()) return;
    select_slot(best);
    // No further swap is made while the lock is above 0; otherwise a bot near 14 m could change
    // weapons each time the shotgun's factor jumps between 1.6 and 0.35.
    swap_lock = 1.2;
}

}  // namespace zd::game

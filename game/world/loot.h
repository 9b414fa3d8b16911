#pragma once
// The match's floor items: `Loot` spawns `LootItem`s, hands out their network ids, announces
// every spawn and removal, steps launched items through their toss in the fixed step and bobs
// the items near the local player in the frame. Its generator is seeded by the match (the
// shared seed + 17) before anything is rolled.
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "game/world/loot_data.h"

namespace zd::game {

class Fighter;
class Terrain;

class LootItem : public Node3D {
public:
    LootItem();

    LootData data;
    Node3D* holder = nullptr;  // carries the model, bobbing 0.85 m up
    double t = 0.0;            // phase of the bob
    bool picked = false;
    int net_id = 0;
    double pickup_delay = 0.0;

    // Stores the record and builds the model, beam and ground ring.
    void setup(const LootData& d);
    std::string title() const;
    // Ammo and wood are taken by walking over them.
    bool auto_pickup() const { return data.type == LootType::ammo || data.type == LootType::wood; }
    void animate(double dt);

    // A toss (up 1.6 m, across in 0.5 s, down in 0.25 s) or a straight pull of 0.6 s.
    struct Flight {
        glm::vec3 from{0.0f}, land{0.0f};
        double time = 0.0;
        bool active = false;
        bool toss = true;
    };
    Flight flight;
    // Advances the toss by dt; false once it has landed.
    bool step_flight(double dt);
};

class Loot : public Node3D {
public:
    static constexpr double ANIMATE_RANGE_SQ = 6000.0;
    static constexpr int ANIMATE_SLICE = 60;

    Loot();

    Pcg32 rng;
    const Terrain* terrain = nullptr;  // for landing heights of tossed items
    glm::vec3 focus_pos{0.0f};

    LootRolls rolls() { return {rng}; }

    // A new item; with launch it is tossed to a spot near pos and cannot be taken for 0.6 s.
    // A forced id (a client taking the server's) replaces whatever item had it.
    LootItem* spawn(const LootData& d, const glm::vec3& pos, bool launch = false, int forced_id = -1);
    // Takes an item out of the lists, announces its id and frees it. Callers set `picked` first.
    void remove(LootItem* item);
    LootItem* find(int net_id) const;
    // The nearest unpicked item strictly within radius; the earlier one on a tie.
    LootItem* nearest(const glm::vec3& pos, float radius) const;
    // Flies every item within radius to `to` (0.3 m up) in 0.6 s; how many.
    int magnet(const glm::vec3& pos, float radius, const glm::vec3& to);

    // Gives the item to the fighter by the rules of its kind; false leaves both unchanged.
    bool try_pickup(Fighter& f, LootItem* item);
    // Tosses out what a dying fighter carried (heal items, the weapons of its loot slots, ammo
    // beyond 10 rounds a type, wood beyond 40); its own hotbar, ammo and wood stay as they are.
    void drop_items_of(Fighter& f);

    int next_id() const { return next_id_; }
    std::size_t count() const { return items_.size(); }
    const std::vector<Weak<LootItem>>& items() const { return items_; }

    Signal<LootItem*, bool> spawned;
    Signal<int> removed;

    void physics_process(double dt) override;
    void process(double dt) override;

private:
    void forget(LootItem* item);
    bool take_weapon(Fighter& f, const LootData& d);
    bool take_heal(Fighter& f, const LootData& d);
    bool take_orb(Fighter& f, const LootData& d);
    // Tosses out what slot i holds (0.6 m above the fighter) and empties the slot.
    void drop_from_slot(Fighter& f, int i);

    std::vector<Weak<LootItem>> items_;
    std::map<int, Weak<LootItem>> by_id_;
    std::vector<Weak<LootItem>> flying_;
    std::size_t cursor_ = 0;
    int next_id_ = 1;
};

}  // namespace zd::game

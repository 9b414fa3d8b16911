// A fight with the special weapons steps alike whether or not its frames are drawn: a wearer of
// the back sniper fires the evolving rifle at a tracker's holder, who fires darts back. One
// world draws (bodies pose, the sniper's arm swings, models kick), the other does not; their
// states stay identical step for step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat_stage.h"
#include "engine/core/state_hash.h"
#include "game/combat/back_sniper.h"
#include "game/combat/evolution_weapon.h"
#include "game/combat/tracker_weapon.h"

namespace zd::game {
namespace {

struct Duel {
    SceneTree tree;
    Fighter* wearer = nullptr;
    Fighter* hunter = nullptr;
    BackSniper* sniper = nullptr;
    EvolutionWeapon* rifle = nullptr;
    TrackerWeapon* tracker = nullptr;
    std::vector<Fighter*> fighters;

    explicit Duel(bool drawn) {
        tree.set_drawn(drawn);
        auto* floor = tree.root()->add<physics::StaticBody>("Floor");
        floor->add_shape(physics::ShapeDesc::box({400, 2, 400}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
        wearer = add({0, 0, 0}, "Wearer");
        hunter = add({3, 0, -18}, "Hunter");
        std::unique_ptr<Weapon> gadget = WeaponFactory::create("overwatch", *wearer);
        sniper = dynamic_cast<BackSniper*>(gadget.get());
        wearer->give_weapon(gadget);
        rifle = arm<EvolutionWeapon>(*wearer, "genesis");
        rifle->net_set({{"x", {{"lv", 3}, {"pd", 800.0}}}});  // one level short of the nova
        tracker = arm<TrackerWeapon>(*hunter, "hunter");
    }
    Fighter* add(const glm::vec3& at, const char* name) {
        auto f = std::make_unique<Fighter>();
        f->set_position(at);
        f->display_name = name;
        f->seed_streams(fighters.size());
        f->max_hp = f->hp = 2000.0;
        fighters.push_back(static_cast<Fighter*>(tree.root()->add_child(std::move(f))));
        return fighters.back();
    }
    template <class W>
    static W* arm(Fighter& f, const char* id) {
        std::unique_ptr<Weapon> w = WeaponFactory::create(id, f);
        W* typed = dynamic_cast<W*>(w.get());
        f.set_slot(1, std::move(w));
        f.select_slot(1);
        return typed;
    }
    // The intents of step `n`: both fire at each other's chest; the wearer taps aim now and then.
    void drive(int n) {
        test::CombatStage::aim_at(*wearer, test::CombatStage::chest(*hunter));
        test::CombatStage::aim_at(*hunter, test::CombatStage::chest(*wearer));
        wearer->intents.in_fire = hunter->intents.in_fire = n % 90 < 60;
        wearer->intents.in_aim = n % 120 > 100;
        wearer->intents.in_move = {n % 200 < 100 ? 0.5f : -0.5f, 0.0f};
    }
    std::uint64_t hash() const {
        StateHash h;
        for (const Fighter* f : fighters) f->hash_state(h);
        h.add(static_cast<int>(sniper->s)).add(sniper->cd).add(sniper->pending_damage);
        h.add(rifle->level).add(rifle->progress_damage).add(rifle->nova_cooldown());
        h.add(tracker->lock_progress).add(tracker->locked).add(rifle->magazine()).add(tracker->magazine());
        return h.value();
    }
};

TEST(SpecialLockstep, DrawnAndUndrawnFightsStayAlike) {
    Game game;
    Db db;
    Duel drawn(true), headless(false);
    int deployments = 0, shots = 0, locks = 0;
    drawn.sniper->fired.connect(&db, [&] { ++shots; });
    drawn.tracker->lock_changed.connect(&db, [&](Fighter* f) { locks += f != nullptr; });
    for (int n = 1; n <= 900; ++n) {
        for (Duel* d : {&drawn, &headless}) {
            game.demo_fighters = d->fighters;
            d->drive(n);
            d->tree.step();
        }
        deployments += drawn.sniper->s == BackSniper::S::DEPLOY && drawn.sniper->state_time() < 0.02;
        ASSERT_EQ(drawn.hash(), headless.hash()) << "after step " << n;
    }
    game.demo_fighters.clear();
    EXPECT_GT(shots, 0) << "the back sniper fired";
    EXPECT_GT(deployments, 0);
    EXPECT_GE(drawn.rifle->level, 4) << "the rifle evolved and the nova was in reach";
    EXPECT_GT(locks, 0) << "the tracker locked on";
}

}  // namespace
}  // namespace zd::game

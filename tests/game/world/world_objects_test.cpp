/*
 * Runs the usable world objects, the healing spring and the launch pads in a small match. The
 * fixture holds the game rules, the scene tree, the loot manager and the fighters; a test sets up
 * an object, uses it or steps the tree, then reads the fighter, the loot list and the count of
 * spawned items. Chests and the vault throw their items out one after another as frames pass, so
 * those tests work out how many steps the launches need before they count.
 */
#include "game/world/world_objects.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/actors/character.h"
#include "game/actors/fighter.h"
#include "game/combat/power_core.h"
#include "game/combat/weapon_factory.h"
#include "game/core/db.h"
#include "game/core/game.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "engine/render/mesh_instance.h"
#include "game/world/match.h"
#include "game/world/pois.h"

namespace zd::game {
namespace {

// Length of one tree step, used to turn times in seconds into numbers of steps.
constexpr double DT = 1.0 / 60.0;

// A match with a loot manager, and fighters that stand where the test puts them (outside the
// tree: they do not move by themselves).
struct Grounds {
    // Members are destroyed in reverse order: the fighters first, then the tree with its nodes,
    // and the game last.
    Game game;
    SceneTree tree;
    Db* db = nullptr;
    Match* match = nullptr;
    Loot* loot = nullptr;
    std::vector<std::unique_ptr<Fighter>> fighters;
    int spawned = 0;

    explicit Grounds(std::uint64_t seed = 77) {
        db = tree.root()->add<Db>();
        match = tree.root()->add<Match>();
        loot = match->add<Loot>();
        // Rolls come from this generator, so two fixtures given the same seed produce the same
        // items.
        loot->rng.seed(seed + 17);
        match->loot = loot;
        loot->spawned.connect(loot, [this](LootItem*, bool) { ++spawned; });
    }
    // Each fighter has its own heap block, so a returned reference stays valid when later calls
    // grow the vector.
    Fighter& fighter(const glm::vec3& at) {
        fighters.push_back(std::make_unique<Fighter>());
        Fighter& f = *fighters.back();
        f.set_position(at);
        match->fighters.emplace_back(&f);
        return f;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step();
    }
};

TEST(Chest, TheSameSeedRollsTheSameBundleAndItsBeamShowsTheBest) {
    // Each fixture has its own generator with the same seed. Drawing both chests from one
    // generator would give the second a later part of the sequence.
    Grounds a(5), b(5);
    Chest* ca = a.match->add<Chest>();
    ca->setup(*a.loot, {0, 0, 0}, 0.3f);
    Chest* cb = b.match->add<Chest>();
    cb->setup(*b.loot, {0, 0, 0}, 0.3f);
    EXPECT_EQ(ca->bundle, cb->bundle);
    ASSERT_GE(ca->bundle.size(), 3u);
    ASSERT_NE(ca->glow, nullptr);
    const Color best = Db::rarity_color(ca->best_rarity());
    auto* mat = static_cast<StandardMaterial*>(ca->glow->material.get());
    EXPECT_EQ(mat->albedo.r, best.r);
    // The beam takes its colour from the rarest item but keeps its own alpha of 0.2.
    EXPECT_EQ(mat->albedo.a, 0.2f);
}

TEST(Chest, OpeningTossesTheItemsOneByOneOnce) {
    Grounds g;
    Chest* c = g.match->add<Chest>();
    c->setup(*g.loot, {0, 0, 0}, 0.0f);
    int signals = 0;
    c->opened_sig.connect(c, [&](Chest&) { ++signals; });
    Fighter& f = g.fighter({1, 0, 0});
    Fighter& other = g.fighter({-1, 0, 0});
    EXPECT_TRUE(c->can_use(f));
    c->use(f);
    c->use(other);  // the same frame: nothing more
    // Only the first use counts: one signal, and the second fighter gets no credit for the chest.
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(f.stat_chests, 1);
    EXPECT_EQ(other.stat_chests, 0);
    EXPECT_FALSE(c->enabled);
    EXPECT_FALSE(c->is_in_group("interactable"));
    // Counted after the use, because opening a chest can add to its bundle.
    const int n = static_cast<int>(c->bundle.size());
    g.steps(1);
    EXPECT_EQ(g.spawned, 1);  // the first within a frame
    // The first item is already out, so n - 1 gaps remain; the 2 spare steps cover the fraction
    // cut off by the cast and rounding in the timer.
    g.steps(static_cast<int>((n - 1) * Chest::LAUNCH_GAP / DT) + 2);
    EXPECT_EQ(g.spawned, n);
    for (const auto& w : g.loot->items()) EXPECT_EQ(w->pickup_delay > 0.0, true);
}

TEST(Chest, ChestLootAboveOneAddsWeaponsWhenOpened) {
    Grounds g;
    Chest* c = g.match->add<Chest>();
    c->setup(*g.loot, {0, 0, 0}, 0.0f);
    const std::size_t rolled = c->bundle.size();
    g.game.rules.set(RuleKey::chest_loot, 2.0);  // a tech rule arriving after the set-up
    c->use(g.fighter({0, 0, 0}));
    // A factor of 2.0 adds exactly one weapon, placed behind the items rolled at set-up.
    ASSERT_EQ(c->bundle.size(), rolled + 1);
    EXPECT_EQ(c->bundle.back().type, LootType::weapon);
}

TEST(Chest, ALuckyPetAddsAHealItemToAboutThreeChestsInTenLaunchedLast) {
    Grounds g(11);
    Fighter& lucky = g.fighter({0, 0, 0});
    lucky.pet_trait = "lucky";
    Fighter& plain = g.fighter({2, 0, 0});
    // Over 300 chests a 30 % share has a standard deviation of sqrt(0.3 * 0.7 / 300), about 0.026,
    // so the tolerance of 0.06 is a little over two deviations. The fixed seed keeps the draws the
    // same on each run.
    constexpr int CHESTS = 300;
    int extras = 0, medkits = 0;
    for (int i = 0; i < CHESTS; ++i) {
        // The plain fighter is the control: its chests draw from the same generator and must never
        // gain an item.
        for (Fighter* f : {&lucky, &plain}) {
            Chest* c = g.match->add<Chest>();
            c->setup(*g.loot, {0, 0, 0}, 0.0f);
            const std::size_t rolled = c->bundle.size();
            c->use(*f);
            if (f == &plain) {
                ASSERT_EQ(c->bundle.size(), rolled) << "chest " << i;
                continue;
            }
            ASSERT_LE(c->bundle.size(), rolled + 1) << "chest " << i;
            if (c->bundle.size() == rolled) continue;
            const LootData& last = c->bundle.back();
            EXPECT_EQ(last.type, LootType::heal) << "chest " << i;
            EXPECT_TRUE(last.id == "medkit" || last.id == "shield_small") << last.id;
            ++extras;
            medkits += last.id == "medkit";
        }
    }
    // 30 % of the chests, four in ten of those a medkit.
    EXPECT_NEAR(extras / static_cast<double>(CHESTS), 0.3, 0.06);
    // About 90 extras are expected, so this share varies by about 0.05 and needs the wider
    // tolerance.
    EXPECT_NEAR(medkits / static_cast<double>(extras), 0.4, 0.15);
}

TEST(Chest, AClientShowsAnOpenedChestWithoutItems) {
    Grounds g;
    Chest* c = g.match->add<Chest>();
    c->setup(*g.loot, {0, 0, 0}, 0.0f);
    int signals = 0;
    c->opened_sig.connect(c, [&](Chest&) { ++signals; });
    c->open_visual();
    // Half a second of steps, so that a toss started by open_visual would show up in the spawn
    // count.
    g.steps(30);
    EXPECT_TRUE(c->opened);
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(g.spawned, 0);
}

TEST(Vending, FiftyWoodBuysOneItem) {
    Grounds g;
    auto* v = g.match->add<WorldObjects::Vending>();
    v->setup(*g.loot, {0, 0, 0});
    Fighter& f = g.fighter({0, 0, 0});
    // The price is tried from both sides: 49 is refused with a prompt that says why, while 50 is
    // accepted and spent down to zero.
    f.wood = 49;
    EXPECT_FALSE(v->can_use(f));
    EXPECT_EQ(v->prompt_for(f), "Need 50 wood");
    v->use(f);
    EXPECT_EQ(g.spawned, 0);
    f.wood = 50;
    EXPECT_TRUE(v->can_use(f));
    v->use(f);
    EXPECT_EQ(f.wood, 0);
    ASSERT_EQ(g.spawned, 1);
    const LootItem* item = g.loot->items().front().get();
    EXPECT_TRUE(item->data.type == LootType::heal || item->data.type == LootType::ammo);
    // With the machine at the origin, this point is the launch offset itself: 1 up and 1.4 towards
    // -z.
    EXPECT_EQ(item->flight.from, glm::vec3(0, 1.0f, -1.4f));
}

TEST(Terminal, TheVaultOpensOnceWithFiveItems) {
    Grounds g;
    auto* t = g.match->add<WorldObjects::Terminal>();
    t->setup(*g.loot, {0, 0, 0});
    Fighter& f = g.fighter({0, 0, 0});
    t->use(f);
    t->use(f);
    EXPECT_TRUE(t->done);
    EXPECT_FALSE(t->can_use(f));
    // Five items have four gaps between them, and 2 spare steps cover rounding. If the second use
    // had paid as well, the count would pass 5.
    g.steps(static_cast<int>(4 * WorldObjects::Terminal::LAUNCH_GAP / DT) + 2);
    EXPECT_EQ(g.spawned, 5);
    EXPECT_EQ(g.loot->items()[2]->data.rarity, 4);
}

TEST(Shrine, ADrawnOrbTheFighterCannotTakeLiesThereAndTheShrineStaysReady) {
    Grounds g;
    auto* s = g.match->add<WorldObjects::Shrine>();
    s->setup(*g.loot, {0, 0, 0});
    Fighter& f = g.fighter({0, 0, 0});
    // It carries every kind of core already, so whatever orb is drawn is refused.
    f.set_slot(1, WeaponFactory::create("core_flight", f));
    f.set_slot(2, WeaponFactory::create("core_speed", f));
    f.set_slot(3, WeaponFactory::create("core_strength", f));
    ASSERT_TRUE(s->can_use(f));
    s->use(f);
    // Asserted because calling front() on an empty list is undefined.
    ASSERT_EQ(g.loot->count(), 1u);
    EXPECT_EQ(g.loot->items().front()->data.type, LootType::orb);
    EXPECT_EQ(g.loot->items().front()->position(), glm::vec3(0, 1, 0));
    // A refused orb must not cost the shrine its charge, so no recharge begins.
    EXPECT_TRUE(s->enabled);
    EXPECT_EQ(s->cooldown, 0.0);
    EXPECT_EQ(s->prompt_for(f), "Take shrine power");
}

TEST(Shrine, GivesAnOrbThenRechargesAndIsClosedToAFighterHoldingOne) {
    Grounds g;
    auto* s = g.match->add<WorldObjects::Shrine>();
    s->setup(*g.loot, {0, 0, 0});
    Fighter& f = g.fighter({0, 0, 0});
    ASSERT_TRUE(s->can_use(f));
    s->use(f);
    // Nothing lies on the ground: the orb went straight into the fighter's slot 4 and was
    // selected.
    EXPECT_EQ(g.loot->count(), 0u);
    const auto* orb = dynamic_cast<const PowerCore*>(f.slot(4));
    ASSERT_NE(orb, nullptr);
    EXPECT_TRUE(orb->single_use);
    EXPECT_EQ(f.selected, 4);
    EXPECT_FALSE(s->enabled);
    EXPECT_DOUBLE_EQ(s->cooldown, WorldObjects::Shrine::RECHARGE);
    g.steps(static_cast<int>(WorldObjects::Shrine::RECHARGE / DT) + 2);
    EXPECT_TRUE(s->enabled);
    // Ready again, but not for a fighter that still holds its orb; a loadout core does not count.
    EXPECT_FALSE(s->can_use(f));
    EXPECT_EQ(s->prompt_for(f), "You already hold a Power Orb");
    Fighter& other = g.fighter({1, 0, 0});
    // The same item id, held as an ordinary core in slot 1, does not close the shrine.
    other.set_slot(1, WeaponFactory::create(orb->item_id, other));
    EXPECT_TRUE(s->can_use(other));
}

TEST(Spring, HealsFightersStandingInIt) {
    Grounds g;
    auto* sp = g.match->add<WorldObjects::Spring>();
    sp->setup({0, 0, 0});
    // One fighter stands 4.5 from the centre and is healed; the other is over the centre but 3.1
    // up, which is too high.
    Fighter& in = g.fighter({4.5f, 0, 0});
    Fighter& above = g.fighter({0, 3.1f, 0});
    in.hp = above.hp = 50.0;
    g.steps(60);
    // Sixty steps make one second, which gives 7 hp and 2 shield, so 50 becomes 57. The tolerance
    // absorbs the error of adding many small amounts.
    EXPECT_NEAR(in.hp, 57.0, 1e-6);
    EXPECT_NEAR(in.shield, 2.0, 1e-6);
    EXPECT_EQ(above.hp, 50.0);
}

TEST(LaunchPad, ThrowsAFighterOnFootAtMostOnceInItsCooldown) {
    Grounds g;
    auto* pad = g.match->add<WorldObjects::LaunchPad>();
    const glm::vec3 vel = Pois::pad_velocity({6, 13.2f, -4});
    pad->setup({0, 0, 0}, vel, Color::from_hex("#4affe8"));
    Fighter& f = g.fighter({0.5f, 0.2f, 0});
    Fighter& glider = g.fighter({0, 1.0f, 0.5f});
    // The glider is close to the pad as well, so only its phase keeps it from being thrown.
    glider.phase = Phase::GLIDE;
    g.steps(1);
    EXPECT_EQ(f.velocity, vel);
    EXPECT_EQ(glider.velocity, glm::vec3(0.0f));
    // Zeroed so that a second throw can be seen; nothing else moves a fighter outside the tree.
    f.velocity = glm::vec3(0.0f);
    g.steps(72);  // 1.2 s: still cooling down
    EXPECT_EQ(f.velocity, glm::vec3(0.0f));
    // The throw came on step 1. Steps 2 to 73 must leave the fighter alone, and by step 75 the pad
    // throws again.
    g.steps(2);
    EXPECT_EQ(f.velocity, vel);
}

TEST(LaunchPad, TheThrownBodyPlaysItsJumpClip) {
    Grounds g;
    auto* pad = g.match->add<WorldObjects::LaunchPad>();
    pad->setup({0, 0, 0}, {0, 20, 0}, Color::from_hex("#4affe8"));
    std::vector<std::string> clips;
    Character::play_hook = [&clips](Character&, const ClipEvent& e) {
        // Three characters of the duration are enough: 0.4 prints as 0.400000 and is stored as
        // "jump:0.4".
        clips.push_back(e.name + ":" + std::to_string(e.dur).substr(0, 3));
    };
    // Unlike the fixture's fighters, this one is added to the tree, so it is processed and can
    // play its clip.
    auto* f = g.match->add<Fighter>();
    f->set_global_position({0.3f, 0.1f, 0});
    g.match->fighters.push_back(f);
    g.steps(1);
    // The hook is static and captures a local vector, so it is removed before that vector goes out
    // of scope.
    Character::play_hook = nullptr;
    EXPECT_NE(std::find(clips.begin(), clips.end(), "jump:0.4"), clips.end());
    EXPECT_EQ(f->body_mode(), "");
}

}  // namespace
}  // namespace zd::game

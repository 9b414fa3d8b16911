/*
 * Puts damage, felling and wood payment through a row of five props that share one body and one
 * multi-mesh. The fixture adds the props in order, so a single number names the entry, the mesh
 * instance and the collider shape, and the tests rely on that. Damage goes in by shape index, by
 * radius or silently, and the results are read back from the entries, the fighter's wood, ray
 * casts and a recorded felling callback. The registry and the callback are static to TreeBody, so
 * the fixture sets them up afresh for each test.
 */
#include "game/world/tree_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/world.h"
#include "engine/render/label3d.h"
#include "engine/render/multi_mesh_instance.h"
#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/core/sfx.h"

namespace zd::game {
namespace {

// Starting without wood lets a test read the total as exactly what the trees paid.
struct Lumberjack : Fighter {
    Lumberjack() { wood = 0; }
};

// A block of three pines (scale 1), a cactus (scale 1.5) and a big rock, ten metres apart.
struct Grove {
    SceneTree tree;
    MultiMeshInstance3D* mm = nullptr;
    TreeBody* body = nullptr;
    std::vector<std::pair<int, int>> felled;

    Grove() {
        mm = tree.root()->add<MultiMeshInstance3D>();
        mm->set_instance_count(5);
        body = tree.root()->add<TreeBody>();
        // The registry is static, so whatever an earlier test left is dropped before this body
        // registers under id 3.
        TreeBody::clear_registry();
        TreeBody::register_body(body, 3);
        const char* kinds[] = {"pine", "pine", "pine", "cactus", "rock"};
        // The rock has hp -1 and no wood; the tests expect it to outlast a hit of 999.
        const float hp[] = {90, 90, 90, 60, -1};
        const int wood[] = {25, 25, 25, 12, 0};
        for (int i = 0; i < 5; ++i) {
            PropEntry e;
            e.mm = mm;
            e.idx = i;
            e.pos = {i * 10.0f, 0, 0};
            e.kind = kinds[i];
            e.hp = hp[i];
            e.wood = wood[i];
            mm->set_instance_transform(i, Transform3(glm::mat3(1.0f), e.pos));
            Transform3 at;
            // Raised by half the height of 6, so the collider stands on the ground and the rays
            // cast at height 2 meet it.
            at.origin = e.pos + glm::vec3(0, 3, 0);
            // The returned shape index must equal i, or the tests would hit one tree and inspect
            // another.
            EXPECT_EQ(body->add_entry(physics::ShapeDesc::cylinder(0.5f, 6.0f, at), e), i);
        }
        TreeBody::destroyed_cb.set(tree.root(), [this](int b, int i) { felled.emplace_back(b, i); });
    }
    // The callback captures this fixture, so it has to be cleared before the fixture goes; a later
    // felling would otherwise write to a destroyed vector.
    ~Grove() { TreeBody::destroyed_cb.clear(); }

    // Casts along z at the given x. The props are 10 apart and only 0.5 in radius, so x = 10 * i
    // can meet no prop but i.
    physics::RayHit shoot(float x) { return physics::World::of(tree).ray({x, 2, -10}, {x, 2, 10}); }
};

// The first 45 leaves 45 of the 90 hp and the pine stands; the second brings it to exactly 0,
// which is enough to fell it.
TEST(TreeBody, TwoHitsOfFortyFiveFellAPine) {
    Grove g;
    Lumberjack lj;
    EXPECT_TRUE(g.body->take_hit_shape(0, 45, &lj));
    EXPECT_TRUE(g.body->entries[0].alive);
    EXPECT_TRUE(g.body->take_hit_shape(0, 45, &lj));
    EXPECT_FALSE(g.body->entries[0].alive);
    EXPECT_EQ(lj.wood, 25);
    // The pair holds the body's registered id, 3, and the entry index, 0; a single pair shows that
    // the callback ran once.
    EXPECT_EQ(g.felled, (std::vector<std::pair<int, int>>{{3, 0}}));
    // Felled: hidden, no collider, further hits do not count.
    EXPECT_EQ(g.mm->instance_transform(0).basis, glm::mat3(0.0f));
    EXPECT_FALSE(g.shoot(0).hit);
    EXPECT_FALSE(g.body->take_hit_shape(0, 45, &lj));
    EXPECT_EQ(lj.wood, 25);
}

TEST(TreeBody, HitsThatDoNotCount) {
    Grove g;
    // With five entries, 5 is the first index past the end. Bad indices are refused as hits and
    // give null as lookups.
    EXPECT_FALSE(g.body->take_hit_shape(-1, 10));
    EXPECT_FALSE(g.body->take_hit_shape(5, 10));
    EXPECT_EQ(g.body->entry_for_shape(5), nullptr);
    EXPECT_EQ(g.body->entry_for_shape(-3), nullptr);
    // A rock only sparks; a zero hit still counts.
    EXPECT_TRUE(g.body->take_hit_shape(4, 999));
    EXPECT_TRUE(g.body->entries[4].alive);
    EXPECT_TRUE(g.body->take_hit_shape(1, 0));
    EXPECT_EQ(g.body->entries[1].hp, 90.0f);
    // A felling by someone who cannot take wood still fells.
    Node stranger;
    EXPECT_TRUE(g.body->take_hit_shape(1, 100, &stranger));
    EXPECT_FALSE(g.body->entries[1].alive);
    // No attacker is passed at all here, and the tree must still fall.
    EXPECT_TRUE(g.body->take_hit_shape(2, 100));
    EXPECT_FALSE(g.body->entries[2].alive);
}

TEST(TreeBody, WoodFollowsTheRuleAndDamageThatIsNoNumberCountsAsNone) {
    struct Case {
        double gain;
        // At gain 1.5 a pine pays 25 * 1.5 = 37.5, rounded to 38, and a cactus 12 * 1.5 = 18. At
        // 0.5 the pine's 12.5 becomes 13, where rounding halves to even would give 12.
        int pine, cactus;
    } cases[] = {{1.0, 25, 12}, {1.5, 38, 18}, {0.5, 13, 6}};  // to the nearest, halves up
    for (const auto& c : cases) {
        Game game;
        game.rules.set(RuleKey::wood_gain, c.gain);
        Grove g;
        Lumberjack lj;
        // NaN and infinity count as hits but take nothing off. A NaN subtracted from hp would stay
        // there and make every later comparison with zero false, so the tree could never be felled
        // properly.
        EXPECT_TRUE(g.body->take_hit_shape(0, std::nanf(""), &lj));
        EXPECT_TRUE(g.body->take_hit_shape(0, std::numeric_limits<float>::infinity(), &lj));
        EXPECT_EQ(g.body->entries[0].hp, 90.0f);
        EXPECT_TRUE(g.body->entries[0].alive);
        g.body->take_hit_shape(0, 90, &lj);
        EXPECT_EQ(lj.wood, c.pine) << c.gain;
        g.body->take_hit_shape(3, 60, &lj);
        EXPECT_EQ(lj.wood, c.pine + c.cactus) << c.gain;
    }
}

TEST(TreeBody, FellingNeverRenumbersOtherTrees) {
    Grove g;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.shoot(i * 10.0f).shape, i);
    // One tree falls by damage and one silently, since either path could shift the numbering when
    // it removes a collider.
    g.body->take_hit_shape(0, 999);
    g.body->destroy_silent(2);
    // Shape indices still name the same trees.
    EXPECT_EQ(g.shoot(10).shape, 1);
    EXPECT_EQ(g.shoot(30).shape, 3);
    EXPECT_EQ(g.shoot(40).shape, 4);
    EXPECT_EQ(g.body->entry_for_shape(g.shoot(30).shape)->kind, "cactus");
    EXPECT_TRUE(g.body->take_hit_shape(g.shoot(10).shape, 999));
    EXPECT_FALSE(g.body->entries[1].alive);
    EXPECT_TRUE(g.body->entries[3].alive);
}

TEST(TreeBody, DestroyInRadiusCountsOnlyNewFellings) {
    Grove g;
    Lumberjack lj;
    g.body->take_hit_shape(1, 999);
    // The callback has already recorded pine 1, so the list is emptied to hold only what the blast
    // fells.
    g.felled.clear();
    // Covers the felled pine 1, pines 0 and 2, the cactus at 30 and the rock at 40.
    EXPECT_EQ(g.body->destroy_in_radius({20, 0, 0}, 20.0f, &lj), 3);
    // Pine 1 was felled without an attacker, so its 25 wood is missing from this sum of 62.
    EXPECT_EQ(lj.wood, 25 + 25 + 12);
    EXPECT_EQ(g.felled.size(), 3u);
    EXPECT_TRUE(g.body->entries[4].alive);
    // Only the rock is still alive in range, so a second blast fells nothing and returns 0.
    EXPECT_EQ(g.body->destroy_in_radius({20, 0, 0}, 20.0f, &lj), 0);
}

TEST(TreeBody, SilentFellingCallsNothingAndPaysNothing) {
    Grove g;
    g.body->destroy_silent(0);
    // Felling the same tree again, or naming an index outside the five entries, must pass without
    // a callback.
    g.body->destroy_silent(0);
    g.body->destroy_silent(17);
    g.body->destroy_silent(-1);
    EXPECT_TRUE(g.felled.empty());
    EXPECT_FALSE(g.body->entries[0].alive);
    EXPECT_FALSE(g.shoot(0).hit);
}

TEST(TreeBody, RegistryNeverHoldsAFreedBody) {
    Grove g;
    EXPECT_EQ(TreeBody::find(3), g.body);
    EXPECT_EQ(TreeBody::find(4), nullptr);
    EXPECT_EQ(TreeBody::find(-1), nullptr);
    g.body->queue_free();
    // The queued free is carried out during the step, and the registry entry must go with the
    // body, or find would hand out a dangling pointer.
    g.tree.step();
    EXPECT_EQ(TreeBody::find(3), nullptr);
    EXPECT_EQ(TreeBody::registry_size(), 0u);
}

TEST(TreeBody, TheWoodPopUpSaysWhatWasAdded) {
    struct Case {
        int wood;
        const char* popup;  // null: none shows
    };
    // A fighter 9 short of the cap gets 9 of the pine's 25, and the pop-up must show that clipped
    // amount. At the cap nothing is added, so no label appears.
    for (const Case& c :
         {Case{0, "+25 wood"}, Case{Fighter::MAX_WOOD - 9, "+9 wood"}, Case{Fighter::MAX_WOOD, nullptr}}) {
        Grove g;
        auto* fx = g.tree.root()->add<Fx>();
        Lumberjack lj;
        lj.wood = c.wood;
        g.body->take_hit_shape(0, 90, &lj);
        ASSERT_FALSE(g.body->entries[0].alive);
        EXPECT_EQ(lj.wood, std::min(c.wood + 25, Fighter::MAX_WOOD));
        std::vector<std::string> shown;
        // The whole label pool is scanned, so an extra pop-up fails the test as well as a missing
        // one.
        for (int i = 0; i < Fx::NUMBER_POOL; ++i)
            if (fx->label_node(i)->visible()) shown.push_back(fx->label_node(i)->text);
        EXPECT_EQ(shown, c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{}) << c.wood;
    }
}

TEST(TreeBody, HitsAndFellingsAreHeardAndSeen) {
    // The null output lets the audio server run without a sound device.
    AudioServer::start(AudioServer::Output::Null);
    Grove g;
    auto* fx = g.tree.root()->add<Fx>();
    auto* sfx = g.tree.root()->add<Sfx>();
    struct Heard {
        std::string sound;
        glm::vec3 pos;
        double db, pitch;
    };
    std::vector<Heard> heard;
    std::vector<FxCall> seen;
    sfx->mirror = [&](const std::string& s, const glm::vec3& p, double db, double pitch) {
        heard.push_back({s, p, db, pitch});
    };
    fx->mirror = [&](const FxCall& c) { seen.push_back(c); };
    Lumberjack lj;

    g.body->take_hit_shape(0, 45, &lj);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].sound, "tree_hit");
    // The sound is placed at the entry's own position, not at the collider's origin 3 higher.
    EXPECT_EQ(heard[0].pos, glm::vec3(0, 0, 0));
    EXPECT_EQ(heard[0].db, -2.0);
    EXPECT_GE(heard[0].pitch, 0.85);
    EXPECT_LE(heard[0].pitch, 1.15);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "burst");  // the chips

    g.body->take_hit_shape(0, 45, &lj);  // fells it
    // The felling hit adds two sounds to the first one, and the break is the last of them.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].sound, "wood_break");
    EXPECT_EQ(seen.size(), 4u);  // chips again, then splinters and leaves

    heard.clear();
    g.body->take_hit_shape(4, 30, &lj);  // the rock only sparks
    g.body->destroy_silent(1);           // silent: no sound
    EXPECT_TRUE(heard.empty());
    // The mirrors capture local vectors that are destroyed before the grove and its nodes, so they
    // are detached while the vectors still exist.
    fx->mirror = nullptr;
    sfx->mirror = nullptr;
}

}  // namespace
}  // namespace zd::game

/*
 * Follows breakable props from their making to their end: numbering, damage, the wood they give,
 * barrel blasts and the hooks told of each break. Props get their ids from a static counter and
 * are found through a static registry, and the break hook is static as well, so each Yard resets
 * the ids and a test that wants to hear of breaks registers its own listener. A hit that uses up
 * the health breaks the prop within the same call, wood and chained blasts included, while the
 * node leaves the registry only when the tree steps.
 */
#include "game/world/destructible.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/render/label3d.h"
#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/game.h"
#include "game/world/built_piece.h"
#include "game/world/match.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

struct Breaker : Fighter {
    // Starts with no wood, so the total after a break is exactly what the break gave.
    Breaker() { wood = 0; }
};

// A fresh tree whose first prop has id 0, the next 1 and so on; the tests rely on this when they
// compare ids. The callback set by listen holds this object's address, so a Yard must stay where
// it was made while the hook can still fire.
struct Yard {
    SceneTree tree;
    std::vector<int> broken;

    Yard() { Destructible::reset_ids(); }
    Destructible* make(PropType t, float x = 0.0f) { return Destructible::make(tree.root(), t, {x, 0, 0}); }
    void listen(Node* owner) {
        Destructible::broken_cb.set(owner, [this](int id) { broken.push_back(id); });
    }
};

// The texts of the pop-ups showing.
std::vector<std::string> popups(const Fx& fx) {
    std::vector<std::string> out;
    // Goes through the whole fixed pool and gives the texts in pool order, not in the order they
    // appeared.
    for (int i = 0; i < Fx::NUMBER_POOL; ++i)
        if (fx.label_node(i)->visible()) out.push_back(fx.label_node(i)->text);
    return out;
}

TEST(Destructible, KindsHaveTheirNumbersAndColliders) {
    struct Case {
        PropType t;
        const char* name;
        float hp, chance;
        int wood;
        float height;
    };
    for (const Case c : {Case{PropType::crate, "crate", 45, 0.45f, 12, 1.1f},
                         Case{PropType::barrel, "barrel", 30, 0.0f, 0, 1.3f},
                         Case{PropType::pallet, "pallet", 60, 0.2f, 10, 1.4f}}) {
        Yard y;
        Destructible* d = y.make(c.t);
        EXPECT_EQ(Destructible::info(c.t).name, c.name);
        EXPECT_EQ(d->hp, c.hp);
        EXPECT_EQ(Destructible::info(c.t).loot_chance, c.chance);
        EXPECT_EQ(Destructible::info(c.t).wood, c.wood);
        EXPECT_EQ(d->collision_layer(), 1u);
        EXPECT_EQ(d->collision_mask(), 0u);
        EXPECT_TRUE(d->is_in_group("destructible"));
        ASSERT_EQ(d->shape_count(), 1u);
        // The collider's centre is half its height up, 0.55 for a crate of 1.1, so its base is at
        // the prop's own y.
        EXPECT_EQ(d->shape(0)->xf.origin.y, c.height / 2);  // standing on its position
    }
}

TEST(Destructible, IdsCountFromZeroAfterEachResetAndTheRegistryForgetsFreedProps) {
    Yard y;
    Destructible* a = y.make(PropType::crate);
    Destructible* b = y.make(PropType::barrel, 5);
    EXPECT_EQ(a->net_id, 0);
    EXPECT_EQ(b->net_id, 1);
    EXPECT_EQ(Destructible::find(1), b);
    EXPECT_EQ(Destructible::find(2), nullptr);
    EXPECT_EQ(Destructible::find(-1), nullptr);
    // queue_free only marks the node; the step after it is what removes it and its registry entry.
    a->queue_free();
    y.tree.step();
    EXPECT_EQ(Destructible::find(0), nullptr);  // freed: never found again
    EXPECT_EQ(Destructible::find(1), b);
    Destructible::reset_ids();
    // The reset empties the registry although b is still alive in the tree.
    EXPECT_EQ(Destructible::find(1), nullptr);
    EXPECT_EQ(y.make(PropType::pallet)->net_id, 0);
    // The prop of the old count going now leaves the new prop 0 where it is.
    b->queue_free();
    y.tree.step();
    ASSERT_NE(Destructible::find(0), nullptr);
    // The new prop has taken id 0, which the crate had before, so the type is what shows which one
    // was found.
    EXPECT_EQ(Destructible::find(0)->type, PropType::pallet);
}

TEST(Destructible, ACrateBreaksAtZeroGivingWoodByTheRule) {
    struct Case {
        PropType t;
        double gain;
        int wood;
    };
    // Wood is the kind's amount times the rule: 12 * 1.5 = 18 for a crate, 10 * 0.5 = 5 for a
    // pallet.
    for (const Case c : {Case{PropType::crate, 1.0, 12}, Case{PropType::crate, 1.5, 18},
                         Case{PropType::pallet, 0.5, 5}}) {
        Game game;
        game.rules.set(RuleKey::wood_gain, c.gain);
        Yard y;
        y.listen(y.tree.root());
        Destructible* d = y.make(c.t);
        Breaker who;
        // Leaves exactly 1 health, so the next hit of 1 shows that a prop breaks on reaching zero
        // and need not go below it.
        EXPECT_TRUE(d->take_hit(d->hp - 1, &who));
        EXPECT_FALSE(d->broken());
        EXPECT_TRUE(d->take_hit(1, &who));
        EXPECT_TRUE(d->broken());
        EXPECT_EQ(who.wood, c.wood);
        EXPECT_EQ(y.broken, std::vector<int>{0});
        EXPECT_FALSE(d->take_hit(10, &who));  // broken: no longer counts
        y.tree.step();
        EXPECT_EQ(Destructible::find(0), nullptr);
    }
}

TEST(Destructible, WoodStopsAtTheStackLimitAndThePopUpSaysWhatWasAdded) {
    struct Case {
        int wood;
        const char* popup;  // null: none shows
    };
    // No Game is made in this test, and a crate then gives its plain 12. Four short of the limit
    // only 4 fit, and the pop-up says 4; with a full stack nothing is added and no pop-up shows.
    for (const Case& c :
         {Case{0, "+12 wood"}, Case{Fighter::MAX_WOOD - 4, "+4 wood"}, Case{Fighter::MAX_WOOD, nullptr}}) {
        Yard y;
        Fx* fx = y.tree.root()->add<Fx>();
        Breaker who;
        who.wood = c.wood;
        y.make(PropType::crate)->smash(&who);
        EXPECT_EQ(who.wood, std::min(c.wood + 12, Fighter::MAX_WOOD));
        const std::vector<std::string> shown = popups(*fx);
        EXPECT_EQ(shown, c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{}) << c.wood;
    }
}

TEST(Destructible, ABarrelBreaksAtOnceFromThirtyDamage) {
    Yard y;
    Destructible* d = y.make(PropType::barrel);
    Breaker who;
    // 30 is a barrel's whole health, so a single hit is enough.
    EXPECT_TRUE(d->take_hit(30, &who));
    EXPECT_TRUE(d->broken());
    EXPECT_EQ(who.wood, 0);  // barrels give no wood
}

TEST(Destructible, ABarrelsBlastSetsOffTheNextBarrelAndBreaksCratesInReach) {
    Yard y;
    y.listen(y.tree.root());
    Destructible* first = y.make(PropType::barrel, 0.0f);
    Destructible* second = y.make(PropType::barrel, 4.0f);  // within 5.5 m of the first
    Destructible* crate = y.make(PropType::crate, 8.0f);    // within reach of the second only
    Destructible* far = y.make(PropType::crate, 14.0f);
    Breaker who;
    // One hit runs the whole chain before it returns, with no tree step between. The crate at 8 is
    // out of the first barrel's 5.5 m but 4 m from the second, and the one at 14 is 10 m from the
    // second. The fighter is handed on from blast to blast, which is how the crate's wood finds
    // its way back.
    EXPECT_TRUE(first->take_hit(30, &who));
    EXPECT_TRUE(second->broken());
    EXPECT_TRUE(crate->broken());
    EXPECT_FALSE(far->broken());
    EXPECT_EQ(y.broken, (std::vector<int>{0, 1, 2}));  // each broken once, in the chain's order
    EXPECT_EQ(who.wood, 12);                           // the crate's wood reaches the first breaker
}

TEST(Destructible, BreakHooksNeverCallAnOwnerThatIsGone) {
    Yard y;
    auto* owner = y.tree.root()->add<Node>();
    y.listen(owner);
    // The hook is tied to its owner's life: once the owner is gone, a break calls nothing and the
    // hook reports itself as not set.
    owner->queue_free();
    y.tree.step();
    y.make(PropType::crate)->smash();
    EXPECT_TRUE(y.broken.empty());
    EXPECT_FALSE(Destructible::broken_cb.is_set());
}

TEST(Destructible, AMatchStartClearsEveryBreakHook) {
    SceneTree tree;
    auto* owner = tree.root()->add<Node>();
    int calls = 0;
    Destructible::broken_cb.set(owner, [&](int) { ++calls; });
    BuiltPiece::broken_cb.set(owner, [&](int) { ++calls; });
    TreeBody::destroyed_cb.set(owner, [&](int, int) { ++calls; });
    // The three hooks are static and would otherwise carry over from one match to the next, still
    // calling into the old one.
    Match::reset_world_hooks();
    EXPECT_FALSE(Destructible::broken_cb.is_set());
    EXPECT_FALSE(BuiltPiece::broken_cb.is_set());
    EXPECT_FALSE(TreeBody::destroyed_cb.is_set());
    // Calling a hook that is not set is allowed and does nothing, so code that breaks things need
    // not check first.
    Destructible::broken_cb(1);
    BuiltPiece::broken_cb(1);
    TreeBody::destroyed_cb(1, 2);
    EXPECT_EQ(calls, 0);
    // The owner may clear its own hook, and only its own.
    auto* other = tree.root()->add<Node>();
    Destructible::broken_cb.set(owner, [&](int) { ++calls; });
    // Naming a node that is not the current owner changes nothing, so an old owner cannot remove a
    // hook that a newer one has since set.
    Destructible::broken_cb.clear_if(other);
    EXPECT_TRUE(Destructible::broken_cb.is_set());
    Destructible::broken_cb.clear_if(owner);
    EXPECT_FALSE(Destructible::broken_cb.is_set());
}

TEST(Destructible, AClientsBreakIsOnlyALook) {
    Yard y;
    y.listen(y.tree.root());
    Destructible* d = y.make(PropType::crate);
    // Marks the prop broken without damage or a call to the break hook, and later hits are refused
    // as after an ordinary break.
    d->silent_break();
    EXPECT_TRUE(d->broken());
    EXPECT_TRUE(y.broken.empty());
    EXPECT_FALSE(d->take_hit(100));
}

}  // namespace
}  // namespace zd::game

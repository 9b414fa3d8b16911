// Hit resolution: direct hits by collider, headshots, blasts with their fall-off, sight test and
// walk over props, and the melee cone.
#include "game/combat/damage.h"

#include <gtest/gtest.h>

#include "combat_stage.h"
#include "game/world/destructible.h"
#include "game/world/tree_body.h"

namespace zd::game {
namespace {

using test::CombatStage;

// A breakable prop in a group: counts its hits; it may blast when it breaks.
struct Barrel : physics::StaticBody, PropTarget {
    explicit Barrel(std::string group) : StaticBody("Barrel") { add_to_group(group); }
    bool take_hit(float damage, Node* source, const glm::vec3&) override {
        ++hits;
        taken += damage;
        if (broken_) {
            ++hits_while_broken;
            return false;
        }
        broken_ = true;
        if (on_break) on_break(source);
        return true;
    }
    bool broken() const override { return broken_; }
    std::function<void(Node*)> on_break;
    int hits = 0, hits_while_broken = 0;
    double taken = 0.0;
    bool broken_ = false;
};

TEST(Damage, HitColliderByWhatWasStruck) {
    CombatStage s;
    Fighter& shooter = s.fighter({0, 0, 5});
    Fighter& f = s.fighter({0, 0, 0});
    s.steps(1);
    struct Case {
        float y;
        double dealt;
        bool head;
    };
    // The head line of a fighter of normal size: 1.78 × 0.83 = 1.4774 m above the feet.
    for (const Case& c : {Case{1.48f, 15.0, true}, Case{1.47f, 10.0, false}, Case{0.5f, 10.0, false}}) {
        f.hp = 100.0;
        const HitInfo h = Damage::hit_collider(&f, 0, 10.0, &shooter, {0, c.y, 0}, {0, 0, 1});
        EXPECT_EQ(h.type, HitType::fighter) << c.y;
        EXPECT_NEAR(h.dealt, c.dealt, 1e-9) << c.y;
        EXPECT_EQ(h.head, c.head) << c.y;
        EXPECT_NEAR(f.hp, 100.0 - c.dealt, 1e-9) << c.y;
    }
    // The shooter's own body and no collider change nothing.
    EXPECT_EQ(Damage::hit_collider(&shooter, 0, 10, &shooter, {0, 1, 5}, {}).type, HitType::world);
    EXPECT_EQ(Damage::hit_collider(nullptr, 0, 10, &shooter, {}, {}).type, HitType::world);
    EXPECT_DOUBLE_EQ(shooter.hp, 100.0);
    // The floor is world.
    EXPECT_EQ(Damage::hit_collider(s.floor, 0, 10, &shooter, {}, {}).type, HitType::world);

    // Trees take the prop share of the damage (none by default) and still count as struck.
    auto* trees = s.tree.root()->add<TreeBody>();
    PropEntry e;
    e.hp = 30.0f;
    e.wood = 20;
    e.kind = "tree";
    trees->add_entry(physics::ShapeDesc::cylinder(0.4f, 6.0f), e);
    EXPECT_EQ(Damage::hit_collider(trees, 0, 50, &shooter, {}, {}).type, HitType::tree);
    EXPECT_TRUE(trees->entries[0].alive);
    HitOptions chop;
    chop.prop_mult = 1.0;
    EXPECT_EQ(Damage::hit_collider(trees, 0, 30, &shooter, {}, {}, chop).type, HitType::tree);
    EXPECT_FALSE(trees->entries[0].alive);
    EXPECT_EQ(Damage::hit_collider(trees, 0, 30, &shooter, {}, {}, chop).type, HitType::world);

    // Prop targets take the full damage unless told otherwise; a refused hit is world.
    auto* barrel = s.tree.root()->add<Barrel>("destructible");
    EXPECT_EQ(Damage::hit_collider(barrel, 0, 12, &shooter, {}, {}).type, HitType::prop);
    EXPECT_DOUBLE_EQ(barrel->taken, 12.0);
    EXPECT_EQ(Damage::hit_collider(barrel, 0, 12, &shooter, {}, {}).type, HitType::world);
}

TEST(Damage, BlastFalloffWallAndSelf) {
    struct Case {
        const char* what;
        float x;  // the fighter's distance along x from the blast at its chest height
        bool behind_wall;
        double took;
    };
    for (const Case& c : {
             Case{"3 m from the chest, in the open", 3.0f, false, 47.5},
             Case{"the same behind a wall", 3.0f, true, 19.0},
             Case{"beyond the radius", 6.5f, false, 0.0},
         }) {
        CombatStage s;
        Fighter& shooter = s.fighter({-20, 0, 0});
        Fighter& f = s.fighter({c.x, 0, 0});
        if (c.behind_wall) s.wall({1.5f, 1, 0}, {0.3f, 4, 4});
        s.steps(1);
        // The blast centre at the chest's height, 3 m from it.
        Damage::explode(s.tree, {0, 0.9f, 0}, 6.0, 95.0, &shooter, 16.0);
        EXPECT_NEAR(100.0 - f.hp, c.took, 0.01) << c.what;
    }
    // The rocket at the shooter's own feet: the chest is 0.9 m up, half of 95 × 0.85.
    CombatStage s;
    Fighter& shooter = s.fighter({0, 0, 0});
    s.steps(1);
    const auto reached = Damage::explode(s.tree, {0, 0, 0}, 6.0, 95.0, &shooter, 16.0);
    EXPECT_NEAR(100.0 - shooter.hp, 40.375, 0.05);  // the body rests a hair above the floor
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_EQ(shooter.kills, 0);
}

TEST(Damage, BlastSightIgnoresTheSurfaceItStartsOn) {
    // Ground of the island's kind, 5 m up; a rocket's impact point lies on it, or a hair under.
    CombatStage s;
    auto map = std::make_shared<physics::HeightMap>();
    map->columns = map->rows = 21;
    map->samples.assign(21 * 21, 0.0f);
    auto* ground = s.tree.root()->add<physics::StaticBody>("Ground");
    ground->add_shape(physics::ShapeDesc::height_field(map));
    ground->set_global_position({-10, 5, -10});
    Fighter& shooter = s.fighter({-9, 5, -9});
    Fighter& f = s.fighter({2.1f, 5, 0});
    s.steps(2);
    const float feet = f.global_position().y;
    Damage::explode(s.tree, {0, 5 - 0.002f, 0}, 6.0, 60.0, &shooter, 0.0);
    const double d = glm::length(glm::vec3(2.1f, feet + 0.9f, 0) - glm::vec3(0, 5 - 0.002f, 0));
    EXPECT_NEAR(100.0 - f.hp, 60.0 * (1.0 - d / 6.0), 0.01) << "the ground under the blast hid the fighter";
}

TEST(Damage, BlastRuleWidensEverything) {
    CombatStage s;
    s.set_rule(RuleKey::explosion, 2.0);
    Fighter& shooter = s.fighter({-40, 0, 0});
    Fighter& f = s.fighter({9, 0, 0});
    auto* built = s.tree.root()->add<Barrel>("built");
    built->set_global_position({13.5f, 0, 0});  // within 12 + 2
    auto* prop = s.tree.root()->add<Barrel>("destructible");
    prop->set_global_position({12.5f, 0, 0});  // beyond 12
    s.steps(1);
    Damage::explode(s.tree, {0, 0.9f, 0}, 6.0, 100.0, &shooter, 14.0, true, 3.0);
    EXPECT_NEAR(100.0 - f.hp, 25.0, 0.01);  // 9 of 12 m: t 0.25
    EXPECT_EQ(built->hits, 1);
    EXPECT_DOUBLE_EQ(built->taken, 300.0);  // full damage × prop_mult, no fall-off
    EXPECT_EQ(prop->hits, 0);
}

TEST(Damage, ChainedBarrelsWalkASnapshot) {
    CombatStage s;
    Fighter& shooter = s.fighter({-40, 0, 0});
    std::vector<Barrel*> barrels;
    for (int i = 0; i < 4; ++i) {
        Barrel* b = s.tree.root()->add<Barrel>("destructible");
        b->set_global_position({static_cast<float>(i), 0, 0});
        barrels.push_back(b);
    }
    // Each barrel blasts where it stands when it breaks; the third frees the fourth outright.
    for (Barrel* b : barrels)
        b->on_break = [&s, b, &barrels](Node* src) {
            if (b == barrels[2]) {
                std::unique_ptr<Node> gone = s.tree.root()->remove_child(barrels[3]);
                barrels[3] = nullptr;
            }
            Damage::explode(s.tree, b->global_position(), 5.0, 50.0, src, 14.0, true, 1.0);
        };
    s.steps(1);
    Damage::explode(s.tree, {0, 0, 0}, 5.0, 50.0, &shooter, 14.0, true, 1.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(barrels[i]->broken()) << i;
        EXPECT_EQ(barrels[i]->hits_while_broken, 0) << i;
    }
}

TEST(Damage, MeleeConeReachAngleAndLife) {
    CombatStage s;
    Fighter& attacker = s.fighter({0, 0, 0});
    Fighter& ahead = s.fighter({0, 0, -2.5f});
    Fighter& far = s.fighter({0, 0, -3.6f});
    Fighter& aside = s.fighter({2.5f, 0, -1.5f});  // about 59 degrees off
    Fighter& behind = s.fighter({0, 0, 2});
    Fighter& dead = s.fighter({0.3f, 0, -2});
    dead.take_damage(500, nullptr, {});
    s.steps(1);
    const auto hit = Damage::melee_cone(attacker.global_position() + glm::vec3(0, 0.9f, 0), {0, 0, -1}, 3.2,
                                        40.0, 20.0, &attacker, 5.0, 0.5);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0], &ahead);
    EXPECT_DOUBLE_EQ(ahead.hp, 80.0);
    EXPECT_DOUBLE_EQ(ahead.stun_t, 0.5);
    for (Fighter* f : {&far, &aside, &behind, &attacker}) EXPECT_DOUBLE_EQ(f->hp, 100.0);
    // A direction no attack can take hits nobody.
    EXPECT_TRUE(Damage::melee_cone({0, 0.9f, 0}, {0, 0, 0}, 3.2, 40.0, 20.0, &attacker, 5.0).empty());
    EXPECT_TRUE(
        Damage::melee_cone({0, 0.9f, 0}, {std::nanf(""), 0, -1}, 3.2, 40.0, 20.0, &attacker, 5.0).empty());
}

TEST(Damage, CratesTakeShotsAndBlasts) {
    CombatStage s;
    Destructible::reset_ids();
    Fighter& shooter = s.fighter({-30, 0, 0});
    Destructible* shot = Destructible::make(s.tree.root(), PropType::crate, {0, 0, -5});
    Destructible* blasted = Destructible::make(s.tree.root(), PropType::crate, {10, 0, 0});
    Destructible* beyond = Destructible::make(s.tree.root(), PropType::crate, {17, 0, 0});
    s.steps(1);
    const float hp = shot->hp;
    EXPECT_EQ(Damage::hit_collider(shot, 0, 5, &shooter, {0, 0.5f, -5}, {}).type, HitType::prop);
    EXPECT_FLOAT_EQ(shot->hp, hp - 5);
    // Props inside the radius take the full damage × the prop share, without fall-off.
    Damage::explode(s.tree, {12, 0.5f, 0}, 4.0, 95.0, &shooter);
    EXPECT_TRUE(blasted->broken());
    EXPECT_FALSE(beyond->broken());
    EXPECT_FLOAT_EQ(beyond->hp, hp);
    Destructible::reset_ids();
}

TEST(Damage, BarrelsBlastAndSetEachOtherOff) {
    CombatStage s;
    Destructible::reset_ids();
    Fighter& shooter = s.fighter({-30, 0, 0});
    Fighter& bystander = s.fighter({0, 0, 3});
    Destructible* first = Destructible::make(s.tree.root(), PropType::barrel, {0, 0, 0});
    Destructible* second = Destructible::make(s.tree.root(), PropType::barrel, {4, 0, 0});
    Destructible* far = Destructible::make(s.tree.root(), PropType::barrel, {14, 0, 0});
    s.steps(1);
    // A 30-damage shot breaks the first; its blast (210 to props) sets off the second.
    EXPECT_EQ(Damage::hit_collider(first, 0, 30, &shooter, {0, 0.6f, 0}, {}).type, HitType::prop);
    EXPECT_TRUE(first->broken());
    EXPECT_TRUE(second->broken());
    EXPECT_FALSE(far->broken());
    EXPECT_LT(bystander.hp, 100.0);
    EXPECT_EQ(bystander.last_source.get(), &shooter) << "both blasts credit the shooter";
    Destructible::reset_ids();
}

TEST(Damage, ExplosiveKillsChainThroughACrowd) {
    CombatStage s;
    s.game.rules.set_flag(RuleKey::explosive_kills, true);
    Fighter& shooter = s.fighter({-30, 0, 0}, "Ava");
    std::vector<Fighter*> crowd;
    for (int i = 0; i < 4; ++i) {
        Fighter& f = s.fighter({static_cast<float>(i) * 1.5f, 0, 0});
        f.hp = 10.0;
        crowd.push_back(&f);
    }
    int deaths = 0;
    for (Fighter* f : crowd) f->died.connect(s.fx, [&](Fighter&, Fighter*) { ++deaths; });
    s.steps(1);
    // One blast kills the first; each death blasts in turn, inside the blast before it.
    Damage::explode(s.tree, crowd[0]->global_position() + glm::vec3(0, 0.9f, 0), 1.0, 50.0, &shooter);
    EXPECT_EQ(deaths, 4);
    for (Fighter* f : crowd) EXPECT_FALSE(f->alive);
    EXPECT_TRUE(shooter.alive);
    EXPECT_EQ(shooter.kills, 4);
}

}  // namespace
}  // namespace zd::game

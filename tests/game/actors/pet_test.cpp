// Companion pets: where they settle beside their owner, the jump after a far owner, hops and
// hovering, each trait's timing, the kill celebration, display pets and the owner's handle.
#include "game/actors/pet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles3d.h"
#include "fighter_stage.h"
#include "game/core/db.h"
#include "game/world/chest.h"
#include "game/world/loot.h"
#include "game/world/match.h"

namespace zd::game {
namespace {

// Pets are run beside an owner on the headless stage, one fixed step of 1/60 s at a time, and
// their position, velocity, parts, timers and effects on others are compared with the constants in
// Pet. PetStage supplies the item records, the owner and the list of fighters, and collects banner
// texts for the trait tests. A pet made with an owner follows it and runs its trait, while one
// made with a null owner is a display pet that idles in place. Timed traits are mostly checked on
// both sides of the deadline: nothing one step early, the effect on the next step.
constexpr float PI = 3.14159265358979f;

// Height is left out, so hopping, hovering and the owner's own height do not count towards the
// distance.
float flat_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Steps that a timer of `seconds` takes to run out.
int steps_of(double seconds) {
    // Rounding matters because a product such as 1.4 * 60 may fall just under 84, and a plain cast
    // would then lose a step.
    return static_cast<int>(std::lround(seconds * 60.0));
}

// An owner on the stage's floor, with the catalogue for the pets' records; every fighter added
// through `fighter` is one the pets see.
struct PetStage : test::Stage {
    // The base Stage is built first, so the tree exists here. The Db has to be in place before a
    // record is asked for.
    Db* db = tree.root()->add<Db>();
    Fighter* owner = nullptr;
    Pet* pet = nullptr;
    // Each entry is the title and the text joined by a bar, such as "HOOT!|Enemy behind you".
    std::vector<std::string> banners;

    PetStage() {
        owner = &fighter({0, 0, 0});
        owner->display_name = "Owner";
        fx->banner.connect(fx, [this](const std::string& t, const std::string& s, const Color&) {
            banners.push_back(t + "|" + s);
        });
    }
    // Placed before it joins, so its body never shows up at the origin, in the owner's way.
    Fighter& fighter(const glm::vec3& at) {
        // The tree takes ownership when the fighter joins, and the returned reference is only
        // borrowed. The fighter also goes into game.demo_fighters, so a test that frees one takes
        // it off that list first.
        auto made = std::make_unique<Fighter>();
        made->set_position(at);
        auto* f = static_cast<Fighter*>(tree.root()->add_child(std::move(made)));
        game.demo_fighters.push_back(f);
        return *f;
    }
    // A null `who` makes a display pet. The `pet` field points to the latest one made, and the
    // tree owns it.
    Pet& make_pet(const std::string& id, Fighter* who) {
        std::unique_ptr<Pet> made = Pet::make(db->get_item(id), who);
        EXPECT_NE(made, nullptr) << id;
        pet = static_cast<Pet*>(tree.root()->add_child(std::move(made)));
        return *pet;
    }
    Pet& make_pet(const std::string& id) { return make_pet(id, owner); }
};

TEST(Pet, MakeCopiesTheRecordAndRefusesWhatIsNoPet) {
    PetStage s;
    // This pet is never added to the tree, so the unique_ptr still owns it and its parts stay
    // unbuilt.
    std::unique_ptr<Pet> pup = Pet::make(s.db->get_item("pet_pup"), s.owner);
    ASSERT_NE(pup, nullptr);
    EXPECT_EQ(pup->kind, "dog");
    EXPECT_EQ(pup->move, "walk");
    EXPECT_EQ(pup->trait_id, "fetch");
    EXPECT_EQ(pup->color, Color::from_hex("#c98a5a"));
    EXPECT_FALSE(pup->display);
    EXPECT_EQ(pup->owner(), s.owner);
    EXPECT_FALSE(pup->built());  // nothing is built before the pet joins the scene
    // Without an owner the pet is for display and carries no trait.
    std::unique_ptr<Pet> shown = Pet::make(s.db->get_item("pet_slime"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->display);
    EXPECT_EQ(shown->trait_id, "");
    // The clock may start anywhere from 0 up to, but not including, 10, so only its range can be
    // checked.
    EXPECT_GE(shown->clock(), 0.0);
    EXPECT_LT(shown->clock(), 10.0);
    // An id, a kind and a colour alone do not make a pet record. Like the weapon record and the
    // empty one below, it is refused with a null pointer and not an error.
    EXPECT_EQ(Pet::make(Record{{"id", "pet_x"}, {"kind", "slime"}, {"color", "#ffffff"}}), nullptr);
    EXPECT_EQ(Pet::make(s.db->get_item("pistol")), nullptr);
    EXPECT_EQ(Pet::make(Record::object()), nullptr);
}

TEST(Pet, EveryCataloguePetBuildsItsMovingPartsWithoutShadows) {
    // The counts and flags are the parts that move or glow; a zero or false is checked as strictly
    // as a part that must exist.
    struct Row {
        const char* id;
        std::size_t legs, wings, rotors, wheels;
        bool tail, emitter, light;
    };
    const Row rows[] = {
        {"pet_slime", 0, 0, 0, 0, false, false, false},   {"pet_bunny", 0, 0, 0, 0, false, false, false},
        {"pet_frog", 0, 0, 0, 0, false, false, false},    {"pet_ball", 0, 0, 0, 0, false, false, false},
        {"pet_pup", 4, 0, 0, 0, true, false, false},      {"pet_kitty", 4, 0, 0, 0, true, false, false},
        {"pet_penguin", 2, 0, 0, 0, false, false, false}, {"pet_bot", 0, 0, 0, 0, false, false, false},
        {"pet_drone", 0, 0, 4, 0, false, false, false},   {"pet_owl", 0, 2, 0, 0, false, false, false},
        {"pet_car", 0, 0, 0, 4, false, true, false},      {"pet_dragon", 0, 2, 0, 0, true, true, false},
        {"pet_ghost", 0, 0, 0, 0, false, false, true},    {"pet_unicorn", 4, 0, 0, 0, true, false, false},
        {"pet_phoenix", 0, 2, 0, 0, false, true, true},
    };
    PetStage s;
    for (const Row& r : rows) {
        // A null owner is enough here, since the parts are built as soon as the pet joins the
        // tree.
        Pet& p = s.make_pet(r.id, nullptr);
        ASSERT_TRUE(p.built()) << r.id;
        EXPECT_EQ(p.legs().size(), r.legs) << r.id;
        EXPECT_EQ(p.rotors().size(), r.rotors) << r.id;
        EXPECT_EQ(p.wheels().size(), r.wheels) << r.id;
        EXPECT_EQ(p.tail() != nullptr, r.tail) << r.id;
        EXPECT_EQ(p.emitter() != nullptr, r.emitter) << r.id;
        EXPECT_EQ(p.body()->find_child_of_type<OmniLight3D>() != nullptr, r.light) << r.id;
        EXPECT_EQ(p.wing_count(), r.wings) << r.id;
        int shapes = 0, translucent = 0;
        // A std::function lets the lambda call itself by name, so meshes at any depth below the
        // body are reached.
        std::function<void(const Node*)> walk = [&](const Node* n) {
            for (const auto& c : n->children()) {
                if (const auto* m = dynamic_cast<const MeshInstance3D*>(c.get())) {
                    ++shapes;
                    EXPECT_FALSE(m->cast_shadow) << r.id;
                    const auto* mat = dynamic_cast<const StandardMaterial*>(m->material.get());
                    // Other material classes give a null `mat` and count as opaque; otherwise the
                    // comparison adds 0 or 1.
                    translucent += mat && mat->transparency == Transparency::Alpha;
                }
                walk(c.get());
            }
        };
        walk(p.body());
        // Without this, a body with no meshes at all would pass the shadow check above.
        EXPECT_GT(shapes, 0) << r.id;
        // Only the slime and the ghost wear materials of their own, and translucent ones.
        const std::string id = r.id;
        // The conditional binds loosest, so this reads as (slime or ghost) ? 1 : 0.
        EXPECT_EQ(translucent, id == "pet_slime" || id == "pet_ghost" ? 1 : 0) << r.id;
    }
    // The embers glow from the start; the exhaust and the fire wait.
    EXPECT_TRUE(s.make_pet("pet_phoenix", nullptr).emitter()->emitting);
    EXPECT_FALSE(s.make_pet("pet_car", nullptr).emitter()->emitting);
    EXPECT_FALSE(s.make_pet("pet_dragon", nullptr).emitter()->emitting);
}

TEST(Pet, SettlesBehindItsOwnerOnItsSide) {
    // `side` is in metres along the owner's right, so a negative value puts the pet on the left.
    struct Row {
        const char* id;
        float yaw;
        float side;
    };
    const Row rows[] = {
        {"pet_pup", 0.0f, -1.1f},  {"pet_kitty", 0.0f, -1.1f}, {"pet_penguin", 0.0f, 1.2f},
        {"pet_bot", PI / 2, 1.2f}, {"pet_car", 0.0f, 1.2f},    {"pet_ball", -PI / 2, 1.2f},
        {"pet_kitty", PI, -1.1f},
    };
    for (const Row& r : rows) {
        // A new stage for each row keeps the pets of earlier rows out of the way.
        PetStage s;
        s.owner->face_yaw = r.yaw;
        Pet& p = s.make_pet(r.id);
        s.steps(300);
        // At yaw 0 the owner faces -z and its right is +x. The pup's goal is then 1.5 m behind and
        // 1.1 m to the left, at (-1.1, 0, 1.5) for an owner at the origin.
        const glm::vec3 f(-std::sin(r.yaw), 0, -std::cos(r.yaw)), right(std::cos(r.yaw), 0, -std::sin(r.yaw));
        const glm::vec3 goal = s.owner->global_position() - 1.5f * f + r.side * right;
        EXPECT_LT(flat_distance(p.goal(), goal), 1e-4f) << r.id;
        // The goal has to match closely, but the pet may stop anywhere within half a metre of it.
        EXPECT_LT(flat_distance(p.global_position(), goal), 0.5f) << r.id;
        EXPECT_LT(glm::length(glm::vec2(p.velocity().x, p.velocity().z)), 1.2f) << r.id;
    }
}

TEST(Pet, WithinHalfAMetreOfItsGoalAPetStandsStill) {
    PetStage s;
    Pet& p = s.make_pet("pet_pup");
    // The offset is about 0.36 m long, inside the half metre where a pet no longer walks. The goal
    // can be read before the first step.
    const glm::vec3 near = p.goal() + glm::vec3(0.3f, 0.0f, 0.2f);
    p.set_global_position(near);
    s.steps(30);
    EXPECT_EQ(p.velocity(), glm::vec3(0.0f));
    EXPECT_LT(flat_distance(p.global_position(), near), 1e-5f);
}

TEST(Pet, JumpsToAnOwnerMoreThan28MetresAway) {
    // One distance on each side of the limit: 30 m must bring the jump, 27 m must leave the pet to
    // travel on its own.
    for (const float far : {30.0f, 27.0f}) {
        PetStage s;
        Pet& p = s.make_pet("pet_slime");
        s.steps(120);
        s.owner->set_global_position({far, 0, 0});
        const glm::vec3 before = p.global_position();
        // A single step is enough for the jump, and too short for walking to explain the move.
        s.steps(1);
        if (far > Pet::TELEPORT_DIST) {
            EXPECT_LT(flat_distance(p.global_position(), p.goal()), 1e-3f);
            // It arrives one metre above the goal, with its sideways speed cleared, and drops from
            // there.
            EXPECT_NEAR(p.global_position().y, p.goal().y + 1.0f, 0.02f);
            EXPECT_EQ(p.velocity().x, 0.0f);
        } else {
            EXPECT_LT(flat_distance(p.global_position(), before), 0.5f);
        }
    }
}

TEST(Pet, HopsRiseAboutOnePointSixMetresHalfASecondApartOnlyWhenFarFromTheGoal) {
    PetStage s;
    Pet& p = s.make_pet("pet_slime");
    s.steps(1);
    // The owner walks away: the goal stays more than 1.4 m ahead of the pet for a while.
    std::vector<int> starts;
    float top = 0.0f;
    float prev_vy = 0.0f;
    for (int i = 0; i < 240; ++i) {
        // 0.08 m a step is 4.8 m/s, so the owner keeps drawing the goal away and the pet has
        // reason to hop again and again.
        s.owner->set_global_position({0, 0, -0.08f * i});
        s.steps(1);
        const float vy = p.velocity().y;
        // Exact equality is meant: the speed equals the constant only on the step a hop starts,
        // before gravity has taken anything off it.
        if (vy == Pet::HOP_SPEED) {
            starts.push_back(i);
        } else if (prev_vy > 0.0f && vy < prev_vy) {
            // While the pet rises, each step must take off one sixtieth of the gravity constant.
            EXPECT_NEAR(prev_vy - vy, Pet::HOP_GRAVITY / 60.0f, 1e-4f);
        }
        prev_vy = vy;
        top = std::max(top, p.global_position().y);
    }
    ASSERT_GE(starts.size(), 3u);
    // Thirty steps are half a second, the shortest gap allowed between two starts.
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 30);
    EXPECT_NEAR(top, 1.6f, 0.08f);
    // Settled within 1.4 m of the goal, it hops no more.
    s.steps(240);
    // The hop check below means something only if the pet has really come close, so the test stops
    // here if it has not.
    ASSERT_LT(flat_distance(p.global_position(), p.goal()), 1.4f);
    for (int i = 0; i < 120; ++i) {
        s.steps(1);
        EXPECT_NE(p.velocity().y, Pet::HOP_SPEED);
    }
}

TEST(Pet, FloatingPetsHoverAboveTheHigherOfGroundAndOwner) {
    for (const float owner_height : {0.0f, 3.0f}) {
        PetStage s;
        if (owner_height > 0.0f) {
            // A pillar under the owner only: the pet's ground stays the floor.
            auto* pillar = s.tree.root()->add<physics::StaticBody>("Pillar");
            // The box is centred at half its height so that it stands on the floor. It reaches 0.4
            // m from the owner, while the pet's place is 1.5 m behind, off the pillar.
            pillar->add_shape(physics::ShapeDesc::box({0.8f, owner_height, 0.8f},
                                                      Transform3(glm::mat3(1.0f), {0, owner_height / 2, 0})));
            s.owner->set_global_position({0, owner_height + 0.05f, 0});
        }
        Pet& p = s.make_pet("pet_owl");
        s.steps(360);
        // Taken after the owner has settled. In the second round this is about 3 m, so a pet
        // hovering over its own ground would be far too low.
        const float base = s.owner->global_position().y;
        for (int i = 0; i < 180; ++i) {
            s.steps(1);
            // The height is checked on each of 180 steps, since a hovering pet may sway a little
            // around its mean.
            EXPECT_NEAR(p.global_position().y, base + Pet::HOVER, 0.12f + 0.02f) << owner_height;
        }
    }
}

TEST(Pet, ACatsLegsSwingInDiagonalPairsWhileItWalks) {
    PetStage s;
    Pet& p = s.make_pet("pet_kitty");
    s.steps(2);
    // Eight metres is far enough to make the cat walk and well short of the distance at which it
    // would jump to its owner.
    s.owner->set_global_position({0, 0, -8});
    bool swung = false;
    for (int i = 0; i < 30; ++i) {
        s.steps(1);
        const auto& l = p.legs();
        const float fl = l[0]->rotation().x;
        // Legs 0 and 3 swing together, and legs 1 and 2 swing by the opposite angle.
        EXPECT_NEAR(l[3]->rotation().x, fl, 1e-5f);
        EXPECT_NEAR(l[1]->rotation().x, -fl, 1e-5f);
        EXPECT_NEAR(l[2]->rotation().x, -fl, 1e-5f);
        // Legs at rest have zero angles and would pass the checks above, so at least one real
        // swing is asked for.
        swung = swung || std::abs(fl) > 0.3f;
    }
    EXPECT_TRUE(swung);
}

TEST(Pet, AKillMakesItHopForJoy) {
    PetStage s;
    Pet& p = s.make_pet("pet_bunny");
    s.steps(60);
    s.listen();
    // The pet notices the kill by the owner's count going up, so setting the number is enough.
    s.owner->kills = 1;
    s.steps(1);
    EXPECT_TRUE(s.heard("emote"));
    // The step that starts the celebration already takes 1/60 s off it.
    EXPECT_NEAR(p.celebration(), Pet::CELEBRATION - 1.0 / 60.0, 1e-9);
    float high = 0.0f;
    for (int i = 0; i < 60; ++i) {
        s.steps(1);
        high = std::max(high, p.model_root()->position().y);
    }
    EXPECT_GT(high, 0.2f);
    s.steps(steps_of(0.5));
    // The timer stops at exactly zero instead of running below it. The model gets another half
    // second to come down.
    EXPECT_EQ(p.celebration(), 0.0);
    s.steps(30);
    EXPECT_LT(p.model_root()->position().y, 0.01f);
}

TEST(Pet, SonarRevealsEnemiesWithin60MetresEvery40SecondsOfLivingTime) {
    PetStage s;
    s.owner->is_player = true;
    // These stand about 22, 28 and 49 m from the origin, inside the 60 m range; the fourth
    // fighter, at 70 m, is outside it.
    for (float x : {10.0f, -20.0f, 45.0f}) s.fighter({x, 0, 20});
    Fighter& far = s.fighter({70, 0, 0});
    Pet& p = s.make_pet("pet_bot");
    s.listen();
    // One step short of the interval, so neither the banner nor the sound may have come yet.
    s.steps(steps_of(Pet::SONAR_EVERY) - 1);
    EXPECT_TRUE(s.banners.empty());
    EXPECT_FALSE(s.heard("scan"));
    s.steps(1);
    ASSERT_EQ(s.banners.size(), 1u);
    EXPECT_EQ(s.banners[0], "BUDDY BOT|3 enemies nearby");
    EXPECT_TRUE(s.heard("scan"));
    const double now = s.tree.sim_time();
    for (Fighter* f : s.game.demo_fighters) {
        // The owner is in the fighter list as well, and its sonar must leave it unrevealed.
        if (f == s.owner || f == &far)
            EXPECT_EQ(f->revealed_until, 0.0);
        else
            EXPECT_NEAR(f->revealed_until, now + Pet::REVEAL_TIME, 0.02);
    }
    // While the owner is down the timer rests.
    s.owner->alive = false;
    // Ten seconds pass, yet the timer stays near the zero it was set to by the scan. Once the
    // owner is up again, a full interval is still needed.
    s.steps(600);
    EXPECT_LT(p.trait_timer(), 0.05);
    s.owner->alive = true;
    s.steps(steps_of(Pet::SONAR_EVERY));
    EXPECT_EQ(s.banners.size(), 2u);
}

TEST(Pet, SonarWithNobodyNearOnlySoundsAndTeamMatesAreNoEnemies) {
    PetStage s;
    s.owner->is_player = true;
    s.owner->ctf_team = 0;
    // The mate is well within range, so only the shared team number keeps it from being counted or
    // revealed.
    Fighter& mate = s.fighter({8, 0, 0});
    mate.ctf_team = 0;
    s.make_pet("pet_bot");
    s.listen();
    s.steps(steps_of(Pet::SONAR_EVERY));
    EXPECT_TRUE(s.heard("scan"));
    EXPECT_TRUE(s.banners.empty());
    EXPECT_EQ(mate.revealed_until, 0.0);
}

TEST(Pet, TheOwlWarnsOfAnEnemyBehindAtMostEveryFourSeconds) {
    PetStage s;
    s.owner->is_player = true;
    Fighter& enemy = s.fighter({0, 0, -6});  // in front: the owner faces -z
    Pet& p = s.make_pet("pet_owl");
    s.steps(steps_of(6.0));
    EXPECT_TRUE(s.banners.empty());
    // A look that finds no enemy behind does not reset the timer, which is why the warning comes
    // on the first step after the enemy moves.
    EXPECT_GT(p.trait_timer(), 5.9);  // it keeps looking
    enemy.set_global_position({1, 0, 6});
    s.steps(1);
    ASSERT_EQ(s.banners.size(), 1u);
    EXPECT_EQ(s.banners[0], "HOOT!|Enemy behind you");
    // Now the timer was reset by the warning, so the enemy still standing there brings no second
    // one until the whole interval has passed.
    s.steps(steps_of(Pet::REAR_GUARD_EVERY) - 1);
    EXPECT_EQ(s.banners.size(), 1u);
    s.steps(1);
    EXPECT_EQ(s.banners.size(), 2u);
    // Only the local player's owl warns.
    s.owner->is_player = false;
    // Eight seconds is longer than the interval, so a warning would have been due by now.
    s.steps(steps_of(8.0));
    EXPECT_EQ(s.banners.size(), 2u);
}

TEST(Pet, TheDragonBreathesFireOnTheNearestEnemyWithin12MetresEvery1Point4Seconds) {
    PetStage s;
    Pet& p = s.make_pet("pet_dragon");
    s.steps(120);
    // The targets are placed around the pet, not the owner; taking off at.y puts them on the floor
    // below it. They stand 8, 6 and 13 m away across the floor, the last beyond the 12 m range.
    const glm::vec3 at = p.global_position();
    Fighter& near = s.fighter(at + glm::vec3(0, -at.y, 8));
    Fighter& nearer = s.fighter(at + glm::vec3(6, -at.y, 0));
    Fighter& beyond = s.fighter(at + glm::vec3(-13, -at.y, 0));
    s.steps(1);  // the timer has run past 1.4 s: the first breath comes at once
    EXPECT_EQ(nearer.hp, 100.0 - Pet::FIRE_DAMAGE);
    // The harm done by the pet is credited to its owner.
    EXPECT_EQ(s.owner->damage_dealt, Pet::FIRE_DAMAGE);
    EXPECT_TRUE(p.emitter()->emitting);
    s.steps(steps_of(0.3) + 1);
    EXPECT_FALSE(p.emitter()->emitting);
    // With 1.4 s between breaths, 19 steps have passed since the first one and this adds 84 - 18 -
    // 3 = 63. That makes 82, and the two steps below reach 84, when the second breath is due.
    s.steps(steps_of(Pet::FIRE_EVERY) - steps_of(0.3) - 3);
    EXPECT_EQ(nearer.hp, 100.0 - Pet::FIRE_DAMAGE);
    s.steps(2);
    EXPECT_EQ(nearer.hp, 100.0 - 2 * Pet::FIRE_DAMAGE);
    EXPECT_EQ(near.hp, 100.0);
    EXPECT_EQ(beyond.hp, 100.0);
}

TEST(Pet, TheFetchingPupPullsAmmoAndWoodWithinReachOfItsOwner) {
    PetStage s;
    Match* match = s.tree.root()->add<Match>();
    // The loot is hung on the match by hand here, since no island is built to do it.
    match->loot = match->add<Loot>();
    Loot& loot = *match->loot;
    LootItem* ammo = loot.spawn(LootRolls::ammo_data("light"), {5, 0, 0});
    LootItem* wood = loot.spawn({LootType::wood, "", 0, "", 30}, {0, 0, 6});
    // 6.6 m lies just out of reach while the wood at 6 m is inside it. The pistol at 3 m is close
    // enough, but it is neither ammo nor wood and must not move.
    LootItem* far = loot.spawn(LootRolls::ammo_data("shells"), {0, 0, -6.6f});
    LootItem* gun = loot.spawn(LootRolls::weapon_data("pistol", 0), {3, 0, 0});
    s.make_pet("pet_pup");
    s.steps(1);
    // Items are drawn to a point 0.3 m above the owner's position.
    const glm::vec3 to = s.owner->global_position() + glm::vec3(0, 0.3f, 0);
    const float moved = glm::length(glm::vec3(5, 0, 0) - ammo->global_position());
    EXPECT_NEAR(moved, Pet::FETCH_SPEED / 60.0f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec3(0, 0, 6) - wood->global_position()), Pet::FETCH_SPEED / 60.0f, 1e-3f);
    EXPECT_EQ(far->global_position(), glm::vec3(0, 0, -6.6f));
    EXPECT_EQ(gun->global_position(), glm::vec3(3, 0, 0));
    s.steps(60);
    // A second is more than enough for the ammo to arrive, and it must rest on the point instead
    // of overshooting it.
    EXPECT_LT(glm::length(to - ammo->global_position()), 1e-3f);
}

TEST(Pet, TheLootDroneMarksTheUnopenedChestNearestItsOwner) {
    PetStage s;
    Loot* loot = s.tree.root()->add<Loot>();
    const auto chest_at = [&](const glm::vec3& at) {
        auto* c = s.tree.root()->add<Chest>();
        c->setup(*loot, at, 0.0f);
        return c;
    };
    Chest* open = chest_at({4, 0, 0});
    // The nearest chest is opened first, so a choice by distance alone would mark the wrong one.
    open->use(*s.owner);
    Chest* near = chest_at({10, 0, 0});
    Chest* far = chest_at({40, 0, 0});
    Pet& p = s.make_pet("pet_drone");
    ASSERT_EQ(p.trait_id, "chest_finder");
    s.steps(1);
    EXPECT_EQ(p.marked_chest(), near) << "at once, and never an opened one";
    // It looks again once a second of its owner's life.
    s.owner->set_global_position({38, 0, 0});
    // From x = 38 the far chest is 2 m away and the near one 28 m. The mark must still hold until
    // the next look is due.
    s.steps(steps_of(Pet::CHEST_FINDER_EVERY) - 1);
    EXPECT_EQ(p.marked_chest(), near);
    s.steps(1);
    EXPECT_EQ(p.marked_chest(), far);
    // The marked chest opened: the next nearest at the next step.
    far->use(*s.owner);
    // One step is enough because a mark whose chest has been opened is not kept until the next
    // regular look.
    s.steps(1);
    EXPECT_EQ(p.marked_chest(), near);
    // Gone from the island: no chest is left to mark.
    near->queue_free();
    // The chest leaves the tree only at the end of the first step's frame, so the pet finds it
    // gone on the second.
    s.steps(2);
    EXPECT_EQ(p.marked_chest(), nullptr);
    // While the owner is down the mark rests.
    Chest* late = chest_at({0, 0, 8});
    s.owner->alive = false;
    s.steps(steps_of(3.0));
    EXPECT_EQ(p.marked_chest(), nullptr);
    s.owner->alive = true;
    // With the owner up again, one interval at most brings the new mark.
    s.steps(steps_of(Pet::CHEST_FINDER_EVERY));
    EXPECT_EQ(p.marked_chest(), late);
    // Other pets mark nothing.
    Pet& other = s.make_pet("pet_bot");
    s.steps(steps_of(2.0));
    EXPECT_EQ(other.marked_chest(), nullptr);
}

TEST(Pet, ThePhoenixArmsOneRevivalThatIsSpentOnce) {
    PetStage s;
    s.make_pet("pet_phoenix");
    EXPECT_TRUE(s.owner->pet_revive_ready);
    EXPECT_EQ(s.owner->pet_trait, "second_chance");
    // The owner has 100 health, so 500 damage would surely kill it; the armed revival leaves it
    // alive with 40.
    s.owner->take_damage(500.0, nullptr, s.owner->global_position());
    EXPECT_TRUE(s.owner->alive);
    EXPECT_EQ(s.owner->hp, 40.0);
    EXPECT_FALSE(s.owner->pet_revive_ready);
    // Ten seconds with the phoenix still beside its owner must not arm the revival again.
    s.steps(600);
    EXPECT_FALSE(s.owner->pet_revive_ready);
    // The trait and the revival flag are kept on the owner, so the cat gets a stage with a new
    // owner.
    PetStage k;
    k.make_pet("pet_kitty");
    EXPECT_EQ(k.owner->pet_trait, "lucky");
    EXPECT_FALSE(k.owner->pet_revive_ready);
}

TEST(Pet, APetWhoseOwnerIsGoneFreesItself) {
    PetStage s;
    // The weak handle becomes empty when the pet is deleted, so it can be asked afterwards where a
    // plain pointer could not.
    Weak<Pet> pet = &s.make_pet("pet_pup");
    s.steps(30);
    // The owner leaves the list before it is freed, so that later steps find no dead fighter
    // there.
    std::erase(s.game.demo_fighters, s.owner);
    s.owner->queue_free();
    s.steps(1);  // the owner goes at the end of this frame
    s.steps(1);  // the pet sees it gone and follows it
    EXPECT_FALSE(pet);
}

TEST(Pet, DisplayPetsIdleInPlace) {
    PetStage s;
    Pet& slime = s.make_pet("pet_slime", nullptr);
    Pet& pup = s.make_pet("pet_pup", nullptr);
    Pet& car = s.make_pet("pet_car", nullptr);
    Pet& ball = s.make_pet("pet_ball", nullptr);
    const glm::vec3 spot(2, 0, 1);
    slime.set_position(spot);
    float high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        s.steps(1);
        const double t = slime.clock();
        // The phase runs from 0 to 1 at 1.4 hops a second. At t = 0.25 it is 0.35, which gives a
        // height of 0.25 * sin(0.35 * PI), about 0.22 m.
        const double ph = 1.4 * t - std::floor(1.4 * t);
        EXPECT_NEAR(slime.body()->position().y, 0.25 * std::abs(std::sin(PI * ph)), 1e-4);
        high = std::max(high, slime.body()->position().y);
        // Only the body inside the pet bobs; the node itself must stay where it was put.
        EXPECT_EQ(slime.position(), spot);
        for (const Node3D* leg : pup.legs()) EXPECT_EQ(leg->rotation().x, 0.0f);
        for (const Node3D* w : car.wheels()) EXPECT_EQ(w->rotation().x, 0.0f);
        EXPECT_EQ(ball.body()->rotation().x, 0.0f);
        EXPECT_FALSE(car.emitter()->emitting);
    }
    // Two seconds cover more than two hops, so some step must come close to the 0.25 m peak.
    EXPECT_GT(high, 0.24f);
    // Having no owner from the start is not the same as losing one, so a display pet must not free
    // itself.
    EXPECT_FALSE(slime.is_queued_for_deletion());
}

}  // namespace
}  // namespace zd::game

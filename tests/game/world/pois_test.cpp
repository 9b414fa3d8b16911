#include "game/world/pois.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/scene_tree.h"
#include "game/world/destructible.h"
#include "game/world/world_data.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

struct PropRow {
    int id;
    PropType type;
    glm::vec3 pos;
    float yaw;
    bool operator==(const PropRow&) const = default;
};

// The places built once on the shared island, in a tree of their own.
struct Built {
    SceneTree tree;
    Pois* pois = nullptr;
    std::vector<PropRow> props;

    Built() {
        Destructible::reset_ids();
        pois = tree.root()->add<Pois>();
        pois->build(testing::terrain());
        int frames = 0;
        while (!pois->is_built() && frames < 100) {
            tree.step();
            ++frames;
        }
        for (const auto& c : pois->children())
            if (auto* d = dynamic_cast<Destructible*>(c.get()))
                props.push_back({d->net_id, d->type, d->position(), d->rotation().y});
    }
};

Built& built() {
    static Built* b = new Built();
    return *b;
}

TEST(Pois, SpawnCountsOfTheWholeIsland) {
    const Pois& p = *built().pois;
    ASSERT_TRUE(p.is_built());
    EXPECT_EQ(p.poi_list.size(), 10u);
    EXPECT_EQ(p.spawns.chest.size(), 65u);
    EXPECT_EQ(p.spawns.loot.size(), 131u);
    EXPECT_EQ(p.spawns.shrine.size(), 2u);
    EXPECT_EQ(p.spawns.vending.size(), 1u);
    EXPECT_EQ(p.spawns.terminal.size(), 1u);
    EXPECT_EQ(p.spawns.spring.size(), 1u);
    EXPECT_EQ(p.spawns.board.size(), 1u);
    EXPECT_EQ(p.spawns.pad.size(), 7u);
    EXPECT_EQ(p.houses.size(), 43u);
    // The usable objects the match registers: chests, shrines, vending, terminal, board.
    const std::size_t usable = p.spawns.chest.size() + p.spawns.shrine.size() + p.spawns.vending.size() +
                               p.spawns.terminal.size() + p.spawns.board.size();
    EXPECT_EQ(usable, 70u);
}

TEST(Pois, BreakablePropsTakeIds0To197InBuildOrder) {
    const auto& props = built().props;
    ASSERT_EQ(props.size(), 198u);
    for (std::size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i].id, static_cast<int>(i));
    // The camps' four props each, after the places' 150.
    int crates = 0, barrels = 0, pallets = 0;
    for (const auto& r : props) {
        crates += r.type == PropType::crate;
        barrels += r.type == PropType::barrel;
        pallets += r.type == PropType::pallet;
    }
    EXPECT_GT(crates, barrels);
    EXPECT_GT(pallets, 5);
    EXPECT_LT(pallets, 40);
    const glm::vec3 bog = built().pois->poi_list[4].pos;
    for (const auto& r : props) EXPECT_GT(std::hypot(r.pos.x - bog.x, r.pos.z - bog.z), 10.0f) << r.id;
}

TEST(Pois, APlaceHasItsOwnSpawnsInPlaceOrder) {
    const Pois& p = *built().pois;
    const char* ids[] = {"willow", "keep", "lodge", "dune", "bog", "forge", "labs", "docks", "mine", "tower"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.poi_list[i].id, ids[i]);
        const glm::vec2 xz = WorldData::POIS[i].pos;
        EXPECT_EQ(p.poi_list[i].pos.x, xz.x);
        EXPECT_FLOAT_EQ(p.poi_list[i].pos.y, testing::terrain().height_at(xz.x, xz.y));
        ASSERT_NE(p.center_of(ids[i]), nullptr);
    }
    EXPECT_EQ(p.center_of("nowhere"), nullptr);
    // Willow Bend's thirteen chests come first, its board six metres east of the fountain.
    const glm::vec3 c = p.poi_list[0].pos;
    EXPECT_EQ(p.spawns.board[0], c + glm::vec3(6, 0, 0));
    for (int i = 0; i < 13; ++i) EXPECT_LT(glm::length(p.spawns.chest[i] - c), 60.0f) << i;
    EXPECT_GT(glm::length(p.spawns.chest[13] - c), 200.0f);
    // Old Keep's shrine on its plinth; Bog Hollow's spring in its pool.
    EXPECT_EQ(p.spawns.shrine[0], p.poi_list[1].pos + glm::vec3(0, 0.8f, 14));
    EXPECT_EQ(p.spawns.spring[0], p.poi_list[4].pos + glm::vec3(0, 0.4f, 0));
}

TEST(Pois, WillowHousesStandOnTwoRingsFacingTheFountain) {
    const Pois& p = *built().pois;
    const glm::vec3 c = p.poi_list[0].pos;
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 h = p.houses[i];
        const float r = i < 6 ? 22.0f : 46.0f;
        const float a = 6.28318531f * (i % 6) / 6.0f + (i < 6 ? 0.0f : 0.3f);
        EXPECT_NEAR(h.x - c.x, std::cos(a) * r, 1e-3f) << i;
        EXPECT_NEAR(h.z - c.z, std::sin(a) * r, 1e-3f) << i;
        EXPECT_EQ(h.y, c.y);
        // The front (-z of the house) faces the centre.
        const float yaw = face_center(h, c);
        const glm::vec3 front = turned(yaw, {0, 0, -1});
        EXPECT_GT(glm::dot(front, glm::normalize(c - h)), 0.999f) << i;
    }
}

TEST(Pois, LaunchPadsThrowUpByTheirAim) {
    const Pois& p = *built().pois;
    // Frostpeak Lodge's pad, aim height 13.2: sqrt(48 × 15.7).
    const PadSpawn& lodge = p.spawns.pad[0];
    EXPECT_NEAR(lodge.vel.y, 27.45f, 0.01f);
    EXPECT_EQ(lodge.vel.x, 6.0f);
    EXPECT_EQ(lodge.vel.z, -4.0f);
    EXPECT_EQ(lodge.pos, p.poi_list[2].pos + glm::vec3(22, 0, -20));
    EXPECT_EQ(lodge.color.to_hex(), Color::from_hex("#4affe8").to_hex());
    EXPECT_EQ(p.spawns.pad[1].color.to_hex(), Color::from_hex("#ff8a3d").to_hex());  // Ember Forge
    for (const auto& pad : p.spawns.pad) EXPECT_GT(pad.vel.y, 20.0f);
}

TEST(Pois, TwoBuildsAreAlike) {
    Built other;
    const Pois& a = *built().pois;
    const Pois& b = *other.pois;
    EXPECT_EQ(a.spawns.chest, b.spawns.chest);
    EXPECT_EQ(a.spawns.loot, b.spawns.loot);
    EXPECT_EQ(a.houses, b.houses);
    ASSERT_EQ(a.spawns.pad.size(), b.spawns.pad.size());
    for (std::size_t i = 0; i < a.spawns.pad.size(); ++i) EXPECT_EQ(a.spawns.pad[i].vel, b.spawns.pad[i].vel);
    EXPECT_EQ(built().props, other.props);
}

TEST(Pois, EachPlaceIsOneStructureBodyAndTheCampsOneMore) {
    int structures = 0;
    for (const auto& c : built().pois->children())
        if (c->is_in_group("structure")) ++structures;
    EXPECT_EQ(structures, 11);
}

TEST(Pois, TheCastleSouthWallLeavesAGate) {
    // Two full pieces of 24.5 m and a lintel over the 7 m gate.
    SceneTree tree;
    auto* pois = tree.root()->add<Pois>();
    pois->build(testing::terrain());
    for (int i = 0; i < 2; ++i) tree.step();  // Willow Bend, then Old Keep
    const Node* keep = nullptr;
    int seen = 0;
    for (const auto& c : pois->children())
        if (c->is_in_group("structure") && ++seen == 2) keep = c.get();
    ASSERT_NE(keep, nullptr);
    const auto* body = static_cast<const physics::StaticBody*>(keep);
    const glm::vec3 c = pois->poi_list[1].pos;
    int full = 0, lintel = 0;
    for (std::size_t i = 0; i < body->shape_count(); ++i) {
        const physics::ShapeDesc* s = body->shape(static_cast<int>(i));
        if (std::abs(s->xf.origin.z - (c.z + 28)) > 0.01f || s->size.z != 2.4f) continue;
        if (std::abs(s->size.x - 24.5f) < 1e-3f && s->size.y == 8.0f) ++full;
        if (std::abs(s->size.x - 7.0f) < 1e-3f && std::abs(s->size.y - 2.0f) < 1e-3f) ++lintel;
    }
    EXPECT_EQ(full, 2);
    EXPECT_EQ(lintel, 1);
}

}  // namespace
}  // namespace zd::game

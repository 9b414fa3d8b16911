#include <gtest/gtest.h>

#include <set>

#include "engine/render/multi_mesh_instance.h"
#include "game/net/net.h"
#include "game/world/tree_body.h"
#include "island_fixture.h"

namespace zd::game {
namespace {

using testing::island;

TEST(Props, KindsByBiomeRollFlatnessAndHeight) {
    struct Case {
        int biome;
        double roll;
        bool flat;
        float h;
        std::optional<PropKind> kind;
    } cases[] = {
        {WorldData::PLAINS, 0.05, true, 5, PropKind::round},
        {WorldData::PLAINS, 0.05, false, 5, PropKind::bush},  // steep: the roll passes on
        {WorldData::PLAINS, 0.12, true, 5, PropKind::rock},
        {WorldData::PLAINS, 0.5, true, 5, std::nullopt},
        {WorldData::FOREST, 0.2, true, 5, PropKind::pine},
        {WorldData::FOREST, 0.2, false, 5, PropKind::bush},
        {WorldData::FOREST, 0.3, true, 5, PropKind::round},
        {WorldData::FOREST, 0.44, true, 5, PropKind::rock},
        {WorldData::DESERT, 0.04, true, 5, PropKind::cactus},
        {WorldData::DESERT, 0.06, true, 5, PropKind::drybush},
        {WorldData::DESERT, 0.115, true, 5, PropKind::dead},
        {WorldData::DESERT, 0.115, false, 5, std::nullopt},
        {WorldData::SNOW, 0.1, true, 20, PropKind::pine_snow},
        {WorldData::SNOW, 0.1, true, 40, PropKind::rock},  // above 38 m
        {WorldData::SWAMP, 0.1, true, 2, PropKind::dead},
        {WorldData::SWAMP, 0.25, true, 2, PropKind::bush},
        {WorldData::VOLCANIC, 0.02, true, 9, PropKind::dead},
        {WorldData::VOLCANIC, 0.1, false, 9, PropKind::rock},
        {7, 0.0, true, 5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Props::kind_for(c.biome, c.roll, c.flat, c.h), c.kind) << c.biome << " " << c.roll;
}

TEST(Props, ScatterFillsTheIsland) {
    const Props& p = *island().props;
    EXPECT_EQ(p.GRID, 11.0);
    std::size_t total = 0;
    std::set<std::string> keys;
    int kinds_seen[PROP_KIND_COUNT] = {};
    for (const auto& b : p.blocks()) {
        EXPECT_GE(b.bx, 0);
        EXPECT_LE(b.bx, 7);
        EXPECT_GE(b.bz, 0);
        EXPECT_LE(b.bz, 7);
        EXPECT_EQ(b.key, std::to_string(b.bx) + "," + std::to_string(b.bz));
        EXPECT_TRUE(keys.insert(b.key).second);
        EXPECT_LE(b.kinds.size(), 8u);
        for (const auto& k : b.kinds) {
            total += k.transforms.size();
            kinds_seen[static_cast<int>(k.kind)] += static_cast<int>(k.transforms.size());
            ASSERT_EQ(k.colors.size(), k.transforms.size());
            ASSERT_EQ(k.scales.size(), k.transforms.size());
            for (std::size_t i = 0; i < k.transforms.size(); ++i) {
                const glm::vec3 o = k.transforms[i].origin;
                EXPECT_LE(glm::length(glm::vec2(o.x, o.z)), 750.0f);
                const float s = k.scales[i];
                EXPECT_GE(s, k.kind == PropKind::rock ? 0.5f : 0.8f);
                EXPECT_LE(s, k.kind == PropKind::rock ? 2.6f : 1.45f);
            }
        }
    }
    // Nothing grows inside a zone, near the volcano, on low ground or by the water.
    const Terrain& t = testing::terrain();
    for (const auto& b : p.blocks())
        for (const auto& k : b.kinds)
            for (const auto& xf : k.transforms) {
                const glm::vec2 at(xf.origin.x, xf.origin.z);
                EXPECT_GE(glm::length(at - glm::vec2(-30, 70)), 102.0f);
                EXPECT_GE(glm::length(at - glm::vec2(250, 130)), 50.5f);
                for (const auto& c : WorldData::CAMPS) EXPECT_GE(glm::length(at - c), 14.0f);
                EXPECT_GT(glm::length(at - Terrain::VOLCANO), 60.0f);
                const float h = xf.origin.y + 0.15f;
                EXPECT_NEAR(h, t.height_at(at.x, at.y), 1e-4f);
                EXPECT_GE(h, 0.9f);
                EXPECT_GE(h, t.water_level_at(at.x, at.y) + 0.7f);
            }
    EXPECT_GT(total, 2000u);
    for (int k = 0; k < PROP_KIND_COUNT; ++k) EXPECT_GT(kinds_seen[k], 0) << prop_kind_name(PropKind(k));
    EXPECT_EQ(TreeBody::registry_size(), p.blocks().size());
}

TEST(Props, InstancedMeshesAndColliders) {
    const Props& p = *island().props;
    int meshes = 0, bodies = 0;
    std::size_t instances = 0, colliders = 0;
    for (const auto& c : p.children()) {
        if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(c.get())) {
            ++meshes;
            instances += mm->instance_count();
            const bool small = mm->name() == "Props_bush" || mm->name() == "Props_drybush";
            EXPECT_EQ(mm->visibility_range.end, small ? 180.0f : 380.0f);
            EXPECT_EQ(mm->visibility_range.margin, 30.0f);
            const bool tree = mm->name() == "Props_pine" || mm->name() == "Props_round" ||
                              mm->name() == "Props_pine_snow" || mm->name() == "Props_dead";
            EXPECT_EQ(mm->cast_shadow, tree);
        }
        if (auto* tb = dynamic_cast<TreeBody*>(c.get())) {
            EXPECT_EQ(tb->net_index, bodies);
            EXPECT_EQ(TreeBody::find(bodies), tb);
            EXPECT_TRUE(tb->is_in_group("tree_body"));
            EXPECT_EQ(tb->shape_count(), tb->entries.size());
            colliders += tb->entries.size();
            for (std::size_t i = 0; i < tb->entries.size(); ++i) {
                const PropEntry& e = tb->entries[i];
                EXPECT_TRUE(e.kind != "bush" && e.kind != "drybush");
                // hp, wood, radius, height and centre above the base, all at scale 1.
                struct Row {
                    const char* kind;
                    float hp, wood, radius, height, center;
                } rows[] = {{"pine", 90, 25, 0.5f, 6.0f, 3.0f},  {"pine_snow", 90, 25, 0.5f, 6.0f, 3.0f},
                            {"round", 80, 22, 0.5f, 5.0f, 2.5f}, {"dead", 60, 15, 0.45f, 4.5f, 2.2f},
                            {"cactus", 40, 8, 0.5f, 3.6f, 1.8f}, {"rock", -1, 0, 1.0f, 1.6f, 0.6f}};
                const auto* shape = tb->shape(static_cast<int>(i));
                ASSERT_NE(shape, nullptr);
                for (const Row& r : rows) {
                    if (e.kind != r.kind) continue;
                    const float sc = shape->radius / r.radius;
                    if (e.kind == "rock") {
                        EXPECT_GT(sc, 1.3f);  // small rocks have no collider
                        EXPECT_EQ(e.hp, -1.0f);
                    } else {
                        EXPECT_GE(sc, 0.8f - 1e-4f);
                        EXPECT_LE(sc, 1.45f + 1e-4f);
                        EXPECT_NEAR(e.hp, r.hp * sc, 1e-3f);
                        EXPECT_EQ(e.wood, static_cast<int>(r.wood * sc + 1e-4f)) << e.kind << " " << sc;
                    }
                    EXPECT_NEAR(shape->height, r.height * sc, 1e-4f);
                    EXPECT_NEAR(shape->xf.origin.y - e.pos.y, r.center * sc, 1e-4f);
                }
            }
            ++bodies;
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(bodies), p.blocks().size());
    EXPECT_GE(meshes, bodies);
    EXPECT_GT(instances, colliders);
    EXPECT_GT(colliders, 500u);
}

TEST(Props, MeshesAreMergedAndColoured) {
    for (int k = 0; k < PROP_KIND_COUNT; ++k) {
        MeshRef m = Props::mesh_of(static_cast<PropKind>(k));
        ASSERT_NE(m, nullptr);
        EXPECT_GT(m->index_count(), 0u);
        EXPECT_EQ(m->data().colors.size(), m->vertex_count());
        EXPECT_GE(m->aabb().min.y, -0.5f);
    }
    EXPECT_NEAR(Props::mesh_of(PropKind::pine)->aabb().max.y, 7.0f, 0.2f);
}

}  // namespace
}  // namespace zd::game

namespace zd::game {
namespace {

// The scan waits a frame after every 8th column and the body making after every 200th
// instance, so a populate a frame at a time takes columns / 8 + instances / 200 + 1 frames.
TEST(Props, ScanGridAndFramePacing) {
    const Terrain& t = testing::terrain();
    struct Case {
        double grid;
        int columns;
    } cases[] = {{11.0, 137}, {15.0, 100}};
    for (const auto& c : cases) {
        SceneTree tree;
        auto* p = tree.root()->add<Props>();
        PropsQuality q;
        q.grid = c.grid;
        p->populate(t, 4242, q);
        int frames = 0;
        while (!p->is_populated() && frames < 1000) {
            tree.step();
            ++frames;
        }
        std::size_t instances = 0, entries = 0;
        for (const auto& b : p->blocks())
            for (const auto& k : b.kinds) instances += k.transforms.size();
        for (const auto& ch : p->children())
            if (auto* tb = dynamic_cast<TreeBody*>(ch.get())) entries += tb->entries.size();
        EXPECT_EQ(frames, c.columns / 8 + static_cast<int>(instances / 200) + 1) << c.grid;
        EXPECT_GT(instances, 1000u) << c.grid;
        EXPECT_GT(entries, 0u) << c.grid;
    }
    // Online every peer scatters on the 11 m grid, whatever its preset: the same props.
    {
        Net net;
        net.role = "client";
        SceneTree tree;
        auto* p = tree.root()->add<Props>();
        PropsQuality q;
        q.grid = 15.0;
        p->populate_now(t, 4242, q);
        EXPECT_EQ(p->GRID, 11.0);
        EXPECT_EQ(testing::island_hash(t, *p), testing::island_hash(t, *island().props));
    }
    // These bodies are gone with their tree: the shared island's bodies go back on record.
    TreeBody::clear_registry();
    for (const auto& ch : island().props->children())
        if (auto* tb = dynamic_cast<TreeBody*>(ch.get())) TreeBody::register_body(tb, tb->net_index);
}

}  // namespace
}  // namespace zd::game

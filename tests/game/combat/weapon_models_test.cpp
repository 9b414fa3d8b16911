// The shared material cache and model trees.
#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "game/combat/weapon_models.h"

namespace zd::game {
namespace {

// Comparing the returned handles checks identity: equal inputs must give the same material object,
// not merely an equal one.
TEST(MatCache, SameValuesSameObject) {
    const Color c = Color::from_hex("#336699");
    auto a = WeaponModels::mat(c, 0.3f, 0.5f, 0.0f);
    // The call with only a colour must match the explicit 0.3, 0.5 and 0.0, so those are the
    // defaults.
    EXPECT_EQ(a, WeaponModels::mat(c));
    // below 8-bit precision: the first one's material
    EXPECT_EQ(a, WeaponModels::mat(Color(c.r + 0.0005f, c.g, c.b, 1)));
    // alpha counts, both stay opaque
    auto b = WeaponModels::mat(c.with_alpha(0.5f));
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transparency, Transparency::Opaque);
    EXPECT_FALSE(a->emission_enabled);
    // A negative emission counts as none, just like zero.
    EXPECT_FALSE(WeaponModels::mat(c, 0.3f, 0.5f, -1.0f)->emission_enabled);
    auto e = WeaponModels::mat(c, 0.3f, 0.5f, 2.0f);
    EXPECT_TRUE(e->emission_enabled);
    EXPECT_FLOAT_EQ(e->emission_energy, 2.0f);
    // The key holds the colour in 8-bit hex with alpha, then the three numbers. That is why the
    // shift of 0.0005 above found the same material: it is about 0.13 of one 8-bit step.
    EXPECT_EQ(WeaponModels::mat_key(c, 0.3f, 0.5f, 0.0f), "336699ff_0.3_0.5_0");
}

TEST(WeaponModelTree, RootNameAnchorsAndShadows) {
    // The empty and the unknown key build the fallback model, which still has a muzzle and carries
    // the requested key in its name.
    for (const char* key : {"pistol", "pickaxe", "pickaxe_pickaxe", "", "nonsense"}) {
        auto root = WeaponModels::build(key, Color::from_hex("#ff0000"), 2);
        EXPECT_EQ(root->name(), std::string("Model_") + key);
        // Passing false looks at direct children only. Overwatch, below, finds no muzzle this way
        // because its own hangs under Arm and Rifle.
        auto* muzzle = dynamic_cast<Node3D*>(root->find_child("Muzzle", false));
        ASSERT_TRUE(muzzle) << key;
        for (const auto& c : root->children()) {
            auto* m = dynamic_cast<MeshInstance3D*>(c.get());
            if (m) {
                EXPECT_FALSE(m->cast_shadow);
            }
        }
    }
    auto fb = WeaponModels::build("", Color(), 0);
    EXPECT_EQ(dynamic_cast<Node3D*>(fb->find_child("Muzzle", false))->position(), glm::vec3(0, 0.03f, -0.25f));
    auto ow = WeaponModels::build("overwatch", Color(), 0);
    EXPECT_FALSE(ow->find_child("Muzzle", false));
    EXPECT_TRUE(ow->find_child("Arm", false)->find_child("Rifle", false)->find_child("Muzzle", false));
    EXPECT_FALSE(WeaponModels::build("medkit", Color(), 0)->find_child("Muzzle"));
}

TEST(WeaponModelTree, RaritiesShareAllButTheTrim) {
    const Color accent = Color::from_hex("#6ddc6d");
    auto a = WeaponModels::build("smg", accent, 0), b = WeaponModels::build("smg", accent, 3);
    int shared = 0, differ = 0;
    for (std::size_t i = 0; i < a->child_count(); ++i) {
        auto* ma = dynamic_cast<MeshInstance3D*>(a->child(i));
        auto* mb = dynamic_cast<MeshInstance3D*>(b->child(i));
        // Children that are no meshes, such as the muzzle anchor, have no material to compare.
        if (!ma || !mb) continue;
        (ma->material == mb->material ? shared : differ)++;
    }
    // Of six meshes only the trim depends on rarity. Comparing pointers is enough, because the
    // cache returns one object for equal values.
    EXPECT_EQ(differ, 1);
    EXPECT_EQ(shared, 5);
}

}  // namespace
}  // namespace zd::game

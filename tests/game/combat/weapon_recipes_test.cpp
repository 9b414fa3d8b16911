// Weapon model recipes: anchors, rarity trim, fallbacks, shared recipes.
#include <gtest/gtest.h>

#include "game/combat/weapon_recipes.h"

namespace zd::game {
namespace {

// The pointer leads into `r.anchors`, so the recipe must outlive it. Gives null when no anchor has
// that name.
const ModelAnchor* anchor(const ModelRecipe& r, const std::string& name) {
    for (const ModelAnchor& a : r.anchors)
        if (a.name == name) return &a;
    return nullptr;
}

// Also serves to recognise trim parts, which are painted in this colour.
const Color ACCENT = Color::from_hex("#4aa8ff");

TEST(WeaponRecipes, MuzzleOfEveryKey) {
    struct Row {
        const char* key;
        glm::vec3 muzzle;
        const char* parent;
    };
    // An empty parent means the anchor hangs from the model's root; overwatch alone hangs its
    // muzzle from another anchor. The last two rows are the fallback, which gives an empty and an
    // unknown key the same muzzle.
    const Row rows[] = {
        {"pistol", {0, 0.03f, -0.23f}, ""},      {"smg", {0, 0.03f, -0.5f}, ""},
        {"rifle", {0, 0.03f, -0.8f}, ""},        {"shotgun", {0, 0.05f, -0.82f}, ""},
        {"sniper", {0, 0.04f, -1.12f}, ""},      {"launcher", {0, 0.06f, -0.7f}, ""},
        {"bow", {0, 0, -0.1f}, ""},              {"arc", {0, 0.03f, -0.85f}, ""},
        {"prism", {0, 0.03f, -0.62f}, ""},       {"hunter", {0, 0.03f, -0.6f}, ""},
        {"genesis", {0, 0.03f, -0.8f}, ""},      {"overwatch", {0, 0, -1.15f}, "Rifle"},
        {"core", {0, 0, -0.1f}, ""},             {"pickaxe", {0, 0, -0.45f}, ""},
        {"pickaxe_axe", {0, 0, -0.45f}, ""},     {"pickaxe_hammer", {0, 0, -0.5f}, ""},
        {"pickaxe_candy", {0, 0, -0.5f}, ""},    {"pickaxe_saber", {0, 0, -0.95f}, ""},
        {"pickaxe_scythe", {0, 0, -0.8f}, ""},   {"", {0, 0.03f, -0.25f}, ""},
        {"no_such_model", {0, 0.03f, -0.25f}, ""},
    };
    for (const Row& row : rows) {
        const ModelRecipe r = weapon_recipe(row.key, ACCENT, 0);
        const ModelAnchor* m = anchor(r, "Muzzle");
        // Stops here on a missing anchor, since the next lines read through the pointer.
        ASSERT_TRUE(m) << row.key;
        EXPECT_EQ(m->pos, row.muzzle) << row.key;
        EXPECT_EQ(m->parent, row.parent) << row.key;
        EXPECT_FALSE(r.parts.empty()) << row.key;
    }
    // The healing and shield items have no muzzle, unlike "core", which is in the table above.
    for (const char* key : {"bandage", "medkit", "shield_small", "shield_potion"})
        EXPECT_FALSE(anchor(weapon_recipe(key, ACCENT, 0), "Muzzle")) << key;
}

TEST(WeaponRecipes, NamedPartsOtherCodeAnimates) {
    auto named = [](const ModelRecipe& r, const std::string& n) {
        for (const ModelPart& p : r.parts)
            if (p.name == n) return true;
        return false;
    };
    EXPECT_TRUE(named(weapon_recipe("bow", ACCENT, 0), "String"));
    EXPECT_TRUE(named(weapon_recipe("hunter", ACCENT, 0), "Eye"));
    EXPECT_TRUE(named(weapon_recipe("hunter", ACCENT, 0), "Dish"));
    EXPECT_TRUE(named(weapon_recipe("core", ACCENT, 0), "Orb"));
    const ModelRecipe ow = weapon_recipe("overwatch", ACCENT, 0);
    // Both anchors are checked before they are read. `ow` is a local so that the pointers into it
    // stay valid.
    ASSERT_TRUE(anchor(ow, "Arm") && anchor(ow, "Rifle"));
    EXPECT_EQ(anchor(ow, "Arm")->pos, glm::vec3(0.14f, 0.18f, 0.06f)) << "right of the spine, behind the plate";
    EXPECT_EQ(anchor(ow, "Arm")->parent, "");
    EXPECT_EQ(anchor(ow, "Rifle")->pos, glm::vec3(0.0f));
    // This closes the chain Muzzle, Rifle, Arm, root: moving the arm carries the rifle and its
    // muzzle along.
    EXPECT_EQ(anchor(ow, "Rifle")->parent, "Arm");
}

TEST(WeaponRecipes, RarityBrightensOnlyTheTrim) {
    // The values fit 0.6 plus 0.35 for each rarity step: rarity 4 gives 2.0 and rarity 5 gives
    // 2.35. Higher rarities are held at 5.
    EXPECT_FLOAT_EQ(trim_emission(0), 0.6f);
    EXPECT_FLOAT_EQ(trim_emission(5), 2.35f);
    EXPECT_FLOAT_EQ(trim_emission(9), 2.35f);
    const ModelRecipe a = weapon_recipe("rifle", ACCENT, 0), b = weapon_recipe("rifle", ACCENT, 4);
    ASSERT_EQ(a.parts.size(), b.parts.size());
    int trims = 0;
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        // A trim part is one with the accent colour and exactly the glow of rarity 0. Accent parts
        // with another glow are not trim and must stay the same at rarity 4.
        const bool is_trim = a.parts[i].mat.emissive == 0.6f && a.parts[i].mat.color == ACCENT;
        trims += is_trim;
        if (is_trim)
            EXPECT_FLOAT_EQ(b.parts[i].mat.emissive, 2.0f);
        else
            EXPECT_EQ(a.parts[i].mat.emissive, b.parts[i].mat.emissive);
    }
    // Without this count the loop would also pass if it had found no trim at all.
    EXPECT_EQ(trims, 2);
    // The core has no rarity trim, so even the highest rarity leaves each part's glow as it was.
    const ModelRecipe c0 = weapon_recipe("core", ACCENT, 0), c5 = weapon_recipe("core", ACCENT, 5);
    for (std::size_t i = 0; i < c0.parts.size(); ++i) EXPECT_EQ(c0.parts[i].mat.emissive, c5.parts[i].mat.emissive);
}

TEST(WeaponRecipes, BasicPickaxeKeysShareARecipe) {
    const ModelRecipe a = weapon_recipe("pickaxe", ACCENT, 0), b = weapon_recipe("pickaxe_pickaxe", ACCENT, 0);
    ASSERT_EQ(a.parts.size(), b.parts.size());
    // Part sizes are compared pair by pair, in recipe order.
    for (std::size_t i = 0; i < a.parts.size(); ++i) EXPECT_EQ(a.parts[i].shape.dim, b.parts[i].shape.dim);
}

TEST(WeaponRecipes, RodsLieAlongZAndThePotionNeckStandsUp) {
    const ModelRecipe s = weapon_recipe("shield_small", ACCENT, 0), p = weapon_recipe("shield_potion", ACCENT, 0);
    // Rotating the Y axis must give +Z, so a shape that stands along Y lies along Z. The potion's
    // neck has the identity rotation and stays upright.
    EXPECT_NEAR((s.parts[1].shape.rot * glm::vec3(0, 1, 0)).z, 1.0f, 1e-5f);
    EXPECT_EQ(p.parts[1].shape.rot, glm::mat3(1.0f));
}

}  // namespace
}  // namespace zd::game

// Every held item built from boxes, rods along z, balls and rings. Model space: the grip at the
// origin, the barrel along -z, +y up, +x the holder's right.
#include "game/combat/weapon_recipes.h"

#include <algorithm>
#include <map>

namespace zd::game {

namespace {

constexpr float PI = 3.14159265358979f;
using V = glm::vec3;

Color hex(const char* h) { return Color::from_hex(h); }

// Working state of one recipe: weapon_recipe sets the accent and the four shared materials first,
// then the recipe function appends parts and anchors to r. Each part copies its material, so a
// later change to one leaves earlier parts alone.
struct Maker {
    ModelRecipe r;
    MatSpec dark, steel, trim, wood;
    Color accent;
    std::string group;  // parent of the parts added now

    // The shape helpers all end here, so a part hangs on whichever group is current at the call.
    // The returned reference points into the vector and holds only until the next add, which may
    // move the parts.
    ModelPart& add(ShapeSpec s, const MatSpec& m, std::string name = "") {
        r.parts.push_back(ModelPart{s, m, std::move(name), group});
        return r.parts.back();
    }
    // The game:: prefix is needed because this member hides the free function of the same name.
    void box(V size, V at, const MatSpec& m, V rot = V(0)) { add(game::box(size).at(at).turned(rot), m); }
    // The quarter turn about x lays the upright cylinder along z, so len runs along the barrel.
    // The part is returned so that a recipe can still change it, as shield_potion does with the
    // turn.
    ModelPart& rod(float radius, float len, V at, const MatSpec& m) {
        ShapeSpec s = cylinder(radius, radius, len, 10).at(at).turned({PI / 2, 0, 0});
        return add(s, m);
    }
    void ball(float radius, V at, const MatSpec& m, std::string name = "") {
        add(sphere(radius, 10, 6).at(at), m, std::move(name));
    }
    void ring(float a, float b, V at, const MatSpec& m, V rot = V(0)) {
        add(torus(a, b, 16, 6).at(at).turned(rot), m);
    }
    // An empty parent means the model root, not the current group. Anchors keep their call order,
    // so a parent has to be added before its children.
    void anchor(std::string name, V at, std::string parent = "") {
        r.anchors.push_back(ModelAnchor{std::move(name), std::move(parent), at});
    }
    // Uses the current group as parent, so the position is relative to that anchor and moves with
    // it.
    void muzzle(V at) { anchor("Muzzle", at, group); }
    MatSpec acc(float metal, float rough, float emit = 0.0f) const { return MatSpec{accent, metal, rough, emit}; }
};

MatSpec m(const char* h, float metal = 0.3f, float rough = 0.5f, float emit = 0.0f) {
    return MatSpec{hex(h), metal, rough, emit};
}

// The tilt is in radians about x; the default -0.2 is about -11 degrees.
void grip(Maker& k, V at, float tilt = -0.2f) { k.box({0.05f, 0.12f, 0.06f}, at, k.dark, {tilt, 0, 0}); }

void pistol(Maker& k) {
    k.box({0.055f, 0.07f, 0.24f}, {0, 0.03f, -0.1f}, k.steel);
    k.box({0.05f, 0.13f, 0.06f}, {0, -0.06f, 0.02f}, k.dark, {-0.18f, 0, 0});
    k.box({0.02f, 0.02f, 0.05f}, {0, 0.075f, -0.2f}, k.trim);
    // Measured from its middle at z -0.1, the 0.24 long body ends at -0.22, so the muzzle sits
    // 0.01 in front of it. Moving or resizing a barrel means moving its muzzle by hand.
    k.muzzle({0, 0.03f, -0.23f});
}

void smg(Maker& k) {
    k.box({0.07f, 0.1f, 0.34f}, {0, 0.02f, -0.12f}, k.dark);
    k.box({0.05f, 0.22f, 0.07f}, {0, -0.14f, -0.09f}, k.steel);
    grip(k, {0, -0.08f, 0.05f});
    k.rod(0.018f, 0.22f, {0, 0.03f, -0.38f}, k.steel);
    k.box({0.075f, 0.02f, 0.2f}, {0, 0.075f, -0.12f}, k.trim);
    k.box({0.04f, 0.05f, 0.16f}, {0, 0.02f, 0.2f}, k.dark);
    k.muzzle({0, 0.03f, -0.5f});
}

void rifle(Maker& k) {
    k.box({0.07f, 0.11f, 0.55f}, {0, 0.02f, -0.2f}, k.dark);
    k.box({0.06f, 0.12f, 0.3f}, {0, -0.02f, 0.28f}, k.steel);
    k.box({0.05f, 0.2f, 0.08f}, {0, -0.15f, -0.15f}, k.steel, {0.15f, 0, 0});
    grip(k, {0, -0.09f, 0.04f});
    k.rod(0.02f, 0.32f, {0, 0.03f, -0.64f}, k.steel);
    k.box({0.04f, 0.05f, 0.16f}, {0, 0.11f, -0.2f}, k.trim);
    k.box({0.075f, 0.02f, 0.4f}, {0, 0.08f, -0.25f}, k.trim);
    k.muzzle({0, 0.03f, -0.8f});
}

void shotgun(Maker& k) {
    k.box({0.075f, 0.1f, 0.45f}, {0, 0.02f, -0.12f}, k.dark);
    k.rod(0.036f, 0.6f, {0, 0.05f, -0.5f}, k.steel);
    k.box({0.09f, 0.07f, 0.22f}, {0, -0.02f, -0.5f}, k.trim);
    k.box({0.06f, 0.13f, 0.28f}, {0, -0.02f, 0.26f}, k.dark);
    grip(k, {0, -0.08f, 0.04f});
    k.muzzle({0, 0.05f, -0.82f});
}

void sniper(Maker& k) {
    k.box({0.06f, 0.1f, 0.6f}, {0, 0.02f, -0.1f}, k.dark);
    k.rod(0.02f, 0.7f, {0, 0.04f, -0.75f}, k.steel);
    k.box({0.065f, 0.14f, 0.34f}, {0, -0.02f, 0.36f}, k.steel);
    grip(k, {0, -0.09f, 0.04f});
    k.rod(0.04f, 0.3f, {0, 0.13f, -0.1f}, k.dark);
    k.rod(0.048f, 0.05f, {0, 0.13f, -0.27f}, k.trim);
    k.rod(0.048f, 0.05f, {0, 0.13f, 0.07f}, k.trim);
    // The two legs mirror each other: x and the roll about z both change sign, which spreads their
    // feet apart.
    k.box({0.02f, 0.1f, 0.02f}, {0.05f, -0.1f, -0.6f}, k.steel, {0, 0, 0.5f});
    k.box({0.02f, 0.1f, 0.02f}, {-0.05f, -0.1f, -0.6f}, k.steel, {0, 0, -0.5f});
    k.muzzle({0, 0.04f, -1.12f});
}

void launcher(Maker& k) {
    k.rod(0.1f, 0.95f, {0, 0.06f, -0.15f}, k.dark);
    k.rod(0.125f, 0.14f, {0, 0.06f, -0.62f}, k.trim);
    k.rod(0.14f, 0.1f, {0, 0.06f, 0.34f}, k.steel);
    grip(k, {0, -0.11f, 0}, -0.15f);
    k.box({0.04f, 0.05f, 0.14f}, {0, 0.19f, -0.2f}, k.steel);
    k.box({0.05f, 0.1f, 0.06f}, {0, -0.1f, -0.35f}, k.dark);
    k.muzzle({0, 0.06f, -0.7f});
}

void bow(Maker& k) {
    k.box({0.04f, 0.22f, 0.05f}, {0, 0, 0}, k.dark);
    // The limbs lean back toward the string so that each pair of boxes meets in a recurve.
    for (float s : {-1.0f, 1.0f}) {
        // s is -1 for the lower limb and 1 for the upper, and flips both height and tilt. For the
        // upper one, the inner box ends near y 0.42, z 0.06 and the outer box starts near y 0.40,
        // z 0.03, so they overlap at the joint.
        k.box({0.03f, 0.34f, 0.035f}, {0, 0.26f * s, 0}, k.wood, {0.35f * s, 0, 0});
        k.box({0.03f, 0.3f, 0.035f}, {0, 0.5f * s, 0.14f}, k.wood, {0.8f * s, 0, 0});
    }
    k.box({0.012f, 0.012f, 0.75f}, {0, 0, -0.04f}, k.trim);
    // Goes through add directly because the box helper takes no name, and this part needs one.
    k.add(game::box({0.006f, 1.0f, 0.006f}).at({0, 0, 0.2f}), m("#e8e8f0", 0.0f, 0.8f), "String");
    k.muzzle({0, 0, -0.1f});
}

void arc(Maker& k) {
    k.box({0.07f, 0.1f, 0.5f}, {0, 0.02f, -0.2f}, k.dark);
    k.box({0.06f, 0.12f, 0.26f}, {0, -0.02f, 0.26f}, k.steel);
    grip(k, {0, -0.09f, 0.04f});
    // Rings at z -0.35, -0.49 and -0.63, turned a quarter about x so that they circle the thin
    // glowing rod added next.
    for (int i = 0; i < 3; ++i) k.ring(0.05f, 0.075f, {0, 0.03f, -0.35f - 0.14f * i}, k.acc(0.2f, 0.3f, 2.5f), {PI / 2, 0, 0});
    k.rod(0.012f, 0.55f, {0, 0.03f, -0.5f}, k.acc(0.2f, 0.3f, 3.0f));
    k.muzzle({0, 0.03f, -0.85f});
}

void prism_gun(Maker& k) {
    const MatSpec ivory = m("#e8e0c8", 0.6f, 0.25f);
    k.box({0.06f, 0.1f, 0.42f}, {0, 0.02f, -0.1f}, ivory);
    grip(k, {0, -0.08f, 0.06f});
    ShapeSpec gem = sphere(0.08f, 4, 2);
    // The coarse 4 by 2 division gives the sphere flat facets, and y gets its own size here. This
    // has to precede add, which stores a copy of the shape.
    gem.dim.y = 0.24f;
    k.add(gem.at({0, 0.12f, -0.15f}), k.acc(0.1f, 0.1f, 2.8f));
    k.rod(0.025f, 0.3f, {0, 0.03f, -0.4f}, ivory);
    k.ring(0.03f, 0.05f, {0, 0.03f, -0.55f}, k.acc(0.2f, 0.3f, 2.5f), {PI / 2, 0, 0});
    k.muzzle({0, 0.03f, -0.62f});
}

void hunter(Maker& k) {
    k.box({0.08f, 0.11f, 0.42f}, {0, 0.02f, -0.12f}, m("#3a2f33", 0.5f, 0.4f));
    grip(k, {0, -0.09f, 0.05f});
    k.box({0.06f, 0.12f, 0.2f}, {0, -0.02f, 0.24f}, k.steel);
    k.rod(0.045f, 0.3f, {0, 0.03f, -0.42f}, k.steel);
    k.ball(0.028f, {0, 0.07f, -0.52f}, k.acc(0.1f, 0.2f, 3.5f), "Eye");
    // Built from cylinder directly because rod has one radius for both ends and takes no name.
    k.add(cylinder(0.09f, 0.02f, 0.05f).at({0, 0.17f, -0.1f}).turned({-0.5f, 0, 0}), k.acc(0.5f, 0.3f, 0.8f), "Dish");
    k.muzzle({0, 0.03f, -0.6f});
}

void genesis(Maker& k) {
    k.box({0.07f, 0.1f, 0.5f}, {0, 0.02f, -0.2f}, m("#f4f0ff", 0.6f, 0.25f));
    k.box({0.06f, 0.12f, 0.28f}, {0, -0.02f, 0.27f}, m("#d8d0f0", 0.5f, 0.3f));
    grip(k, {0, -0.09f, 0.04f});
    k.rod(0.03f, 0.3f, {0, 0.03f, -0.58f}, k.acc(0.3f, 0.3f, 1.0f));
    k.ball(0.04f, {0, 0.03f, -0.75f}, k.acc(0.1f, 0.1f, 3.0f));
    k.muzzle({0, 0.03f, -0.8f});
}

void overwatch(Maker& k) {
    k.box({0.28f, 0.4f, 0.06f}, {0, 0, 0}, k.dark);
    k.box({0.1f, 0.1f, 0.05f}, {0, 0.05f, 0.05f}, k.trim);
    // Rifle hangs on Arm, which hangs on the root, so turning Arm swings the whole gun while the
    // back plate stays. Arm has to come first as the parent.
    k.anchor("Arm", {0.14f, 0.18f, 0.06f});
    k.anchor("Rifle", {0, 0, 0}, "Arm");
    k.group = "Rifle";
    k.box({0.06f, 0.09f, 0.7f}, {0, 0, -0.25f}, k.steel);
    k.rod(0.018f, 0.55f, {0, 0, -0.85f}, k.dark);
    k.rod(0.04f, 0.26f, {0, 0.09f, -0.2f}, k.dark);
    k.rod(0.046f, 0.04f, {0, 0.09f, -0.34f}, k.trim);
    k.box({0.06f, 0.12f, 0.26f}, {0, -0.02f, 0.2f}, k.dark);
    // Relative to Rifle: with both anchors unturned, this is (0.14, 0.18, -1.09) from the model
    // root.
    k.muzzle({0, 0, -1.15f});
    k.group.clear();
}

void core(Maker& k) {
    k.ball(0.1f, {0, 0.02f, -0.02f}, k.acc(0.1f, 0.1f, 3.0f), "Orb");
    k.ring(0.14f, 0.155f, {0, 0.02f, -0.02f}, m("#dfe6f5", 0.7f, 0.2f), {0.3f, 0, 0});
    k.ring(0.12f, 0.13f, {0, 0.02f, -0.02f}, k.acc(0.2f, 0.2f, 1.5f), {1.2f, 0.5f, 0});
    k.muzzle({0, 0, -0.1f});
}

void pick_basic(Maker& k) {
    const MatSpec head = m("#9aa5b5", 0.8f, 0.3f);
    k.rod(0.022f, 0.7f, {0, 0, -0.1f}, k.wood);
    k.box({0.06f, 0.06f, 0.34f}, {0, 0, -0.42f}, head);
    k.box({0.34f, 0.05f, 0.05f}, {0, 0, -0.42f}, head);
    k.muzzle({0, 0, -0.45f});
}

void pick_axe(Maker& k) {
    k.rod(0.022f, 0.7f, {0, 0, -0.1f}, k.wood);
    k.box({0.05f, 0.22f, 0.2f}, {0, 0.06f, -0.4f}, k.acc(0.8f, 0.25f));
    k.box({0.03f, 0.05f, 0.12f}, {0, 0.18f, -0.36f}, k.acc(0.8f, 0.25f));
    k.muzzle({0, 0, -0.45f});
}

void pick_hammer(Maker& k) {
    k.rod(0.024f, 0.75f, {0, 0, -0.1f}, m("#6a4a2b", 0.0f, 0.7f));
    k.box({0.14f, 0.14f, 0.3f}, {0, 0, -0.5f}, k.acc(0.7f, 0.35f));
    k.muzzle({0, 0, -0.5f});
}

void pick_candy(Maker& k) {
    // Seven pieces, each 0.1 long and 0.1 apart, touch end to end from z 0.25 to -0.45. Even ones
    // are red and odd ones white, so both ends are red.
    for (int i = 0; i < 7; ++i)
        k.rod(0.03f, 0.1f, {0, 0, 0.2f - 0.1f * i}, i % 2 == 0 ? m("#ff4f6a", 0.0f, 0.4f) : m("#ffffff", 0.0f, 0.4f));
    k.ring(0.06f, 0.09f, {0, 0.08f, -0.55f}, m("#ff4f6a", 0.0f, 0.4f));
    k.muzzle({0, 0, -0.5f});
}

void pick_saber(Maker& k) {
    k.rod(0.03f, 0.22f, {0, 0, 0}, m("#2b2f38", 0.7f, 0.3f));
    k.rod(0.02f, 0.9f, {0, 0, -0.55f}, k.acc(0.0f, 0.2f, 3.5f));
    k.muzzle({0, 0, -0.95f});
}

void pick_scythe(Maker& k) {
    k.rod(0.022f, 1.0f, {0, 0, -0.2f}, m("#2a2a30", 0.4f, 0.5f));
    k.box({0.03f, 0.05f, 0.5f}, {0, 0.12f, -0.75f}, k.acc(0.9f, 0.2f, 0.8f), {0.5f, 0, 0});
    k.box({0.03f, 0.05f, 0.3f}, {0, 0.36f, -0.95f}, k.acc(0.9f, 0.2f, 0.8f), {1.0f, 0, 0});
    k.muzzle({0, 0, -0.8f});
}

// This recipe, medkit and the two shield recipes add no anchors, so their models have no "Muzzle"
// to look up.
void bandage(Maker& k) {
    k.ring(0.03f, 0.06f, {0, 0, -0.05f}, m("#f2f2f0"), {PI / 2, 0, 0});
    k.ring(0.025f, 0.045f, {0.02f, 0, -0.05f}, m("#e24a4a"), {PI / 2, 0, 0});
}

void medkit(Maker& k) {
    k.box({0.22f, 0.16f, 0.1f}, {0, 0, -0.05f}, m("#f4f4f2"));
    // Both bars of the cross are 0.11 deep against the case's 0.1, so they stand out 0.005 at
    // front and back instead of sharing its surface.
    k.box({0.14f, 0.04f, 0.11f}, {0, 0, -0.05f}, m("#e23b3b", 0.0f, 0.5f, 0.4f));
    k.box({0.04f, 0.12f, 0.11f}, {0, 0, -0.05f}, m("#e23b3b", 0.0f, 0.5f, 0.4f));
}

void shield_small(Maker& k) {
    k.ball(0.06f, {0, 0, -0.05f}, m("#4aa8ff", 0.1f, 0.1f, 1.6f));
    k.rod(0.02f, 0.06f, {0, 0.075f, -0.05f}, m("#cfd6e6"));
}

void shield_potion(Maker& k) {
    k.ball(0.09f, {0, -0.02f, -0.05f}, m("#3a7bff", 0.1f, 0.1f, 2.0f));
    // Replacing the rotation with the identity undoes rod's quarter turn. The returned reference
    // is used at once, before another add could invalidate it.
    k.rod(0.03f, 0.12f, {0, 0.09f, -0.05f}, m("#cfd6e6")).shape.rot = glm::mat3(1.0f);  // upright neck
}

void fallback(Maker& k) {
    k.box({0.06f, 0.08f, 0.3f}, {0, 0, -0.1f}, k.dark);
    k.muzzle({0, 0.03f, -0.25f});
}

// The table is built on the first call and shared afterwards. A new recipe needs an entry here, or
// its key gets the fallback block; two keys may share a function, as the plain pickaxe's do.
const std::map<std::string, void (*)(Maker&)>& recipes() {
    static const std::map<std::string, void (*)(Maker&)> table = {
        {"pistol", pistol},           {"smg", smg},
        {"rifle", rifle},             {"shotgun", shotgun},
        {"sniper", sniper},           {"launcher", launcher},
        {"bow", bow},                 {"arc", arc},
        {"prism", prism_gun},         {"hunter", hunter},
        {"genesis", genesis},         {"overwatch", overwatch},
        {"core", core},               {"pickaxe", pick_basic},
        {"pickaxe_pickaxe", pick_basic}, {"pickaxe_axe", pick_axe},
        {"pickaxe_hammer", pick_hammer}, {"pickaxe_candy", pick_candy},
        {"pickaxe_saber", pick_saber}, {"pickaxe_scythe", pick_scythe},
        {"bandage", bandage},         {"medkit", medkit},
        {"shield_small", shield_small}, {"shield_potion", shield_potion},
    };
    return table;
}

}  // namespace

// Rises by 0.35 a step: rarity 0 gives 0.6, 3 gives 1.65 and 5 gives 2.35; -2 counts as 0 and 9 as
// 5.
float trim_emission(int rarity) { return 0.6f + 0.35f * static_cast<float>(std::clamp(rarity, 0, 5)); }

// The materials must be set before the recipe runs, since parts copy them as they are added.
// Rarity reaches only the trim's emission, so a recipe without trim looks the same at every
// rarity.
ModelRecipe weapon_recipe(const std::string& key, const Color& accent, int rarity) {
    Maker k;
    k.accent = accent;
    k.dark = m("#2b2f38", 0.6f, 0.4f);
    k.steel = m("#8b94a3", 0.75f, 0.35f);
    k.trim = MatSpec{accent, 0.3f, 0.4f, trim_emission(rarity)};
    k.wood = m("#8a5a2b", 0.0f, 0.7f);
    auto it = recipes().find(key);
    (it == recipes().end() ? fallback : it->second)(k);
    // A member of a local is not moved implicitly on return, so without the move both vectors
    // would be copied.
    return std::move(k.r);
}

}  // namespace zd::game

/*
 * Pins down the arithmetic that turns a fighter's position and view into a piece on the build
 * grid, and what happens to a piece once it stands. The grid tests call BuildGrid's static
 * functions with plain numbers; a placement made by place is then handed to blocks or to
 * BuiltPiece::make. The key ties the two halves together, since it names the cell that a broken
 * piece has to give up. Only the last test needs a Game and a SceneTree, because health follows a
 * rule and pieces hang in a tree.
 */
#include "game/world/build_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/core/game.h"
#include "game/world/built_piece.h"

namespace zd::game {
namespace {

constexpr float PI = 3.14159265358979f;

TEST(BuildGrid, KeysAreTenthsWrittenFromWholeNumbers) {
    struct Case {
        PieceKind k;
        glm::vec3 o;
        const char* key;
    };
    // Halves go towards plus infinity, not away from zero: 0.25 gives 0.3 but -0.25 gives -0.2.
    // The last two rows keep odd input well defined: NaN and the infinities are spelled out, and
    // the largest float, far too big for a 64-bit integer, is still written digit by digit.
    const Case cases[] = {
        {PieceKind::wall, {2, 1.8f, -4}, "wall@2.0,1.8,-4.0"},
        {PieceKind::floor, {-0.04f, -0.0f, 0.049f}, "floor@0.0,0.0,0.0"},  // no "-0.0"
        {PieceKind::ramp, {0.25f, -0.25f, -0.06f}, "ramp@0.3,-0.2,-0.1"},  // halves go up
        {PieceKind::wall, {-123.45f, 10.25f, 999.96f}, "wall@-123.4,10.3,1000.0"},
        {PieceKind::floor, {NAN, INFINITY, -INFINITY}, "floor@nan,inf,-inf"},
        {PieceKind::ramp, {3.4028235e38f, -1e16f, 0}, "ramp@340282346638528859811704183484516925440.0,-10000000272564224.0,0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildGrid::key(c.k, c.o), c.key) << c.key;
    // The kind is part of the key, so a wall and a floor with the same origin do not compete for
    // one cell.
    EXPECT_NE(BuildGrid::key(PieceKind::wall, {0, 0, 0}), BuildGrid::key(PieceKind::floor, {0, 0, 0}));
}

TEST(BuildGrid, SnapGoesUpOnHalves) {
    EXPECT_EQ(BuildGrid::snap(1.0, 2.0), 2.0);
    // -1 lies midway between -2 and 0 and goes to 0; rounding away from zero would give -2 and
    // make cells uneven around the origin.
    EXPECT_EQ(BuildGrid::snap(-1.0, 2.0), 0.0);
    EXPECT_EQ(BuildGrid::snap(-3.0, 2.0), -2.0);
    EXPECT_EQ(BuildGrid::snap(2.9, 2.0), 2.0);
}

TEST(BuildGrid, PiecesSnapInFrontOfTheFighter) {
    const glm::vec3 feet(0.3f, 10.02f, 0.4f);
    struct Case {
        PieceKind k;
        float yaw, pitch;
        glm::vec3 origin;
    };
    // The piece is sought 3 m ahead of the feet. Facing +z that is z = 0.4 + 3 = 3.4, which the
    // ramp takes to 3.5, a finer step than the wall's and floor's. Heights start from the feet's
    // 10.02 taken as 10: the wall's centre is 1.8 above it, the low floor 0.15 below it and the
    // high floor 3.6 above it. Yaw 0.78 is just under a quarter of PI (0.785), so z still wins.
    const Case cases[] = {
        {PieceKind::wall, 0.0f, 0.0f, {0, 11.8f, -2}},           // facing -z: Q = (0.3, _, -2.6)
        {PieceKind::wall, PI / 2, 0.0f, {-2, 11.8f, 0}},         // facing -x
        {PieceKind::wall, 0.78f, 0.0f, {0, 11.8f, -2}},          // nearer z than x: along z
        {PieceKind::floor, 0.0f, 0.0f, {0, 9.85f, -4}},          // below the feet
        {PieceKind::floor, 0.0f, 0.5f, {0, 13.6f, -4}},          // looking up: above the head
        {PieceKind::ramp, PI, 0.0f, {0.5f, 11.75f, 3.5f}},       // facing +z
    };
    for (const auto& c : cases) {
        const auto p = BuildGrid::place(c.k, feet, c.yaw, c.pitch);
        EXPECT_NEAR(p.xf.origin.x, c.origin.x, 1e-4f) << BuildGrid::info(c.k).name << " " << c.yaw;
        EXPECT_NEAR(p.xf.origin.y, c.origin.y, 1e-4f) << BuildGrid::info(c.k).name << " " << c.yaw;
        EXPECT_NEAR(p.xf.origin.z, c.origin.z, 1e-4f) << BuildGrid::info(c.k).name << " " << c.yaw;
        EXPECT_EQ(p.key, BuildGrid::key(c.k, p.xf.origin));
    }
    // The ramp's far end (its -z) lies ahead and about 3.6 m higher than its near end.
    const auto ramp = BuildGrid::place(PieceKind::ramp, feet, 0.0f, 0.0f);
    // The two points are the ends of a 5.4 m slope in the ramp's own space. Tilted by 0.72 radians
    // it rises 5.4 * 0.659, about 3.56 m; a tilt of the wrong sign would make the difference
    // negative.
    const glm::vec3 far = ramp.xf.xform({0, 0, -2.7f}), near = ramp.xf.xform({0, 0, 2.7f});
    EXPECT_LT(far.z, near.z);
    EXPECT_NEAR(far.y - near.y, 5.4f * std::sin(0.72f), 1e-4f);
}

TEST(BuildGrid, AFighterInTheCellBlocksWallsAndRampsNotFloorsBelowIt) {
    const glm::vec3 feet(0, 0, 0);
    const auto wall = BuildGrid::place(PieceKind::wall, feet, 0, 0);
    const auto ramp = BuildGrid::place(PieceKind::ramp, feet, 0, 0);
    const auto floor = BuildGrid::place(PieceKind::floor, feet, 0, 0);
    const auto high = BuildGrid::place(PieceKind::floor, feet, 0, 0.6f);
    const float h = 1.78f;
    // Gives a fighter's feet half a metre to the side of the piece's origin and dy above it. With
    // the high floor at 3.6, a dy of -1.8 puts the feet at 1.8 and the head at 3.58, level with
    // the slab.
    auto at = [](const BuildGrid::Placement& p, float dy) { return p.xf.origin + glm::vec3(0.5f, dy, 0); };
    EXPECT_TRUE(BuildGrid::blocks(PieceKind::wall, wall, at(wall, -1.8f), h));   // standing in the cell
    EXPECT_TRUE(BuildGrid::blocks(PieceKind::ramp, ramp, at(ramp, -1.75f), h));
    EXPECT_FALSE(BuildGrid::blocks(PieceKind::floor, floor, at(floor, 0.15f), h));  // on top of it
    EXPECT_TRUE(BuildGrid::blocks(PieceKind::floor, high, at(high, -1.8f), h));     // head in it
    EXPECT_FALSE(BuildGrid::blocks(PieceKind::wall, wall, wall.xf.origin + glm::vec3(1.7f, -1.8f, 0), h));
    EXPECT_FALSE(BuildGrid::blocks(PieceKind::wall, wall, at(wall, 2.0f), h));      // above it
}

TEST(BuiltPiece, HealthFollowsTheRuleWhenMadeAndBreakingFreesTheCell) {
    Game game;
    SceneTree tree;
    game.rules.set(RuleKey::build_hp, 2.0);
    BuildCells cells;
    const auto place = BuildGrid::place(PieceKind::wall, {0, 0, 0}, 0, 0);
    BuiltPiece* a = BuiltPiece::make(tree.root(), PieceKind::wall, place.xf, place.key);
    // make does not enter the piece in a cell map. The caller sets both the pointer and the entry,
    // and breaking the piece can then erase its own key.
    a->cells = &cells;
    cells[place.key] = a;
    EXPECT_EQ(a->max_hp, 300.0f);
    EXPECT_EQ(a->hp, 300.0f);
    EXPECT_TRUE(a->is_in_group("built"));
    EXPECT_EQ(a->global_position(), place.xf.origin);
    game.rules.set(RuleKey::build_hp, 1.0);
    BuiltPiece* b = BuiltPiece::make(tree.root(), PieceKind::floor, place.xf, "floor");
    EXPECT_EQ(b->max_hp, 150.0f);
    EXPECT_EQ(a->max_hp, 300.0f);  // standing pieces keep theirs
    EXPECT_GT(b->net_id, a->net_id);
    std::vector<int> broken;
    BuiltPiece::broken_cb.set(tree.root(), [&](int id) { broken.push_back(id); });
    // Two hits of 150 use up the 300 exactly: the first leaves the piece standing, the second
    // breaks it.
    EXPECT_TRUE(a->take_hit(150));
    const Color half = BuiltPiece::color_at(0.5f);
    EXPECT_NEAR(half.r, (Color::from_hex("#c69a5c").r + Color::from_hex("#5a3a20").r) / 2, 1e-5f);
    EXPECT_TRUE(a->take_hit(150));
    EXPECT_TRUE(a->broken());
    EXPECT_FALSE(a->take_hit(1));
    EXPECT_EQ(cells.count(place.key), 0u);
    EXPECT_EQ(broken, std::vector<int>{a->net_id});
    // The hook is static while its callback refers to the local vector, so it is cleared before
    // that vector goes.
    BuiltPiece::broken_cb.clear();
}

}  // namespace
}  // namespace zd::game

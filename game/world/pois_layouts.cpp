// The ten place layouts. Everything is made in the order listed: that order fixes the order of
// the spawn points and of the draws, which every peer must share.
#include <cmath>

#include "game/world/pois.h"

namespace zd::game {

namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float TAU = 2.0f * PI;

Color hex(const char* h) {
    return Color::from_hex(h);
}

}  // namespace

void Pois::build_town(const glm::vec3& c) {
    blk_.cyl(c + glm::vec3(0, 0.3f, 0), 4.0f, 0.6f, hex("#9aa6b3"), true, 14);
    blk_.cyl(c + glm::vec3(0, 0.9f, 0), 1.0f, 1.2f, hex("#9aa6b3"), true, 10);
    blk_.sphere(c + glm::vec3(0, 1.8f, 0), 0.6f, hex("#6fc8ff"));
    spawns.board.push_back(c + glm::vec3(6, 0, 0));
    blk_.box(c + glm::vec3(6, 1.4f, 0), {0.3f, 2.8f, 3.0f}, hex("#6e4a25"));
    // The panel spans x 5.75 to 5.85 and so lies against the board's face at 5.85, on the side of
    // the place's centre.
    blk_.box(c + glm::vec3(5.8f, 1.6f, 0), {0.1f, 1.6f, 2.6f}, hex("#e8d9a2"), 0.0f, false);
    for (int i = 0; i < 12; ++i) {
        // Houses 0 to 5 form the inner ring and 6 to 11 the outer one. The extra 0.3 rad keeps an
        // outer house from standing straight behind an inner one.
        const bool outer = i >= 6;
        const float radius = outer ? 46.0f : 22.0f;
        const float a = TAU * static_cast<float>(i % 6) / 6.0f + (outer ? 0.3f : 0.0f);
        const glm::vec3 p = c + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
        // Each draw has its own statement because C++ leaves the order of evaluating function
        // arguments open. Drawn inside the house call, the sizes and colours could come out
        // differently on peers built with another compiler.
        const float w = static_cast<float>(rng_.range(7.0, 10.0));
        const float d = static_cast<float>(rng_.range(6.0, 8.5));
        const float h = static_cast<float>(rng_.range(3.2, 3.8));
        const Color wall = WALLS[pick(6)];
        const Color roof = ROOFS[pick(5)];
        house(p, w, d, h, face_center(p, c), wall, roof);
    }
    house(c + glm::vec3(0, 0, -34), 15, 10, 4.2f, 0.0f, hex("#d8e0e8"), hex("#4b5566"), {.gable = false});
    crates(c, 55, 26);
    loot_ring(c, 50, 8);
}

void Pois::build_castle(const glm::vec3& c) {
    const Color stone = hex("#9a9a94"), dark = hex("#77776f");
    wall_at(c + glm::vec3(0, 0, -28), 0.0f, 56, 8, 2.4f, {}, stone);
    wall_at(c + glm::vec3(-28, 0, 0), PI / 2, 56, 8, 2.4f, {}, stone);
    wall_at(c + glm::vec3(28, 0, 0), PI / 2, 56, 8, 2.4f, {}, stone);
    // The gate is an opening 7 m wide and 6 m high with no sill. wall_at turns it into pieces from
    // -28 to -3.5 and 3.5 to 28, plus a lintel from 6 to 8 m.
    wall_at(c + glm::vec3(0, 0, 28), 0.0f, 56, 8, 2.4f, {{0.0f, 7.0f, 0.0f, 6.0f}}, stone);
    for (int i = 0; i < 14; ++i) {
        // The blocks run from x -26 to 26 in steps of 4; being 2 m wide they leave 2 m gaps.
        // Centred at 8.6 and 1.2 high, they stand on the wall top at 8.
        const float x = -26.0f + 4.0f * i;
        blk_.box(c + glm::vec3(x, 8.6f, -28), {2.0f, 1.2f, 2.4f}, dark, 0.0f, false);
        blk_.box(c + glm::vec3(x, 8.6f, 28), {2.0f, 1.2f, 2.4f}, dark, 0.0f, false);
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            blk_.cyl(c + glm::vec3(28 * sx, 7, 28 * sz), 4.5f, 14, dark, true, 10);
            blk_.cone(c + glm::vec3(28 * sx, 16, 28 * sz), 5.4f, 5.0f, hex("#7a3b30"), 10);
        }
    // A yaw of PI turns the door side to +z, where the gate is. Options named in braces must keep
    // the order of the HouseOpts fields, and those left out keep their defaults, so this house
    // still adds its own chest.
    house(c + glm::vec3(0, 0, -6), 20, 16, 12, PI, stone, hex("#6d5d4b"), {.gable = false, .floor = hex("#6b6b64")});
    // A second chest inside the same building, besides the one house puts in its back corner.
    spawns.chest.push_back(c + glm::vec3(-6, 0.05f, -10));
    blk_.cyl(c + glm::vec3(0, 0.4f, 14), 2.2f, 0.8f, hex("#6a6a72"), true, 8);
    // The height is the top of the pedestal above, 0.4 + 0.8 / 2; change both together.
    spawns.shrine.push_back(c + glm::vec3(0, 0.8f, 14));
    house(c + glm::vec3(-18, 0, 12), 8, 7, 3.6f, PI / 2, hex("#b8a890"), hex("#6d5d4b"));
    house(c + glm::vec3(18, 0, 12), 8, 7, 3.6f, -PI / 2, hex("#b8a890"), hex("#6d5d4b"));
    crates(c, 26, 16);
    loot_ring(c, 24, 6);
}

void Pois::build_lodge(const glm::vec3& c) {
    house(c, 22, 14, 6.0f, 0.0f, hex("#8a5a35"), hex("#d7e2ee"), {.floor = hex("#7a5a3a")});
    spawns.chest.push_back(c + glm::vec3(-8, 0.05f, -4));
    for (int i = 0; i < 3; ++i) {
        // Gives 0.55, 0.9 and 1.25 PI, about 99, 162 and 225 degrees, so the cabins stand 63
        // degrees apart on the -x side.
        const float a = PI * (0.55f + 0.35f * i);
        const glm::vec3 p = c + glm::vec3(std::cos(a) * 30, 0, std::sin(a) * 30);
        house(p, 8, 7, 3.2f, face_center(p, c), hex("#9a6b40"), hex("#e6eef7"));
    }
    blk_.box(c + glm::vec3(28, 6, -20), {2, 12, 2}, hex("#5a5f68"));
    // The slab spans 12.05 to 12.55 m, and the chest at 12.6 rests just above it.
    blk_.box(c + glm::vec3(28, 12.3f, -20), {6, 0.5f, 6}, hex("#c9d1da"));
    spawns.chest.push_back(c + glm::vec3(28, 12.6f, -20));
    pad(c + glm::vec3(22, 0, -20), {6, 13.2f, -4});
    crates(c, 40, 14);
    loot_ring(c, 40, 6);
}

void Pois::build_market(const glm::vec3& c) {
    const Color awnings[4] = {hex("#e2574c"), hex("#f2b234"), hex("#3aa6d9"), hex("#6bbf59")};
    for (int i = 0; i < 10; ++i) {
        // Integer division picks the column and the remainder the row: i = 5 is column 2, row 1,
        // hence x -8 and z 16. A floating i / 2 would break the pairs apart.
        const glm::vec3 p = c + glm::vec3(-36.0f + 14.0f * (i / 2), 0, -14.0f + 30.0f * (i % 2));
        blk_.box(p + glm::vec3(0, 0.6f, 0), {4.0f, 1.2f, 1.6f}, hex("#8a6a45"));
        blk_.box(p + glm::vec3(0, 2.8f, 0.3f), {4.6f, 0.2f, 3.0f}, awnings[i % 4], 0.0f, false, 0.15f);
        blk_.cyl(p + glm::vec3(-2, 1.4f, -0.6f), 0.1f, 2.8f, hex("#5a4630"), false, 5);
        blk_.cyl(p + glm::vec3(2, 1.4f, -0.6f), 0.1f, 2.8f, hex("#5a4630"), false, 5);
        // The counter top is at 1.2 m, so the loot lies 0.2 m above it.
        spawns.loot.push_back(p + glm::vec3(0, 1.4f, 0.2f));
    }
    for (const glm::vec3 off : {glm::vec3(-30, 0, 26), glm::vec3(0, 0, -32), glm::vec3(30, 0, 26)}) {
        const glm::vec3 p = c + off;
        house(p, 10, 8, 3.8f, face_center(p, c), hex("#e2c98f"), hex("#c4a15e"), {.gable = false});
    }
    blk_.box(c + glm::vec3(0, 1.2f, 0), {1.6f, 2.4f, 1.0f}, hex("#2f7fb8"));
    blk_.box(c + glm::vec3(0, 1.5f, -0.52f), {1.2f, 1.4f, 0.05f}, hex("#bfe8ff"), 0.0f, false);
    spawns.vending.push_back(c);
    const glm::vec3 q = c + glm::vec3(44, 0, 8);
    blk_.box(q + glm::vec3(0, 2, 0), {34, 4, 34}, hex("#dcc07c"));
    blk_.box(q + glm::vec3(0, 6, 0), {16, 4, 16}, hex("#d2b56e"));
    // This ramp climbs from the ground to the 4 m terrace. At 0.356 rad its 12.2 m length rises
    // about 4.25 m over a run of 11.4 m, so with its centre at -22.75 it ends near -17, the edge
    // of the lower tier. Length, tilt and centre must change together.
    blk_.box(q + glm::vec3(-22.75f, 2.0f, 0), {5.0f, 0.5f, 12.2f}, hex("#b89a55"), -PI / 2, true, 0.356f);
    // The same fit for the upper tier: 10.3 m at 0.43 rad rises about 4.3 m over 9.4 m and ends
    // near x 8, the edge of the 16 m block.
    blk_.box(q + glm::vec3(12.75f, 6.0f, 0), {5.0f, 0.5f, 10.3f}, hex("#b89a55"), PI / 2, true, 0.43f);
    spawns.chest.push_back(q + glm::vec3(0, 8.1f, 0));
    // At 10 m out on both axes this chest lies beyond the upper tier's 8 m half width, so it
    // stands on the lower terrace at 4 m.
    spawns.chest.push_back(q + glm::vec3(10, 4.1f, 10));
    crates(c, 50, 22);
    loot_ring(c, 50, 8);
}

void Pois::build_swamp_huts(const glm::vec3& c) {
    blk_.cyl(c + glm::vec3(0, 0.15f, 0), 5.0f, 0.3f, hex("#3f5a48"), true, 14);
    spawns.spring.push_back(c + glm::vec3(0, 0.4f, 0));
    const Color plank = hex("#6b5236");
    for (int i = 0; i < 6; ++i) {
        const float a = TAU * i / 6.0f + 0.4f;
        const glm::vec3 p = c + glm::vec3(std::cos(a) * 26, 0, std::sin(a) * 26);
        for (float sx : {-3.2f, 3.2f})
            for (float sz : {-3.2f, 3.2f})
                blk_.cyl(p + glm::vec3(sx, 1.2f, sz), 0.22f, 2.4f, hex("#4a3a2a"), false, 5);
        blk_.box(p + glm::vec3(0, 2.5f, 0), {8, 0.3f, 8}, plank);
        // The house's floor slab reaches from 2.35 to 2.65 m here, level with the deck. This
        // raised centre is also what lands in houses.
        const glm::vec3 hut = p + glm::vec3(0, 2.6f, 0);
        house(hut, 6, 6, 3.0f, face_center(hut, c), hex("#7a6a48"), hex("#4a5a3a"), {.floor = plank});
        glm::vec3 t = c - p;
        t.y = 0.0f;
        // Makes t a unit vector towards the centre. The length is 26 m from the ring radius, so it
        // can't be zero.
        t /= std::sqrt(t.x * t.x + t.z * t.z);
        // At 0.366 rad the 7 m plank rises about 2.5 m, from the ground to the deck's height. Its
        // run of 6.5 m around a centre 7 m out puts the upper end about 3.7 m from the deck's
        // middle, inside the deck's 4 m half width, so no gap opens.
        blk_.box(p + 7.0f * t + glm::vec3(0, 1.25f, 0), {3.0f, 0.3f, 7.0f}, plank, std::atan2(t.x, t.z), true,
                 0.366f);
    }
    loot_ring(c, 40, 6);
}

void Pois::build_forge(const glm::vec3& c) {
    const Color metal = hex("#4a4f58");
    for (const glm::vec3 off : {glm::vec3(-22, 0, 12), glm::vec3(0, 0, -16), glm::vec3(22, 0, 12)}) {
        const glm::vec3 p = c + off;
        house(p, 14, 12, 5.5f, face_center(p, c), metal, hex("#2f333a"), {.gable = false});
        // The offset of 4 is along world x and does not turn with the house. The stack spans 5 to
        // 13 m, so its foot is hidden below the roof at 5.5.
        blk_.cyl({p.x + 4, c.y + 9, p.z}, 1.2f, 8, hex("#35383e"), true, 8);
    }
    blk_.box(c + glm::vec3(0, 0.05f, -2), {3.0f, 0.15f, 30}, hex("#ff6a1a"), 0.0f, false);
    blk_.cyl(c + glm::vec3(0, 0.4f, 30), 2.2f, 0.8f, hex("#3a2f30"), true, 8);
    spawns.shrine.push_back(c + glm::vec3(0, 0.8f, 30));
    pad(c + glm::vec3(30, 0, 0), {-5, 28, 0}, hex("#ff8a3d"));
    crates(c, 40, 14);
    loot_ring(c, 36, 6);
}

void Pois::build_labs(const glm::vec3& c) {
    const Color white = hex("#dfe6ee"), blue = hex("#3a6ea5"), floor = hex("#aab4c0");
    for (int i = 0; i < 4; ++i) {
        // The extra PI / 4 puts the four houses on the diagonals, about 24 m out on both axes, and
        // leaves the axes free for the mast and the pads.
        const float a = TAU * i / 4.0f + PI / 4;
        const glm::vec3 p = c + glm::vec3(std::cos(a) * 34, 0, std::sin(a) * 34);
        house(p, 14, 12, 5.0f, face_center(p, c), white, blue, {.gable = false, .floor = floor});
    }
    // With chest off this hall adds no chest of its own, but house still appends its loot point
    // and its centre.
    house(c, 18, 18, 6.0f, 0.0f, hex("#c9d3de"), blue, {.gable = false, .chest = false, .floor = floor});
    blk_.sphere(c + glm::vec3(0, 8, 0), 5.0f, hex("#8fd0ff"));
    spawns.terminal.push_back(c + glm::vec3(-5.5f, 0.05f, 6.0f));
    blk_.box(c + glm::vec3(-5.5f, 0.55f, 6.0f), {1.4f, 1.1f, 0.8f}, hex("#3a4a5a"));
    blk_.box(c + glm::vec3(-5.5f, 1.3f, 5.7f), {1.1f, 0.7f, 0.06f}, hex("#4affe8"), 0.0f, false);
    const glm::vec3 m = c + glm::vec3(0, 0, -52);
    blk_.box(m + glm::vec3(0, 14, 0), {3, 28, 3}, hex("#6a7686"));
    blk_.box(m + glm::vec3(0, 28.4f, 0), {16, 0.8f, 16}, floor);
    spawns.chest.push_back(m + glm::vec3(3, 28.8f, 3));
    // Aim 29.6 gives a peak of 32.1 m, 3.3 m over the deck top at 28.8. Without steering or drag
    // the flight lasts about 2.2 s, and at 4 m/s it drifts some 8.6 m, landing about 5.4 m from
    // the mast on a deck with a half width of 8.
    pad(m + glm::vec3(0, 0, 14), {0, 29.6f, -4});
    pad(c + glm::vec3(-20, 0, 0), {-8, 26, 0});
    crates(c, 50, 14);
    loot_ring(c, 46, 8);
}

void Pois::build_docks(const glm::vec3& c) {
    for (float x : {-20.0f, 0.0f, 20.0f}) {
        // A pier runs from z 14 to 74; its posts stand every 7 m from 18 to 67.
        blk_.box(c + glm::vec3(x, 0.4f, 44), {4.0f, 0.5f, 60}, hex("#8a6a45"));
        for (int j = 0; j < 8; ++j)
            blk_.cyl(c + glm::vec3(x - 1.8f, -0.5f, 18.0f + 7.0f * j), 0.25f, 3.0f, hex("#4a3a2a"), false, 5);
    }
    for (float x : {-24.0f, 0.0f, 24.0f})
        house(c + glm::vec3(x, 0, -14), 16, 10, 5.0f, PI, hex("#7a8fa8"), hex("#4b5566"), {.gable = false});
    const Color boxes[4] = {hex("#d9483b"), hex("#2f7fb8"), hex("#e2a52e"), hex("#4fa36a")};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p = c + glm::vec3(-30.0f + 8.0f * (i % 4), 0, 16.0f + 4.0f * (i / 4));
        // Level and colour are two draws in two statements, in this order, for the same reason as
        // the house sizes in build_town.
        const int level = pick(2);
        const Color color = boxes[pick(4)];
        blk_.box({p.x, c.y + 1.3f + 2.6f * level, p.z}, {6.0f, 2.6f, 2.5f}, color);
    }
    blk_.cyl(c + glm::vec3(30, 9, 8), 0.8f, 18, hex("#e2a52e"), true, 6);
    // The arm covers x 16 to 32 and so passes over the mast at x 30.
    blk_.box(c + glm::vec3(24, 18, 8), {16, 1, 1}, hex("#e2a52e"), 0.0f, false);
    spawns.chest.push_back(c + glm::vec3(-24, 0.05f, -12));
    crates(c, 44, 20);
    loot_ring(c, 40, 7);
}

void Pois::build_mine(const glm::vec3& c) {
    const Color timber = hex("#6e4a25");
    blk_.box(c + glm::vec3(-4, 2.4f, 0), {0.8f, 4.8f, 0.8f}, timber);
    blk_.box(c + glm::vec3(4, 2.4f, 0), {0.8f, 4.8f, 0.8f}, timber);
    blk_.box(c + glm::vec3(0, 5.0f, 0), {9.6f, 0.8f, 1.0f}, timber);
    blk_.box(c + glm::vec3(0, 3.0f, 4.2f), {12, 6, 0.8f}, hex("#4a4a4f"));
    house(c + glm::vec3(-14, 0, 12), 10, 8, 4.0f, 0.3f, hex("#8a7a66"), hex("#4a4a4f"), {.gable = false});
    house(c + glm::vec3(14, 0, 12), 10, 8, 4.0f, -0.3f, hex("#8a7a66"), hex("#4a4a4f"), {.gable = false});
    for (float sx : {-3.0f, 3.0f})
        for (float sz : {-3.0f, 3.0f}) blk_.cyl(c + glm::vec3(-20 + sx, 6, -12 + sz), 0.25f, 12, timber, true, 5);
    // The deck spans 12.0 to 12.4 m on top of the 12 m posts, with the chest just above it.
    blk_.box(c + glm::vec3(-20, 12.2f, -12), {8, 0.4f, 8}, hex("#8a6a45"));
    spawns.chest.push_back(c + glm::vec3(-20, 12.5f, -12));
    // The peak of 15.7 m clears the deck by 3.3 m. About 1.7 s at 6 m/s carries an unsteered
    // fighter some 10 m, to z -14 on a deck that reaches from -16 to -8.
    pad(c + glm::vec3(-20, 0, -4), {0, 13.2f, -6});
    spawns.chest.push_back(c + glm::vec3(-10, 0.05f, 13));
    crates(c, 34, 14);
    loot_ring(c, 30, 5);
}

void Pois::build_tower(const glm::vec3& c) {
    blk_.box(c + glm::vec3(0, 19, 0), {6, 38, 6}, hex("#d8dde4"));
    // Bands at 5 to 35 m, 0.4 m wider than the shaft, so they stand out 0.2 m on each side.
    for (int i = 0; i < 6; ++i)
        blk_.box(c + glm::vec3(0, 5.0f + 6.0f * i, 0), {6.4f, 0.6f, 6.4f}, hex("#a9b2bd"), 0.0f, false);
    blk_.box(c + glm::vec3(0, 38.4f, 0), {22, 0.8f, 22}, hex("#b9c2cd"));
    for (int i = 0; i < 4; ++i) {
        const float a = TAU * i / 4.0f;
        blk_.box(c + glm::vec3(std::cos(a) * 10.6f, 39.4f, std::sin(a) * 10.6f), {0.4f, 1.2f, 22}, hex("#8a939e"),
                 a + PI / 2, false);
    }
    // Both deck chests lie 6 m out on each axis, clear of the shaft's 3 m half width, at the
    // deck's top of 38.8.
    spawns.chest.push_back(c + glm::vec3(6, 38.8f, 6));
    spawns.chest.push_back(c + glm::vec3(-6, 38.8f, -6));
    pad(c + glm::vec3(0, 0, 12), {0, 39.6f, -5});
    pad(c + glm::vec3(12, 0, 0), {-5, 39.6f, 0});
    house(c + glm::vec3(-22, 0, 8), 9, 8, 3.6f, 0.6f, hex("#d8dde4"), hex("#5b6f8a"), {.gable = false});
    crates(c, 26, 10);
    loot_ring(c, 24, 6);
}

}  // namespace zd::game

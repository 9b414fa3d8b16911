/*
 * Raises the places and camps one step per process call: build seeds the generator and resets the
 * counter, then each step looks up ground height, fills blk_ with solid shapes and hands them to
 * this node at its end. Breakable props and spawn points skip blk_ and are created or appended at
 * once. The draws for houses, crates, loot and camps share rng_, so adding, dropping or reordering
 * one shifts those after it. The step past the last place builds the camps, and built is emitted
 * right after it.
 */
#include "game/world/pois.h"

#include <algorithm>
#include <cmath>

#include "game/world/terrain.h"
#include "game/world/world_data.h"

namespace zd::game {

namespace {

constexpr float TAU = 6.28318530717958647692f;

}  // namespace

const std::array<Color, 6> Pois::WALLS = {Color::from_hex("#e8d5b7"), Color::from_hex("#d9c3a5"),
                                    Color::from_hex("#c9d6df"), Color::from_hex("#e2c7c0"),
                                    Color::from_hex("#cfd9c2"), Color::from_hex("#dcd0e8")};
const std::array<Color, 5> Pois::ROOFS = {Color::from_hex("#b5523b"), Color::from_hex("#8a4b38"),
                                          Color::from_hex("#5b6f8a"), Color::from_hex("#6d5d4b"),
                                          Color::from_hex("#3f5f4a")};

glm::vec3 turned(float yaw, const glm::vec3& v) {
    return basis_from_euler({0.0f, yaw, 0.0f}) * v;
}

// A house has its door on its local -z side, so the yaw must point local +z away from center. A
// house 10 m along +z gets atan2(0, 10) = 0, and its door side already looks back at the centre.
float face_center(const glm::vec3& pos, const glm::vec3& center) {
    return std::atan2(pos.x - center.x, pos.z - center.z);
}

Pois::Pois() : Node3D("Pois") {}

glm::vec3 Pois::pad_velocity(const glm::vec3& aim) {
    return {aim.x, std::sqrt(2.0f * GRAVITY * (aim.y + 2.5f)), aim.z};
}

// The pointer goes into poi_list, so a later build step that grows the list can leave it dangling.
// A place whose step has not run yet also gives null.
const glm::vec3* Pois::center_of(std::string_view id) const {
    for (const auto& p : poi_list)
        if (p.id == id) return &p.pos;
    return nullptr;
}

// The terrain is kept by pointer and read in later steps, so it must outlive the build.
void Pois::build(const Terrain& t) {
    terrain = &t;
    rng_.seed(SEED);
    next_ = 0;
    running_ = true;
    done_ = false;
}

void Pois::build_now(const Terrain& t) {
    build(t);
    while (running_) process(0.0);
}

void Pois::process(double) {
    if (!running_) return;
    build_step(next_++);
    // next_ is already advanced here: steps 0 to 9 are places, step 10 is the camps, and 11 ends
    // the run. The flags change before the signal so that a listener sees is_built() as true.
    if (next_ > PLACE_COUNT) {
        running_ = false;
        done_ = true;
        built.emit();
    }
}

void Pois::build_step(int i) {
    blk_ = MeshUtil::Blk{};
    if (i < PLACE_COUNT) {
        const WorldData::Poi& p = WorldData::POIS[i];
        // The table's 2D position holds x and z, so p.pos.y is the world z.
        const glm::vec3 c(p.pos.x, ground(p.pos.x, p.pos.y), p.pos.y);
        poi_list.push_back({p.id, p.name, p.kind, c, p.tier});
        using Layout = void (Pois::*)(const glm::vec3&);
        static const std::array<std::pair<std::string_view, Layout>, 10> LAYOUTS{{
            {"town", &Pois::build_town},
            {"castle", &Pois::build_castle},
            {"lodge", &Pois::build_lodge},
            {"market", &Pois::build_market},
            {"swamp_huts", &Pois::build_swamp_huts},
            {"forge", &Pois::build_forge},
            {"labs", &Pois::build_labs},
            {"docks", &Pois::build_docks},
            {"mine", &Pois::build_mine},
            {"tower", &Pois::build_tower},
        }};
        // A kind without a row here still gets its record in poi_list but no structure.
        for (const auto& [kind, layout] : LAYOUTS)
            if (kind == p.kind) (this->*layout)(c);
    } else {
        for (const glm::vec2& cp : WorldData::CAMPS) camp({cp.x, ground(cp.x, cp.y), cp.y});
    }
    blk_.finish(this);
    blk_ = MeshUtil::Blk{};
}

float Pois::ground(float x, float z) const {
    return terrain ? terrain->height_at(x, z) : 0.0f;
}

// Uses one draw; size must be above zero because it is the divisor.
int Pois::pick(int size) {
    return static_cast<int>(rng_.next_u32() % static_cast<std::uint32_t>(size));
}

// Cuts a wall into boxes around its openings, whose offsets run from the wall's middle and must be
// sorted left to right without overlap. For length 10 and a 1.4 wide window at -2.8, the first
// piece spans -5 to -3.5, then come a sill below and a lintel above, and the cursor moves on to
// -2.1.
void Pois::wall_at(const glm::vec3& c, float yaw, float length, float h, float t,
                   const std::vector<Opening>& openings, const Color& color) {
    auto piece = [&](float a, float b, float y0, float y1) {
        const glm::vec3 local((a + b) * 0.5f, (y0 + y1) * 0.5f, 0.0f);
        blk_.box(c + turned(yaw, local), {b - a, y1 - y0, t}, color, yaw);
    };
    float cursor = -length / 2;
    for (const Opening& o : openings) {
        const float l = o.offset - o.width / 2, r = o.offset + o.width / 2;
        // The 0.01 margins here and below keep slivers out of the mesh when an opening touches an
        // edge or another opening.
        if (l > cursor + 0.01f) piece(cursor, l, 0.0f, h);
        if (o.bottom > 0.01f) piece(l, r, 0.0f, o.bottom);
        if (o.top < h - 0.01f) piece(l, r, o.top, h);
        cursor = r;
    }
    if (cursor < length / 2 - 0.01f) piece(cursor, length / 2, 0.0f, h);
}

void Pois::house(const glm::vec3& c, float w, float d, float h, float yaw, const Color& wall, const Color& roof,
                 const HouseOpts& o) {
    houses.push_back(c);
    auto at = [&](float x, float y, float z) { return c + turned(yaw, {x, y, z}); };
    blk_.box(at(0, -0.1f, 0), {w, 0.3f, d}, o.floor, yaw);
    // Window tops stay at 2.4 m for tall walls and 0.6 m below the top for low ones; both rules
    // give 2.4 at h = 3, so there is no jump.
    const float wh = h > 3.0f ? 2.4f : h - 0.6f;
    const Opening door{0.0f, 1.9f, 0.0f, 2.6f};
    auto window = [&](float offset) { return Opening{offset, 1.4f, 1.0f, wh}; };
    std::vector<Opening> front{door};
    // wall_at needs this left-to-right order.
    if (o.windows) front = {window(-0.28f * w), door, window(0.28f * w)};
    wall_at(at(0, 0, -d / 2 + 0.15f), yaw, w, h, 0.3f, front, wall);
    std::vector<Opening> back, side;
    if (o.windows) {
        back = {window(-0.28f * w)};
        side = {window(0.0f)};
    }
    wall_at(at(0, 0, d / 2 - 0.15f), yaw, w, h, 0.3f, back, wall);
    // The quarter turn makes the wall's length run along the depth d.
    wall_at(at(-(w / 2 - 0.15f), 0, 0), yaw + TAU / 4, d, h, 0.3f, side, wall);
    wall_at(at(w / 2 - 0.15f, 0, 0), yaw + TAU / 4, d, h, 0.3f, side, wall);
    blk_.box(at(0, h + 0.125f, 0), {w + 0.5f, 0.25f, d + 0.5f}, roof, yaw);
    if (o.gable) blk_.prism(at(0, h + 1.15f, 0), {w + 0.7f, 1.8f, d + 0.7f}, roof.darkened(0.1f), yaw);
    if (o.chest) spawns.chest.push_back(at(w / 2 - 1.1f, 0.05f, d / 2 - 1.1f));
    spawns.loot.push_back(at(-w / 4, 0.2f, 0));
}

void Pois::crates(const glm::vec3& c, float radius, int count) {
    for (int i = 0; i < count; ++i) {
        const double a = rng_.randf() * TAU;
        const double r = rng_.range(2.0, radius);
        PropType type = rng_.randf() < 0.75 ? PropType::crate : PropType::barrel;
        // This draw happens even for a barrel and overrides the type, so the shares are about
        // 67.5% crates, 22.5% barrels and 10% pallets.
        if (rng_.randf() < 0.1) type = PropType::pallet;
        const float yaw = static_cast<float>(rng_.randf() * TAU);
        const float x = c.x + static_cast<float>(std::cos(a) * r), z = c.z + static_cast<float>(std::sin(a) * r);
        Destructible::make(this, type, {x, ground(x, z), z}, yaw);
    }
}

void Pois::loot_ring(const glm::vec3& c, float radius, int count) {
    for (int i = 0; i < count; ++i) {
        const double a = rng_.randf() * TAU;
        const double r = rng_.range(3.0, radius);
        const float x = c.x + static_cast<float>(std::cos(a) * r), z = c.z + static_cast<float>(std::sin(a) * r);
        spawns.loot.push_back({x, ground(x, z) + 0.2f, z});
    }
}

void Pois::pad(const glm::vec3& pos, const glm::vec3& aim, const Color& color) {
    spawns.pad.push_back({pos, pad_velocity(aim), color});
    blk_.cyl(pos + glm::vec3(0, 0.1f, 0), 1.6f, 0.2f, Color::from_hex("#2a3040"), true, 12);
}

void Pois::camp(const glm::vec3& c) {
    // The colour is drawn before the yaw and the crates; swapping them would change every later
    // camp.
    const Color color = ROOFS[pick(5)];
    const float yaw = static_cast<float>(rng_.randf() * TAU);
    blk_.prism(c + glm::vec3(0, 1.1f, 0), {3.6f, 2.2f, 3.4f}, color, yaw);
    blk_.cyl(c + glm::vec3(4, 0.1f, 2), 0.9f, 0.2f, Color::from_hex("#4a3f38"), false, 8);
    spawns.chest.push_back(c + glm::vec3(-3, 0.05f, 1));
    spawns.loot.push_back(c + glm::vec3(2, 0.2f, -3));
    crates(c, 8.0f, 4);
}

}  // namespace zd::game

/*
 * Scatters trees, rocks and bushes over the terrain and draws them as instanced meshes. populate
 * resets the state, then process calls advance, which first scans a jittered grid and lets place
 * sort accepted points into square blocks by kind. Once the scan is complete, each block becomes
 * one TreeBody with the colliders and one multimesh per kind, and populated is emitted at the end.
 * The scan and place share rng_, so peers need the same seed, grid spacing and draw order to get
 * the same props and block numbers.
 */
#include "game/world/props.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/multi_mesh_instance.h"
#include "game/core/game.h"
#include "game/net/net.h"
#include "game/world/mesh_util.h"
#include "game/world/terrain.h"
#include "game/world/tree_body.h"
#include "game/world/world_data.h"

namespace zd::game {
namespace {

constexpr double TAU = 6.28318530717958647692;

Color hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

using MU = MeshUtil;

std::vector<MeshPart> pine_trunk() {
    return {MU::part(MU::cyl_mesh(0.22f, 0.32f, 2.4f, 6), {0, 1.2f, 0}, hex(0x6b4a2b))};
}

// Parts are placed by their centre, so a trunk 2.4 high sits at y 1.2. Each model stands on the
// origin because place puts the origin near the ground.
MeshRef build_mesh(PropKind k) {
    std::vector<MeshPart> p;
    auto cone = [](float r, float h) { return MU::cyl_mesh(0.0f, r, h, 7); };
    switch (k) {
        case PropKind::pine:
            p = pine_trunk();
            p.push_back(MU::part(cone(2.1f, 3.0f), {0, 3.0f, 0}, hex(0x2f7a3c)));
            p.push_back(MU::part(cone(1.7f, 2.6f), {0, 4.5f, 0}, hex(0x3a8a48)));
            p.push_back(MU::part(cone(1.2f, 2.2f), {0, 5.9f, 0}, hex(0x2f7a3c)));
            return MU::combine(p, 0.05f);
        case PropKind::pine_snow:
            p = pine_trunk();
            p.push_back(MU::part(cone(2.1f, 3.0f), {0, 3.0f, 0}, hex(0x3d6e58)));
            // The white cone starts at 2.9 m with radius 1.75, where the green one has narrowed to
            // about 1.1, so it covers the upper part and leaves a green skirt below.
            p.push_back(MU::part(cone(1.75f, 1.4f), {0, 3.6f, 0}, hex(0xf2f7fc)));
            p.push_back(MU::part(cone(1.7f, 2.6f), {0, 4.5f, 0}, hex(0x467a63)));
            p.push_back(MU::part(cone(1.4f, 1.2f), {0, 5.0f, 0}, hex(0xf2f7fc)));
            p.push_back(MU::part(cone(1.2f, 2.2f), {0, 5.9f, 0}, hex(0xf2f7fc)));
            return MU::combine(p, 0.05f);
        case PropKind::round:
            p.push_back(MU::part(MU::cyl_mesh(0.25f, 0.36f, 3.2f, 6), {0, 1.6f, 0}, hex(0x6b4a2b)));
            p.push_back(MU::part(MU::sphere_mesh(2.0f, 8, 5), {0, 4.3f, 0}, hex(0x58a84a)));
            p.push_back(MU::part(MU::sphere_mesh(1.4f, 8, 5), {1.1f, 3.6f, 0.5f}, hex(0x4d9a42)));
            p.push_back(MU::part(MU::sphere_mesh(1.3f, 8, 5), {-0.9f, 3.7f, -0.6f}, hex(0x62b552)));
            return MU::combine(p, 0.08f);
        case PropKind::dead: {
            const Color c = hex(0x4b3f3a);
            p.push_back(MU::part(MU::cyl_mesh(0.08f, 0.34f, 4.4f, 5), {0, 2.2f, 0}, c));
            p.push_back(MU::part(MU::cyl_mesh(0.04f, 0.12f, 2.0f, 4), {0.7f, 3.5f, 0}, c, {0, 0, -0.9f}));
            p.push_back(
                MU::part(MU::cyl_mesh(0.04f, 0.1f, 1.7f, 4), {-0.6f, 3.0f, 0.2f}, c, {0.3f, 0, 0.9f}));
            p.push_back(
                MU::part(MU::cyl_mesh(0.03f, 0.08f, 1.2f, 4), {0.1f, 3.9f, -0.5f}, c, {-0.8f, 0, 0.1f}));
            return MU::combine(p, 0.03f);
        }
        case PropKind::cactus: {
            const Color c = hex(0x4f9a58);
            const float half_pi = 1.57079632679f;
            p.push_back(MU::part(MU::cyl_mesh(0.38f, 0.42f, 3.6f, 8), {0, 1.8f, 0}, c));
            p.push_back(MU::part(MU::sphere_mesh(0.38f, 8, 4), {0, 3.6f, 0}, c));
            // The quarter turn lays the cylinder on its side, reaching from x 0.1 to 1.3, where
            // the upright piece on the next line takes over.
            p.push_back(MU::part(MU::cyl_mesh(0.22f, 0.22f, 1.2f, 6), {0.7f, 1.9f, 0}, c, {0, 0, half_pi}));
            p.push_back(MU::part(MU::cyl_mesh(0.22f, 0.22f, 1.3f, 6), {1.25f, 2.5f, 0}, c));
            p.push_back(MU::part(MU::cyl_mesh(0.2f, 0.2f, 1.0f, 6), {-0.6f, 2.4f, 0}, c, {0, 0, half_pi}));
            p.push_back(MU::part(MU::cyl_mesh(0.2f, 0.2f, 1.1f, 6), {-1.05f, 2.9f, 0}, c));
            return MU::combine(p, 0.0f);
        }
        case PropKind::rock:
            // White and light grey leave room for the instance colour, which brings in the biome's
            // rock tone.
            p.push_back(MU::part(MU::sphere_mesh(1.0f, 6, 4), {0, 0.55f, 0}, Color(1, 1, 1), {0, 0, 0},
                                 {1.0f, 0.75f, 0.9f}));
            p.push_back(MU::part(MU::sphere_mesh(0.6f, 6, 3), {0.7f, 0.3f, 0.4f}, Color(0.9f, 0.9f, 0.9f),
                                 {0, 0, 0}, {1.0f, 0.8f, 1.0f}));
            return MU::combine(p, 0.16f);
        case PropKind::bush:
            p.push_back(MU::part(MU::sphere_mesh(0.8f, 7, 4), {0, 0.45f, 0}, hex(0x4f9a48), {0, 0, 0},
                                 {1.2f, 0.8f, 1.0f}));
            p.push_back(MU::part(MU::sphere_mesh(0.55f, 6, 3), {0.7f, 0.35f, 0.3f}, hex(0x5aa852)));
            return MU::combine(p, 0.05f);
        case PropKind::drybush:
            p.push_back(MU::part(MU::sphere_mesh(0.6f, 6, 3), {0, 0.3f, 0}, hex(0xa89a55), {0, 0, 0},
                                 {1.3f, 0.6f, 1.1f}));
            return MU::combine(p, 0.08f);
    }
    return nullptr;
}

// The collider of a kind at scale 1: hp, wood, radius, height and centre above the base.
struct ColliderSpec {
    float hp, wood, radius, height, center;
};

// The values are for scale 1 and the caller multiplies them; s matters here just for rocks. A rock
// of size 1.2 gets no collider and one of 1.4 does, while bushes have none at any size.
std::optional<ColliderSpec> collider_of(PropKind k, float s) {
    switch (k) {
        case PropKind::pine:
        case PropKind::pine_snow:
            return ColliderSpec{90, 25, 0.5f, 6.0f, 3.0f};
        case PropKind::round:
            return ColliderSpec{80, 22, 0.5f, 5.0f, 2.5f};
        case PropKind::dead:
            return ColliderSpec{60, 15, 0.45f, 4.5f, 2.2f};
        case PropKind::cactus:
            return ColliderSpec{40, 8, 0.5f, 3.6f, 1.8f};
        case PropKind::rock:
            // The negative hp is a marker that instantiate_block passes on as -1 without scaling
            // it.
            if (s > 1.3f) return ColliderSpec{-1, 0, 1.0f, 1.6f, 0.6f};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Instance colours are linear; the scatter's colours are sRGB like the vertex colours they tint.
Color to_linear(const Color& c) {
    // The sRGB curve: 0.5 becomes about 0.214, and values up to 0.04045 use the straight part.
    // Alpha is left as it is.
    auto f = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

bool casts_shadow(PropKind k) {
    return k == PropKind::pine || k == PropKind::round || k == PropKind::pine_snow || k == PropKind::dead;
}

}  // namespace

PropsQuality PropsQuality::current() {
    // Without a Game the struct's default values apply.
    const Game* g = Game::ptr();
    if (!g) return {};
    return {g->quality.grid, g->quality.tree_range, g->quality.prop_range};
}

const char* prop_kind_name(PropKind k) {
    // Indexed by the enum value, so the names must follow the order of PropKind.
    static const char* names[] = {"pine", "pine_snow", "round", "dead", "cactus", "rock", "bush", "drybush"};
    return names[static_cast<int>(k)];
}

MeshRef Props::mesh_of(PropKind k) {
    // The cache is static, so every Props shares one mesh per kind, built on first use.
    static std::array<MeshRef, PROP_KIND_COUNT> meshes;
    auto& m = meshes[static_cast<int>(k)];
    if (!m) m = build_mesh(k);
    return m;
}

Props::Props() : Node3D("Props") {}

Props::~Props() = default;

// The first row that passes wins, and the limits rise down the list. In the first biome a roll of
// 0.09 skips round at 0.075 and gives a bush. On steep ground a roll of 0.05 also ends up as a
// bush, because a failed condition falls through to later rows; a roll of 0.5 gives nothing.
std::optional<PropKind> Props::kind_for(int biome, double roll, bool flat, float h) {
    struct Row {
        double below;
        bool needs_flat;
        float below_h;  // the height condition (h < below_h), or infinity
        PropKind kind;
    };
    constexpr float ANY = 1e30f;
    static const std::vector<Row> rows[WorldData::BIOME_COUNT] = {
        {{0.075, true, ANY, PropKind::round},
         {0.11, false, ANY, PropKind::bush},
         {0.13, false, ANY, PropKind::rock}},
        {{0.26, true, ANY, PropKind::pine},
         {0.36, true, ANY, PropKind::round},
         {0.43, false, ANY, PropKind::bush},
         {0.45, false, ANY, PropKind::rock}},
        {{0.05, true, ANY, PropKind::cactus},
         {0.075, false, ANY, PropKind::drybush},
         {0.11, false, ANY, PropKind::rock},
         {0.118, true, ANY, PropKind::dead}},
        {{0.15, true, 38.0f, PropKind::pine_snow}, {0.2, false, ANY, PropKind::rock}},
        {{0.2, true, ANY, PropKind::dead},
         {0.28, false, ANY, PropKind::bush},
         {0.3, false, ANY, PropKind::rock}},
        {{0.025, true, ANY, PropKind::dead}, {0.11, false, ANY, PropKind::rock}},
    };
    if (biome < 0 || biome >= WorldData::BIOME_COUNT) return std::nullopt;
    for (const Row& r : rows[biome]) {
        if (roll >= r.below) continue;
        if (r.needs_flat && !flat) continue;
        if (!(h < r.below_h)) continue;
        return r.kind;
    }
    return std::nullopt;
}

void Props::populate(const Terrain& t, int seed_value, const PropsQuality& quality) {
    terrain = &t;
    quality_ = quality;
    const Net* net = Net::ptr();
    // In an active net game the spacing ignores the local quality setting; otherwise peers with
    // different settings would scan different points and disagree on the props.
    GRID = (net && net->active()) ? 11.0 : quality.grid;
    // Written as a negation so that NaN is caught along with zero and negative values, with which
    // the scan would never reach its limit.
    if (!(GRID > 0.5)) GRID = 11.0;
    // The registry is keyed by block index, which starts again from 0, so old entries have to go
    // first.
    TreeBody::clear_registry();
    rng_.seed(static_cast<std::uint64_t>(seed_value));
    blocks_.clear();
    // Builds the meshes up front so that later steps find them in the cache.
    for (int k = 0; k < PROP_KIND_COUNT; ++k) mesh_of(static_cast<PropKind>(k));
    material_ = MeshUtil::vertex_color_material(0.9f);
    column_ = 0;
    next_block_ = 0;
    instances_ = 0;
    stage_ = Stage::Scan;
}

void Props::populate_now(const Terrain& t, int seed_value, const PropsQuality& quality) {
    populate(t, seed_value, quality);
    // With blocking on, one call runs through both stages and returns true.
    while (!advance(true)) {
    }
}

void Props::process(double) {
    if (stage_ == Stage::Scan || stage_ == Stage::Bodies) advance(false);
}

// Does one slice of work, or the whole rest when blocking, and returns true once Done. Its place
// is kept in column_ and next_block_, so the next call carries on where this one stopped.
bool Props::advance(bool blocking) {
    constexpr double LIM = WorldData::PLAY_RADIUS - 20.0;
    while (stage_ == Stage::Scan) {
        const double gx = -LIM + column_ * GRID;
        if (!(gx < LIM)) {
            stage_ = Stage::Bodies;
            break;
        }
        for (int row = 0;; ++row) {
            const double gz = -LIM + row * GRID;
            if (!(gz < LIM)) break;
            // Separate statements fix the draw order, x before z, and both are drawn before any
            // test can reject the point. At spacing 11 the jitter of 4.5 leaves neighbours in a
            // row or column at least 2 m apart.
            const float x = static_cast<float>(gx + rng_.range(-4.5, 4.5));
            const float z = static_cast<float>(gz + rng_.range(-4.5, 4.5));
            // The grid is a square; this cuts its corners down to the circle.
            if (std::sqrt(double(x) * x + double(z) * z) > LIM) continue;
            bool in_zone = false;
            for (const auto& p : WorldData::POIS)
                if (glm::length(glm::vec2(x, z) - p.pos) < p.flat + p.blend * 0.5f + 4.0f) in_zone = true;
            for (const auto& c : WorldData::CAMPS)
                if (glm::length(glm::vec2(x, z) - c) < 14.0f) in_zone = true;
            if (in_zone) continue;
            const float h = terrain->height_at(x, z);
            // The point must lie 0.9 m above height zero and 0.7 m above the local water level,
            // which keeps props off the shore.
            if (h < 0.9f || h < terrain->water_level_at(x, z) + 0.7f) continue;
            if (glm::length(glm::vec2(x, z) - Terrain::VOLCANO) <= 60.0f) continue;
            place(x, z, h, terrain->normal_at(x, z));
        }
        ++column_;
        // Pauses after eight columns. The column was counted just before, so it isn't scanned
        // twice.
        if (column_ % 8 == 0 && !blocking) return false;
    }
    while (stage_ == Stage::Bodies) {
        if (next_block_ >= blocks_.size()) {
            // The stage is set before the signal, so a listener already finds the work finished,
            // and process does nothing from then on.
            stage_ = Stage::Done;
            populated.emit();
            return true;
        }
        const std::size_t before = instances_ / 200;
        instantiate_block(next_block_++);
        // Pauses whenever the running total crosses a multiple of 200: going from 190 to 230
        // stops, from 210 to 230 does not. A block is never split between calls.
        if (instances_ / 200 != before && !blocking) return false;
    }
    return stage_ == Stage::Done;
}

// Draws in a fixed order: roll, size, a second size for rocks, yaw, then the colour and flattening
// draws. A roll that yields no kind ends after one draw.
void Props::place(float x, float z, float h, const glm::vec3& n) {
    const int biome = terrain->biome_at(x, z);
    const double roll = rng_.randf();
    // A normal with y of 0.72 means a slope of about 44 degrees; anything steeper counts as not
    // flat.
    const auto kind = kind_for(biome, roll, n.y >= 0.72f, h);
    if (!kind) return;
    float s = static_cast<float>(rng_.range(0.8, 1.45));
    // Replaces the size drawn above. That first draw is still spent, so skipping it for rocks
    // would shift everything scattered afterwards.
    if (*kind == PropKind::rock) s = static_cast<float>(rng_.range(0.5, 2.6));
    const double yaw = rng_.randf() * TAU;
    glm::vec3 scale(s);
    Color color(1, 1, 1, 1);
    if (*kind == PropKind::rock) {
        const Color rock = WorldData::BIOME_COLORS[biome].rock.lightened(0.15f);
        const float f = static_cast<float>(rng_.range(0.8, 1.15));
        color = Color(rock.r * f, rock.g * f, rock.b * f, 1.0f);
        // Flattens the drawn rock alone; the stored scale stays s, so its collider is sized from
        // s.
        scale.y = s * static_cast<float>(rng_.range(0.6, 1.0));
    } else if (*kind == PropKind::bush) {
        color = Color(1, 1, 1, 1).lerp(Color(0.8f, 1.0f, 0.8f, 1.0f), static_cast<float>(rng_.randf()));
    }
    glm::mat3 sm(1.0f);
    sm[0][0] = scale.x;
    sm[1][1] = scale.y;
    sm[2][2] = scale.z;
    // The scale applies before the yaw, so it acts on the model's own axes. Sinking the base by
    // 0.15 m hides gaps on sloping ground.
    const Transform3 xf(basis_from_euler({0.0f, static_cast<float>(yaw), 0.0f}) * sm, {x, h - 0.15f, z});

    const int bx = static_cast<int>(std::floor((x + WorldData::HALF) / BLOCK));
    const int bz = static_cast<int>(std::floor((z + WorldData::HALF) / BLOCK));
    Block* block = nullptr;
    for (auto& b : blocks_)
        if (b.bx == bx && b.bz == bz) block = &b;
    if (!block) {
        // Blocks are numbered in the order their first prop appears, and that number later
        // identifies the body. Growing the vector can move its elements, so the pointer is looked
        // up afresh for each prop.
        blocks_.push_back({bx, bz, std::to_string(bx) + "," + std::to_string(bz), {}});
        block = &blocks_.back();
    }
    KindList* list = nullptr;
    for (auto& k : block->kinds)
        if (k.kind == *kind) list = &k;
    if (!list) {
        block->kinds.push_back({*kind, {}, {}, {}});
        list = &block->kinds.back();
    }
    // The three lists run in parallel: one index means the same prop in each.
    list->transforms.push_back(xf);
    list->colors.push_back(color);
    list->scales.push_back(s);
}

// Runs after the scan has ended, because the instance count is set once from the finished lists.
void Props::instantiate_block(std::size_t b) {
    const Block& block = blocks_[b];
    auto* body = add<TreeBody>();
    TreeBody::register_body(body, static_cast<int>(b));
    for (const KindList& k : block.kinds) {
        auto* mm = add<MultiMeshInstance3D>();
        mm->set_name(std::string("Props_") + prop_kind_name(k.kind));
        mm->mesh = mesh_of(k.kind);
        mm->material = material_;
        mm->cast_shadow = casts_shadow(k.kind);
        // Bushes use the shorter-named prop range, while rocks and cacti share the range of the
        // trees.
        const bool small = k.kind == PropKind::bush || k.kind == PropKind::drybush;
        mm->visibility_range = {0.0f, small ? quality_.prop_range : quality_.tree_range, 30.0f};
        mm->set_instance_count(k.transforms.size());
        for (std::size_t i = 0; i < k.transforms.size(); ++i) {
            mm->set_instance_transform(i, k.transforms[i]);
            mm->set_instance_color(i, to_linear(k.colors[i]));
            const float s = k.scales[i];
            const glm::vec3 base = k.transforms[i].origin;
            // Kinds without a collider are drawn but get no entry in the body.
            if (const auto c = collider_of(k.kind, s)) {
                PropEntry e;
                e.mm = mm;
                // Ties the collider to its drawn instance, together with mm.
                e.idx = static_cast<int>(i);
                e.pos = base;
                e.kind = prop_kind_name(k.kind);
                // A pine at scale 1.1 gets hp 99, wood 27 (27.5 cut down), radius 0.55 and height
                // 6.6.
                e.hp = c->hp < 0 ? -1.0f : c->hp * s;
                e.wood = static_cast<int>(c->wood * s);
                Transform3 at;
                // The cylinder is placed by its middle, so it is lifted by the scaled centre
                // height from the sunken base.
                at.origin = base + glm::vec3(0.0f, c->center * s, 0.0f);
                body->add_entry(physics::ShapeDesc::cylinder(c->radius * s, c->height * s, at), e);
            }
            // Counts props without a collider too, as the pause in advance goes by drawn
            // instances.
            ++instances_;
        }
    }
}

}  // namespace zd::game

// What the terrain shows: the ground chunks and the water surfaces.
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "game/world/mesh_util.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

constexpr double PI = 3.14159265358979323846;

// The water shader: beside the program's working folder, else in the source tree.
std::string water_shader_path() {
    // A relative path, so the result depends on the folder the program was started in. Being able
    // to open the file is the whole test, and the fallback path is returned unchecked.
    const std::string local = "shaders/water.glsl";
    if (std::ifstream(local).good()) return local;
    return std::string(ZD_SHADERS_DIR) + "/water.glsl";
}

MeshInstance3D* add_surface(Node3D* parent, const std::string& name, MeshData data,
                            std::shared_ptr<Material> mat) {
    auto* mi = parent->add<MeshInstance3D>(Mesh::from_data(std::move(data)), std::move(mat));
    mi->set_name(name);
    mi->cast_shadow = false;
    return mi;
}

}  // namespace

// Looks the shader up and loads it on each call, which is why build_water makes one material for
// all lakes and one for all rivers.
std::shared_ptr<ShaderMaterial> Terrain::water_material(float flow, const Color& shallow, const Color& deep) {
    auto m = ShaderMaterial::from_file(water_shader_path());
    m->set_param("flow", flow);
    m->set_param("shallow", shallow);
    m->set_param("deep", deep);
    return m;
}

// Needs chunks_ still filled, so it runs before the Meshes stage clears them. The ground material
// is made on first use and shared by the chunks and the sea floor.
void Terrain::add_chunk_mesh(int ci) {
    if (!ground_material_) ground_material_ = MeshUtil::vertex_color_material(0.96f);
    const ChunkArrays& c = chunks_[ci];
    MeshData d;
    d.positions = c.positions;
    d.normals = c.normals;
    d.colors.reserve(c.colors.size());
    // The chunk colours carry no alpha, so each gets 1, fully opaque.
    for (const auto& col : c.colors) d.colors.emplace_back(col.r, col.g, col.b, 1.0f);
    d.indices.assign(c.indices.begin(), c.indices.end());
    // Timing starts after the arrays are copied, so mesh_us_ covers creating the mesh and add_us_
    // adding its node.
    const long long t0 = now_us();
    MeshRef mesh = Mesh::from_data(std::move(d));
    const long long t1 = now_us();
    auto* mi = add<MeshInstance3D>(std::move(mesh), ground_material_);
    mi->set_name("Chunk" + std::to_string(ci));
    mesh_us_ += t1 - t0;
    add_us_ += now_us() - t1;
}

void Terrain::build_water() {
    // The island's grid ends in open sea floor at one depth. The floor goes on under the sea to
    // its edge, so the translucent sea shows the same floor beyond the grid and no seam where
    // the grid ends.
    {
        if (!ground_material_) ground_material_ = MeshUtil::vertex_color_material(0.96f);
        // The grid's first corner stands for the whole rim, so the floor meets the island exactly
        // where the edge has that same height.
        const float h = grid_height(0, 0), in = WorldData::HALF, out = 3000.0f;
        // A normal y of 1 means level ground, so no rock is mixed in.
        const glm::vec3 c = ground_color(-in, -in, h, 1.0f);
        MeshData d;
        // Vertices 0 to 3 are the inner corners and 4 to 7 the outer ones in the same order, so
        // outer corner i + 4 belongs to inner corner i.
        d.positions = {{-in, h, -in}, {in, h, -in}, {in, h, in}, {-in, h, in},
                       {-out, h, -out}, {out, h, -out}, {out, h, out}, {-out, h, out}};
        d.normals.assign(8, {0, 1, 0});
        d.colors.assign(8, Color(c.r, c.g, c.b, 1.0f));
        // Each side a quad between the grid's edge and the sea's, facing up.
        for (std::uint32_t i = 0; i < 4; ++i) {
            // The last side wraps round to corner 0. Side 0 gives the triangles 0, 1, 4 and 1, 5,
            // 4.
            const std::uint32_t j = (i + 1) % 4;
            d.indices.insert(d.indices.end(), {i, j, i + 4, j, j + 4, i + 4});
        }
        add_surface(this, "SeaFloor", std::move(d), ground_material_);
    }
    // The sea: one quad at the world's centre, 6000 m on a side, facing up.
    {
        MeshData d;
        const float s = 3000.0f, y = WorldData::SEA_LEVEL - 0.05f;
        d.positions = {{-s, y, -s}, {s, y, -s}, {-s, y, s}, {s, y, s}};
        d.normals.assign(4, {0, 1, 0});
        d.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        d.indices = {0, 2, 1, 1, 2, 3};
        auto sea = water_material(0.0f, {0.2f, 0.58f, 0.72f, 0.72f}, {0.05f, 0.24f, 0.45f, 0.88f});
        // Takes the same s as the corners, so the parameter follows the quad's half side.
        sea->set_param("edge", s);
        water = add_surface(this, "Sea", std::move(d), std::move(sea));
    }
    auto lake_mat = water_material(0.0f, {0.25f, 0.62f, 0.66f, 0.7f}, {0.06f, 0.3f, 0.42f, 0.9f});
    for (std::size_t li = 0; li < lakes_.size(); ++li) {
        const LakeInfo& l = lakes_[li];
        MeshData d;
        auto rim = [&](int i) {
            const double a = 2.0 * PI * i / 56.0;
            // The rim reaches 12% past the lake's own radius: where that is 20 m the surface goes
            // out to 22.4 m. The last point is taken at a full turn, so the ring closes if
            // lake_radius agrees at 0 and 2π.
            const double r = 1.12 * lake_radius(l, static_cast<float>(a));
            return glm::vec3(l.pos.x + static_cast<float>(std::cos(a) * r), l.level,
                             l.pos.y + static_cast<float>(std::sin(a) * r));
        };
        for (int i = 0; i < 56; ++i) {
            const auto base = static_cast<std::uint32_t>(d.positions.size());
            // A fan of 56 separate triangles around the centre, 168 vertices in all. The farther
            // rim point comes first so that they face up.
            d.positions.insert(d.positions.end(), {glm::vec3(l.pos.x, l.level, l.pos.y), rim(i + 1), rim(i)});
            d.indices.insert(d.indices.end(), {base, base + 1, base + 2});
        }
        d.normals.assign(d.positions.size(), {0, 1, 0});
        // One constant coordinate for the whole lake: the middle of the 0 to 1 that rivers use
        // from bank to bank, at distance 0.
        d.uvs.assign(d.positions.size(), {0.5f, 0.0f});
        add_surface(this, "Lake" + std::to_string(li), std::move(d), lake_mat);
    }
    auto river_mat = water_material(1.0f, {0.3f, 0.66f, 0.72f, 0.72f}, {0.08f, 0.34f, 0.46f, 0.88f});
    for (std::size_t ri = 0; ri < rivers_.size(); ++ri) {
        const RiverInfo& r = rivers_[ri];
        // The offset to each bank, so w = 8 gives 10 m either way and a ribbon 20 m wide.
        const float half = 1.25f * r.w;
        const int last = static_cast<int>(r.pts.size()) - 1;
        MeshData d;
        glm::vec3 prev_left(0.0f), prev_right(0.0f);
        float along = 0.0f, prev_along = 0.0f;
        for (int i = 0; i <= last; ++i) {
            const glm::vec2 p = r.pts[i];
            // The direction at a point runs from its previous to its next neighbour, which evens
            // out bends; at the ends the point itself stands in. The two must differ, as a zero
            // vector cannot be normalised.
            const glm::vec2 dir = glm::normalize(r.pts[std::min(i + 1, last)] - r.pts[std::max(i - 1, 0)]);
            const glm::vec2 side = glm::vec2(dir.y, -dir.x) * half;
            const glm::vec3 left(p.x + side.x, r.levels[i], p.y + side.y);
            const glm::vec3 right(p.x - side.x, r.levels[i], p.y - side.y);
            // Grows over skipped segments too, so the texture coordinate stays the distance in
            // metres from the river's first point.
            if (i > 0) along += glm::length(p - r.pts[i - 1]);
            // Leaves out a segment whose later end is at most 5 cm above sea level, or whose two
            // ends are both flagged inside. With one end flagged it is still drawn, so the ribbon
            // has no gap at the transition.
            if (i > 0 && r.levels[i] > WorldData::SEA_LEVEL + 0.05f && !(r.inside[i - 1] && r.inside[i])) {
                d.positions.insert(d.positions.end(), {prev_left, prev_right, left, prev_right, right, left});
                d.uvs.insert(
                    d.uvs.end(),
                    {{0, prev_along}, {1, prev_along}, {0, along}, {1, prev_along}, {1, along}, {0, along}});
            }
            // Updated after skipped segments as well, so the next drawn one starts at its own
            // neighbour and doesn't bridge the gap.
            prev_left = left;
            prev_right = right;
            prev_along = along;
        }
        // Reached with no vertices when all segments were skipped or the river has fewer than two
        // points. The names keep the river's index, so their numbers can have gaps.
        if (d.positions.empty()) continue;
        add_surface(this, "River" + std::to_string(ri), std::move(d), river_mat);
    }
}

}  // namespace zd::game

#pragma once
// The island's ground: the height function computed from the world tables and fixed noises,
// the height and water grids that answer every ground query in play, and the build that turns
// them into chunk meshes, the minimap image, the collider and the water surfaces.
//
// Every caller reaches the ground only through the virtual queries, so a flat pitch can stand
// in for the island. The grid queries are valid once the build has filled the grids.
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/jobs.h"
#include "engine/core/node3d.h"
#include "engine/core/noise.h"
#include "engine/core/signal.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "game/world/world_data.h"

namespace zd::physics {
class StaticBody;
struct HeightMap;
}  // namespace zd::physics

namespace zd::game {

// The arrays of one ground chunk: 21 × 21 vertices (index j × 21 + i) and 2400 indices.
struct ChunkArrays {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> colors;  // sRGB
    std::vector<unsigned> indices;
};

class Terrain : public Node3D {
public:
    static constexpr int CHUNK = 20;
    static constexpr glm::vec2 VOLCANO{625.0f, 35.0f};
    static constexpr float NO_WATER = -1000.0f;

    // How the build runs its batches: on the worker pool, or on the main thread in slices,
    // one frame apart (where there are no threads).
    enum class Jobs { Workers, MainThread };

    Terrain();
    ~Terrain() override;

    // Fits the grid to the quality preset's cell size (5 m whenever the network is active);
    // runs when the terrain is made.
    void configure();
    void configure(double preset_cell);

    float CELL = 5.0f;
    int N = 320;
    int V = 321;
    int CHUNKS = 16;
    const int world_seed = 1337;

    std::vector<float> heights;       // V × V, index zi × V + xi
    std::vector<float> water_levels;  // V × V, or empty before the build

    virtual float height_at(float x, float z) const;
    virtual glm::vec3 normal_at(float x, float z) const;
    std::array<float, WorldData::BIOME_COUNT> biome_weights(float x, float z) const;
    virtual int biome_at(float x, float z) const;
    virtual bool is_water(float x, float z) const;
    float water_level_at(float x, float z) const;

    // Starts the build; it then advances once a frame and reports `progress`, then `built`.
    virtual void generate(Jobs jobs = Jobs::Workers);
    // Runs the whole build now (tests, tools): the same steps without waiting for frames.
    void generate_now(Jobs jobs = Jobs::Workers);
    bool is_built() const { return stage_ == Stage::Done; }

    Signal<float, const std::string&> progress;
    Signal<> built;

    physics::StaticBody* body = nullptr;  // "TerrainBody", group "terrain"
    Node3D* water = nullptr;              // the sea surface
    Image map_image;                      // N / 2 pixels square

    // The arrays of chunk ci (cx = ci mod CHUNKS, cz = ci div CHUNKS), from the built grids.
    ChunkArrays chunk_arrays(int ci) const;

    void process(double dt) override;

    // A material of the water shader with its three parameters.
    static std::shared_ptr<ShaderMaterial> water_material(float flow, const Color& shallow,
                                                          const Color& deep);

    // The derived water bodies (valid once the build has started).
    struct LakeInfo {
        glm::vec2 pos;
        float r, level, seed;
    };
    struct RiverInfo {
        std::vector<glm::vec2> pts;
        std::vector<float> levels;
        float w;
        glm::vec2 box_min, box_max;
        std::vector<unsigned char> inside;
    };
    const std::vector<LakeInfo>& lakes() const { return lakes_; }
    const std::vector<RiverInfo>& rivers() const { return rivers_; }
    float lake_radius(const LakeInfo& lake, float angle) const;

    // Height function parts (valid once the build has started).
    double raw_height(double x, double z) const;
    double natural_height(double x, double z) const;
    double final_height(double x, double z) const;
    double water_level(double x, double z) const;

private:
    enum class Stage { Idle, Rows, Chunks, Meshes, Finish, Done };
    struct Flat {
        glm::vec2 c;
        float flat, blend, target;
    };

    void setup();
    bool advance(bool blocking);
    std::unique_ptr<JobBatch> run_batch(std::size_t count, IndexedJob job, std::size_t slice);
    void row_job(std::size_t zi);
    glm::vec3 ground_color(float x, float z, float h, float ny) const;
    void write_map_pixels(int ci);
    bool build_meshes_step(bool blocking);
    void add_chunk_mesh(int ci);
    void build_body();
    void build_water();
    static long long now_us();
    struct RiverHit {
        double dist, level;
    };
    RiverHit river_query(const RiverInfo& r, double x, double z) const;
    double carve_water(double h, double x, double z) const;
    float lake_level_at(glm::vec2 p, float fallback) const;
    float grid_height(int xi, int zi) const;

    FractalNoise n_h_, n_d_, n_r_, n_w_, n_dune_, n_col_;
    std::vector<LakeInfo> lakes_;
    std::vector<RiverInfo> rivers_;
    std::vector<Flat> flats_;

    Stage stage_ = Stage::Idle;
    Jobs jobs_ = Jobs::Workers;
    std::unique_ptr<JobBatch> batch_;
    std::vector<std::vector<float>> height_rows_, water_rows_;
    std::vector<ChunkArrays> chunks_;
    int next_chunk_ = 0;
    long long map_us_ = 0, mesh_us_ = 0, add_us_ = 0;  // build times, for ZD_DEBUG
    std::shared_ptr<physics::HeightMap> collider_map_;
    std::shared_ptr<StandardMaterial> ground_material_;
};

}  // namespace zd::game

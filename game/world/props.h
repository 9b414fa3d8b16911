#pragma once
// The island's vegetation and rocks: scattered over the built terrain from a fixed seed on a
// jittered grid, so every peer grows the same props in the same order; drawn as one instanced
// mesh per kind per 200 m block, with one TreeBody per block holding the colliders.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace zd::game {

class Terrain;

enum class PropKind { pine, pine_snow, round, dead, cactus, rock, bush, drybush };
constexpr int PROP_KIND_COUNT = 8;
const char* prop_kind_name(PropKind k);

// The quality preset's settings that the scatter reads.
struct PropsQuality {
    double grid = 11.0;         // scatter grid, m (11 whenever the network is active)
    float tree_range = 380.0f;  // visibility of trees and rocks, m
    float prop_range = 180.0f;  // visibility of bushes, m

    // The running game's preset (these defaults without one).
    static PropsQuality current();
};

class Props : public Node3D {
public:
    static constexpr float BLOCK = 200.0f;

    Props();
    ~Props() override;

    double GRID = 11.0;
    const Terrain* terrain = nullptr;

    // Starts the scatter; it advances once a frame and emits `populated` when every block,
    // mesh and collider exists.
    void populate(const Terrain& t, int seed_value = 4242,
                  const PropsQuality& quality = PropsQuality::current());
    // The whole scatter now (tests, tools).
    void populate_now(const Terrain& t, int seed_value = 4242,
                      const PropsQuality& quality = PropsQuality::current());
    bool is_populated() const { return stage_ == Stage::Done; }
    Signal<> populated;

    // The kind a point gets from its biome, roll, flatness (normal y at least 0.72) and height.
    static std::optional<PropKind> kind_for(int biome, double roll, bool flat, float h);

    struct KindList {
        PropKind kind;
        std::vector<Transform3> transforms;
        std::vector<Color> colors;
        std::vector<float> scales;
    };
    struct Block {
        int bx = 0, bz = 0;
        std::string key;              // "bx,bz"
        std::vector<KindList> kinds;  // in order of first use
    };
    const std::vector<Block>& blocks() const { return blocks_; }
    static MeshRef mesh_of(PropKind k);

    void process(double dt) override;

private:
    enum class Stage { Idle, Scan, Bodies, Done };
    bool advance(bool blocking);
    void place(float x, float z, float h, const glm::vec3& n);
    void instantiate_block(std::size_t b);

    Stage stage_ = Stage::Idle;
    Pcg32 rng_;
    PropsQuality quality_;
    std::vector<Block> blocks_;
    int column_ = 0;
    std::size_t next_block_ = 0;
    std::size_t instances_ = 0;
    std::shared_ptr<StandardMaterial> material_;
};

}  // namespace zd::game

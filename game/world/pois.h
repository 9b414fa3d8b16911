#pragma once
// The island's ten named places and twelve camps: houses, walls, towers, stalls and piers as
// one merged static structure per place (one more for all camps), the breakable props around
// them, and the spawn points where the match puts chests, usable objects and floor loot. Its
// draws come from a generator of its own with a fixed seed, so every peer builds the same.
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "game/world/destructible.h"
#include "game/world/mesh_util.h"

namespace zd::game {

class Terrain;

struct PadSpawn {
    glm::vec3 pos{0.0f};  // the pad's centre on the ground
    glm::vec3 vel{0.0f};  // launch velocity, m/s
    Color color;
};

struct Spawns {
    std::vector<glm::vec3> chest, loot, shrine, vending, terminal, spring, board;
    std::vector<PadSpawn> pad;
};

struct PoiRecord {
    std::string_view id, name, kind;
    glm::vec3 pos{0.0f};  // (x, ground height, z)
    int tier = 0;
};

class Pois : public Node3D {
public:
    static constexpr std::uint64_t SEED = 777;
    static constexpr float GRAVITY = 24.0f;  // the fighters' fall acceleration

    static const std::array<Color, 6> WALLS;
    static const std::array<Color, 5> ROOFS;

    Pois();

    const Terrain* terrain = nullptr;
    Spawns spawns;
    std::vector<PoiRecord> poi_list;  // in the order of the places table
    std::vector<glm::vec3> houses;    // floor centres, in build order

    // Starts the build: one place per frame, then the camps; `built` when done.
    void build(const Terrain& t);
    // The whole build now (tests, tools).
    void build_now(const Terrain& t);
    bool is_built() const { return done_; }
    Signal<> built;

    // The centre of a place, or null for an unknown id.
    const glm::vec3* center_of(std::string_view id) const;

    // A launch pad's velocity for an aim: the vertical speed that lifts a fighter aim.y + 2.5 m,
    // the horizontal speed aim.x, aim.z.
    static glm::vec3 pad_velocity(const glm::vec3& aim);

    void process(double dt) override;

private:
    static constexpr int PLACE_COUNT = 10;
    // Builds place i (the camps at PLACE_COUNT).
    void build_step(int i);

    // Building blocks (positions in world space unless said).
    float ground(float x, float z) const;
    int pick(int size);
    struct Opening {
        float offset, width, bottom, top;
    };
    void wall_at(const glm::vec3& c, float yaw, float length, float h, float t, const std::vector<Opening>& openings,
                 const Color& color);
    struct HouseOpts {
        bool gable = true, chest = true, windows = true;
        Color floor = Color::from_hex("#8a7b66");
    };
    void house(const glm::vec3& c, float w, float d, float h, float yaw, const Color& wall, const Color& roof,
               const HouseOpts& o);
    void house(const glm::vec3& c, float w, float d, float h, float yaw, const Color& wall, const Color& roof) {
        house(c, w, d, h, yaw, wall, roof, HouseOpts{});
    }
    void crates(const glm::vec3& c, float radius, int count);
    void loot_ring(const glm::vec3& c, float radius, int count);
    void pad(const glm::vec3& pos, const glm::vec3& aim, const Color& color = Color::from_hex("#4affe8"));
    void camp(const glm::vec3& c);

    void build_town(const glm::vec3& c);
    void build_castle(const glm::vec3& c);
    void build_lodge(const glm::vec3& c);
    void build_market(const glm::vec3& c);
    void build_swamp_huts(const glm::vec3& c);
    void build_forge(const glm::vec3& c);
    void build_labs(const glm::vec3& c);
    void build_docks(const glm::vec3& c);
    void build_mine(const glm::vec3& c);
    void build_tower(const glm::vec3& c);

    Pcg32 rng_;
    MeshUtil::Blk blk_;
    int next_ = 0;  // the next place to build; PLACE_COUNT: the camps
    bool running_ = false;
    bool done_ = false;
};

// The yaw that turns a house at pos to face center.
float face_center(const glm::vec3& pos, const glm::vec3& center);
// A vector of a frame turned by yaw about the vertical.
glm::vec3 turned(float yaw, const glm::vec3& v);

}  // namespace zd::game

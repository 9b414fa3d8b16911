// The terrain build: height rows and chunk arrays on worker jobs, then the map image, the
// meshes, the collider and the water on the main thread, spread over frames.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/os/env.h"
#include "engine/physics/body.h"
#include "game/world/terrain.h"

namespace zd::game {
namespace {

glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
glm::vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
// Splits 0xRRGGBB into channels from 0 to 1: 0x6f6a4e gives 111, 106 and 78 over 255, about (0.44,
// 0.42, 0.31).
glm::vec3 hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

// The edges may be given in falling order: with 0.86 and 0.64, a value of 0.86 gives 0, 0.75 gives
// 0.5 and 0.64 gives 1. They must differ, since their distance is the divisor.
float smoothstepf(float e0, float e1, float v) {
    const float s = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

// Clamps before rounding, so a colour a little above 1 stays 255 instead of wrapping round to a
// dark byte.
std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

long long Terrain::now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The slice size matters on the main thread alone; the worker pool takes the whole batch without
// it.
std::unique_ptr<JobBatch> Terrain::run_batch(std::size_t count, IndexedJob job, std::size_t slice) {
    if (jobs_ == Jobs::MainThread) return run_on_caller(count, std::move(job), slice, "terrain");
    return JobPool::shared().submit(count, std::move(job), "terrain");
}

void Terrain::generate(Jobs jobs) {
    jobs_ = jobs;
    setup();
    progress.emit(0.0f, "Shaping the island...");
    // Both lists get their full length before the batch starts, so each job fills its own slot and
    // the outer vectors never grow under running jobs. The jobs read V and CELL, which must keep
    // their values until the build is done.
    height_rows_.assign(V, {});
    water_rows_.assign(V, {});
    batch_ = run_batch(
        V, [this](std::size_t zi) { row_job(zi); }, 16);
    stage_ = Stage::Rows;
}

void Terrain::generate_now(Jobs jobs) {
    generate(jobs);
    // A blocking step runs on from stage to stage, and the loop calls again if a batch still
    // reports itself unfinished.
    while (!advance(true)) {
    }
}

void Terrain::process(double) {
    if (stage_ != Stage::Idle && stage_ != Stage::Done) advance(false);
}

void Terrain::row_job(std::size_t zi) {
    // Row 0 lies at z = -HALF and each further row CELL metres on; build_body shifts the collider
    // by the same -HALF, so the two must change together.
    const double z = static_cast<double>(zi) * CELL - WorldData::HALF;
    std::vector<float> h(V), w(V);
    for (int xi = 0; xi < V; ++xi) {
        const double x = static_cast<double>(xi) * CELL - WorldData::HALF;
        h[xi] = static_cast<float>(final_height(x, z));
        w[xi] = static_cast<float>(water_level(x, z));
    }
    // The finished rows are moved into slot zi, which no other job of the batch touches.
    height_rows_[zi] = std::move(h);
    water_rows_[zi] = std::move(w);
}

// One step of the build; true once it is complete. Without `blocking` a step that waits for a
// batch or for the next frame returns false at once.
bool Terrain::advance(bool blocking) {
    // A blocking call breaks out of the switch and loops into the next stage, while a non-blocking
    // one mostly returns after a stage so that the next frame picks it up.
    for (;;) {
        switch (stage_) {
            case Stage::Idle:
            case Stage::Done:
                return true;
            case Stage::Rows: {
                if (blocking) batch_->wait();
                if (!batch_->poll()) return false;
                // The Chunks stage takes an empty batch_ as the sign that its own batch has yet to
                // start, so the finished one has to go first.
                batch_.reset();
                heights.assign(static_cast<std::size_t>(V) * V, 0.0f);
                water_levels.assign(static_cast<std::size_t>(V) * V, NO_WATER);
                for (int zi = 0; zi < V; ++zi) {
                    // Row zi goes to index zi × V: with V = 321, row 2 starts at 642. From here on
                    // the grids are complete, which the chunk jobs rely on.
                    std::copy(height_rows_[zi].begin(), height_rows_[zi].end(),
                              heights.begin() + std::size_t(zi) * V);
                    std::copy(water_rows_[zi].begin(), water_rows_[zi].end(),
                              water_levels.begin() + std::size_t(zi) * V);
                }
                height_rows_.clear();
                water_rows_.clear();
                progress.emit(0.3f, "Painting biomes...");
                stage_ = Stage::Chunks;
                if (!blocking) return false;
                break;
            }
            case Stage::Chunks: {
                // Runs on the first visit to this stage; later frames find batch_ set and go
                // straight to the poll.
                if (!batch_) {
                    chunks_.assign(static_cast<std::size_t>(CHUNKS) * CHUNKS, {});
                    batch_ = run_batch(
                        chunks_.size(), [this](std::size_t ci) { chunks_[ci] = chunk_arrays(int(ci)); }, 8);
                }
                if (blocking) batch_->wait();
                if (!batch_->poll()) return false;
                batch_.reset();
                progress.emit(0.6f, "Building terrain meshes...");
                stage_ = Stage::Meshes;
                next_chunk_ = 0;
                // Four bytes per pixel, all starting at 255: N = 320 gives 160 × 160 pixels and
                // 102400 bytes. It has to exist before write_map_pixels runs in the next stage.
                map_image =
                    Image{N / 2, N / 2, std::vector<std::uint8_t>(std::size_t(N / 2) * (N / 2) * 4, 255)};
                if (!blocking) return false;
                break;
            }
            case Stage::Meshes: {
                if (build_meshes_step(blocking)) {
                    // The meshes and the map have taken what they need. With 256 chunks the arrays
                    // hold about 6.5 MB, and clear alone would keep the outer vector's storage.
                    chunks_.clear();
                    chunks_.shrink_to_fit();
                    stage_ = Stage::Finish;
                }
                // Once the last chunk is in, even a non-blocking call goes on to Finish within the
                // same frame.
                if (!blocking && stage_ != Stage::Finish) return false;
                break;
            }
            case Stage::Finish:
                build_body();
                build_water();
                progress.emit(0.85f, "Terrain ready");
                // Set before the signal, so a handler of `built` already sees is_built() return
                // true, with the collider and water in place.
                stage_ = Stage::Done;
                built.emit();
                return true;
        }
    }
}

// Adds chunks until the next 32nd (then waits a frame); true when all are added.
bool Terrain::build_meshes_step(bool blocking) {
    const int total = CHUNKS * CHUNKS;
    const bool debug = os::env_set("ZD_DEBUG");
    while (next_chunk_ < total) {
        // The counter is a member and moves on before the work, so the next frame resumes at the
        // following chunk.
        const int ci = next_chunk_++;
        const long long t0 = now_us();
        write_map_pixels(ci);
        const long long t1 = now_us();
        map_us_ += t1 - t0;
        add_chunk_mesh(ci);
        // Chunks 31, 63, 95 and so on end a slice. Of 256 chunks the last, 255, ends one too, so
        // the following call adds nothing and returns true.
        if (ci % 32 == 31) {
            if (debug)
                logf("chunks map={}ms mesh={}ms add={}ms", map_us_ / 1000, mesh_us_ / 1000, add_us_ / 1000);
            progress.emit(0.6f + 0.2f * static_cast<float>(ci) / static_cast<float>(total),
                          "Building terrain meshes...");
            if (!blocking) return false;
        }
    }
    return true;
}

// Reads the finished grids and writes nothing shared, so many chunks can be computed at once.
// Before the grids are filled, or for an index out of range, the arrays come back empty.
ChunkArrays Terrain::chunk_arrays(int ci) const {
    ChunkArrays out;
    if (heights.empty() || ci < 0 || ci >= CHUNKS * CHUNKS) return out;
    const int cx = ci % CHUNKS, cz = ci / CHUNKS;
    out.positions.reserve(441);
    out.normals.reserve(441);
    out.colors.reserve(441);
    for (int j = 0; j <= CHUNK; ++j) {
        for (int i = 0; i <= CHUNK; ++i) {
            // Neighbouring chunks both compute their shared edge from the same grid index, so no
            // crack opens: column 20 of chunk 0 and column 0 of chunk 1 are both xi = 20.
            const int xi = cx * CHUNK + i, zi = cz * CHUNK + j;
            const float x = xi * CELL - WorldData::HALF, z = zi * CELL - WorldData::HALF;
            const float h = grid_height(xi, zi);
            // The slope comes from the neighbours on either side, even across a chunk border,
            // which keeps the shading continuous. Flat ground gives (0, 1, 0); ground rising 5 m
            // per 5 m cell along x gives (-10, 10, 0), normalised to about (-0.71, 0.71, 0). On
            // the grid's outer edge grid_height is asked for index -1.
            const glm::vec3 n =
                glm::normalize(glm::vec3(grid_height(xi - 1, zi) - grid_height(xi + 1, zi), 2.0f * CELL,
                                         grid_height(xi, zi - 1) - grid_height(xi, zi + 1)));
            glm::vec3 col = ground_color(x, z, h, n.y);
            const float wl = water_levels[std::size_t(zi) * V + xi];
            // Dry points hold NO_WATER, and the margin of 1 keeps the float comparison clear of
            // it. Ground below the level turns 70% mud; above it a pale shore fades out over 1.4
            // m, so 0.7 m up the share is 0.275.
            if (wl > NO_WATER + 1.0f) {
                if (h < wl)
                    col = mix(col, hex(0x6f6a4e), 0.7f);
                else if (h - wl < 1.4f)
                    col = mix(col, hex(0xc9b98a), 0.55f * (1.0f - (h - wl) / 1.4f));
            }
            out.positions.emplace_back(x, h, z);
            out.normals.push_back(n);
            out.colors.push_back(col);
        }
    }
    out.indices.reserve(2400);
    for (int j = 0; j < CHUNK; ++j) {
        for (int i = 0; i < CHUNK; ++i) {
            // The corners of one cell, 21 vertices to a row: cell (0, 0) has 0, 1, 21 and 22 and
            // gives the triangles 0, 21, 1 and 1, 21, 22.
            const unsigned a = j * 21 + i, b = a + 1, c = a + 21, d = c + 1;
            // Counter-clockwise seen from above: both triangles face up.
            out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
        }
    }
    return out;
}

glm::vec3 Terrain::ground_color(float x, float z, float h, float ny) const {
    const auto w = biome_weights(x, z);
    const float v = static_cast<float>(n_col_.at(x, z)) * 0.5f + 0.5f;
    glm::vec3 col(0.0f);
    // The normal's y is the cosine of the slope: no rock up to about 31 degrees, full rock from
    // about 50.
    const float rock_t = smoothstepf(0.86f, 0.64f, ny);
    for (int b = 0; b < WorldData::BIOME_COUNT; ++b) {
        if (w[b] < 0.01f) continue;
        const auto& bc = WorldData::BIOME_COLORS[b];
        const glm::vec3 base = mix(rgb(bc.a), rgb(bc.b), v);
        col += mix(base, rgb(bc.rock), rock_t) * w[b];
    }
    // Sand starts at 3 m and is full at 1.2 m, unless snow or swamp dominates. The tints apply in
    // order, each over the last, so the sea bed covers the sand and the volcano covers both.
    if (h < 3.0f && w[WorldData::SNOW] < 0.5f && w[WorldData::SWAMP] < 0.6f)
        col = mix(col, hex(0xe8d9a2), smoothstepf(3.0f, 1.2f, h));
    if (h < 0.0f) col = mix(col, hex(0x8f8767), smoothstepf(0.0f, -1.5f, h));
    const float vr = glm::length(glm::vec2(x, z) - VOLCANO);
    // Fully dark within 30 m of the centre, half at 45 m and gone at 60 m.
    if (vr < 60.0f) col = mix(col, hex(0x241e20), 1.0f - smoothstepf(30.0f, 60.0f, vr));
    return col;
}

void Terrain::write_map_pixels(int ci) {
    const ChunkArrays& c = chunks_[ci];
    const int cx = ci % CHUNKS, cz = ci / CHUNKS;
    // Takes every second vertex and leaves out the shared far edge, so a chunk fills exactly 10 ×
    // 10 pixels. With 16 chunks a side, vertex (4, 6) of chunk 17 lands on pixel (12, 13).
    for (int j = 0; j < CHUNK; j += 2) {
        for (int i = 0; i < CHUNK; i += 2) {
            const int k = j * 21 + i;
            glm::vec3 col = c.colors[k];
            const float h = c.positions[k].y;
            const int xi = cx * CHUNK + i, zi = cz * CHUNK + j;
            const float wl = water_levels[std::size_t(zi) * V + xi];
            if (wl > NO_WATER + 1.0f && h < wl - 0.1f) col = {0.2f, 0.45f, 0.66f};
            // Comes after the inland water test, so ground below the sea's zero height gets the
            // sea colour even under a lake. It darkens down to 10 m: h = -5 is halfway.
            if (h < -0.1f)
                col = mix({0.16f, 0.34f, 0.55f}, {0.08f, 0.2f, 0.38f}, std::clamp(-h / 10.0f, 0.0f, 1.0f));
            std::uint8_t* p = map_image.pixel(cx * 10 + i / 2, cz * 10 + j / 2);
            p[0] = to_byte(col.r);
            p[1] = to_byte(col.g);
            p[2] = to_byte(col.b);
            p[3] = 255;
        }
    }
}

void Terrain::build_body() {
    collider_map_ = std::make_shared<physics::HeightMap>();
    collider_map_->columns = V;
    collider_map_->rows = V;
    collider_map_->spacing = CELL;
    collider_map_->samples = heights;
    auto b = std::make_unique<physics::StaticBody>("TerrainBody");
    b->set_collision_layer(1);
    b->set_collision_mask(0);
    b->add_to_group("terrain");
    Transform3 at;
    at.origin = {-WorldData::HALF, 0.0f, -WorldData::HALF};
    b->add_shape(physics::ShapeDesc::height_field(collider_map_, at));
    // The tree of nodes takes ownership; `body` is a plain pointer to the child.
    body = static_cast<physics::StaticBody*>(add_child(std::move(b)));
}

}  // namespace zd::game

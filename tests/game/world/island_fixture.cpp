/*
 * Builds the test island twice and hashes it, so that tests can compare a build spread over frames
 * on the main thread with one made by workers. The first call of the accessor runs both builds in
 * order and keeps the second; the first leaves behind its hash, progress reports and frame count.
 */
#include "island_fixture.h"

#include <cstring>

namespace zd::game::testing {
namespace {

struct Hasher {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // FNV-1a over raw bytes: each step depends on the one before, so the same data in another
    // order gives another hash.
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

void build_on_main_thread(Island& is) {
    SceneTree tree;
    auto* t = tree.root()->add<Terrain>();
    // Connected before generation starts, so that the earliest reports are caught too.
    t->progress.connect(
        t, [&](float f, const std::string& text) { is.main_thread_reports.emplace_back(f, text); });
    t->generate(Terrain::Jobs::MainThread);
    // The frame limit ends a build that never finishes. The counter runs on into the props loop,
    // whose limit of 10000 therefore leaves props at least 5000 frames.
    while (!t->is_built() && is.main_thread_frames < 5000) {
        tree.step();
        ++is.main_thread_frames;
    }
    auto* props = tree.root()->add<Props>();
    props->populate(*t);
    while (!props->is_populated() && is.main_thread_frames < 10000) {
        tree.step();
        ++is.main_thread_frames;
    }
    is.main_thread_hash = island_hash(*t, *props);
}

Island& island() {
    // A static local is initialised once, on the first call. The island is never deleted, so
    // references to it stay valid until the process ends.
    static Island* built = [] {
        auto* is = new Island();
        build_on_main_thread(*is);
        is->terrain = is->tree.root()->add<Terrain>();
        is->terrain->generate_now(Terrain::Jobs::Workers);
        is->props = is->tree.root()->add<Props>();
        is->props->populate_now(*is->terrain);
        return is;
    }();
    return *built;
}

const Terrain& terrain() {
    return *island().terrain;
}

std::uint64_t island_hash(const Terrain& t, const Props& p) {
    Hasher h;
    h.bytes(t.heights.data(), t.heights.size() * sizeof(float));
    h.bytes(t.water_levels.data(), t.water_levels.size() * sizeof(float));
    h.bytes(t.map_image.rgba.data(), t.map_image.rgba.size());
    for (const auto& b : p.blocks()) {
        h.bytes(b.key.data(), b.key.size());
        for (const auto& k : b.kinds) {
            h.value(k.kind);
            for (const auto& xf : k.transforms) h.value(xf);
            for (const auto& c : k.colors) h.value(c);
        }
    }
    return h.h;
}

}  // namespace zd::game::testing

// Loads a profile that owns N items: the time should grow in step with N (it grew with N
// squared while each key was looked up by walking the record's keys).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/save.h"

namespace {

void BM_LoadProfileOwningN(benchmark::State& state) {
    const auto n = state.range(0);
    const std::string dir = (std::filesystem::temp_directory_path() / "zd_bench_profile").string();
    zd::os::make_dirs(dir);
    std::string text = "{\"owned\": {\"pistol\": true";
    for (long i = 0; i < n; ++i) text += ",\"item_" + std::to_string(i) + "\": true";
    text += "}}";
    zd::os::write_file_atomic(dir + "/save.json", text);
    zd::SceneTree tree;
    tree.root()->add<zd::game::Db>();
    auto* save = tree.root()->add<zd::game::Save>(dir + "/save.json");
    for (auto _ : state) save->load_game();
    state.SetComplexityN(n);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadProfileOwningN)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

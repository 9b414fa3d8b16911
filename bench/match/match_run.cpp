// One whole offline battle royale, headless (no window, no GPU), from loading to results, for
// the seed given on the command line (default 1). The player stands idle where it lands; the
// bots play. Prints one line per placing and a last line with the run's figures:
//   place=<n> name=<name> kills=<k>
//   result seed=<seed> winner=<name> steps=<fixed steps> sim_s=<simulated seconds>
//          wall_s=<wall seconds> us_per_fighter_step=<µs>
// Two runs with one seed print the same lines apart from the last two figures. A match still
// running after an hour of play is stopped: a line names who still lives, the placings list the
// fallen, and the winner is "none".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "game/actors/player.h"
#include "game/core/boot.h"
#include "game/core/game.h"
#include "game/world/match.h"

namespace {

using namespace zd;
using namespace zd::game;
using WallClock = std::chrono::steady_clock;
constexpr double MAX_PLAY_S = 3600.0;  // simulated; a match ends in well under a quarter of it

struct Placing {
    int place;
    std::string name;
    int kills;
};

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    // A profile of its own, so a run never touches the player's.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zd_match_run_" + std::to_string(seed));
    std::filesystem::create_directories(dir);
    ::setenv("ZD_SAVE", (dir / "save.json").c_str(), 1);
    ::setenv("ZD_DATA_DIR", dir.c_str(), 1);
    ::setenv("ZD_OFFLINE", "1", 1);

    SceneTree tree;
    install_services(tree.root());
    Game& game = Game::get();
    game.host = tree.root()->add<ui::Control>();

    const auto t0 = WallClock::now();
    game.go_to("match", {{"mode", "br"}, {"cfg", {{"seed", seed}}}}, true);
    auto* match = dynamic_cast<Match*>(game.current);
    if (!match) {
        std::printf("match_run: the match did not open\n");
        return 1;
    }
    Weak<Node> alive(match);
    while (match->state == MatchState::loading) tree.step();
    const auto t_play = WallClock::now();
    const std::uint64_t first_step = tree.physics_step_count();
    std::vector<Placing> placings;
    std::string winner = "none";
    std::size_t fighters = 0;
    const auto read_placings = [&] {
        fighters = match->fighters.size();
        for (const Fighter* f : match->fighters)
            if (match->place_of(*f) > 0) placings.push_back({match->place_of(*f), f->display_name, f->kills});
        if (const Fighter* w = match->winner.get()) winner = w->display_name;
    };
    while (alive && game.current == match) {
        // Read before the match leaves: the shell frees it at a frame's end.
        if (match->state == MatchState::over && placings.empty()) read_placings();
        if (match->state != MatchState::over && match->time > MAX_PLAY_S) {
            std::string living;
            for (const Fighter* f : match->fighters) {
                if (!f->alive) continue;
                const glm::vec3 p = f->global_position();
                char at[96];
                std::snprintf(at, sizeof at, " (%.1f, %.1f, %.1f) hp=%.0f", p.x, p.y, p.z, f->hp);
                living += " " + f->display_name + at;
            }
            std::printf("match_run: stopped after %.0f s of play; still alive:%s\n", MAX_PLAY_S, living.c_str());
            read_placings();
            break;
        }
        tree.step();
    }
    const auto t_end = WallClock::now();
    const std::uint64_t steps = tree.physics_step_count() - first_step;
    std::stable_sort(placings.begin(), placings.end(),
                     [](const Placing& a, const Placing& b) { return a.place < b.place; });
    for (const Placing& p : placings)
        std::printf("place=%d name=%s kills=%d\n", p.place, p.name.c_str(), p.kills);
    const double wall_s = std::chrono::duration<double>(t_end - t0).count();
    const double play_us = std::chrono::duration<double, std::micro>(t_end - t_play).count();
    const double per = steps && fighters ? play_us / static_cast<double>(steps * fighters) : 0.0;
    std::printf("result seed=%llu winner=%s steps=%llu sim_s=%.2f wall_s=%.3f us_per_fighter_step=%.3f\n",
                static_cast<unsigned long long>(seed), winner.c_str(), static_cast<unsigned long long>(steps),
                static_cast<double>(steps) * SceneTree::FIXED_DT, wall_s, per);
    std::filesystem::remove_all(dir);
    return 0;
}

// Screenshots of the display pets beside a fighter's body: every kind, in two line-ups. The
// pictures are written under the build folder; the checks ask that each pet shows where it
// stands and that a few colours come out as the catalogue gives them.
#include <cmath>
#include <string>
#include <vector>

#include "game/actors/character.h"
#include "game/actors/pet.h"
#include "game/core/db.h"
#include "shot_stage.h"

namespace zd::game::test {
namespace {

constexpr float PI = 3.14159265f;

float diff(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class PetShots : public ShotStage {
protected:
    Pet* pet(const std::string& id, const glm::vec3& at) {
        std::unique_ptr<Pet> p = Pet::make(Db::get().get_item(id));
        EXPECT_NE(p, nullptr) << id;
        if (!p) return nullptr;
        p->set_position(at);
        p->set_rotation({0, PI + 0.35f, 0});
        return static_cast<Pet*>(stage_->add_child(std::move(p)));
    }
    // The stage without pets and body: what lies behind them.
    Image background(int w, int h) { return renderer_->render_to_image(stage_, cam_, w, h); }
};

TEST_F(PetShots, EveryKindBesideAFighter) {
    const std::vector<std::vector<std::string>> lineups = {
        {"pet_slime", "pet_bunny", "pet_frog", "pet_ball", "pet_pup", "pet_kitty", "pet_penguin",
         "pet_unicorn"},
        {"pet_bot", "pet_drone", "pet_owl", "pet_car", "pet_dragon", "pet_ghost", "pet_phoenix"},
    };
    const int W = 1280, H = 480;
    for (std::size_t l = 0; l < lineups.size(); ++l) {
        camera({0, 1.3f, 5.2f}, {0, 0.75f, 0}, 40.0f);
        const Image bg = background(W, H);
        auto* body = stage_->add<Character>();
        body->set_rotation({0, PI, 0});
        std::vector<glm::vec3> spots;
        const auto& ids = lineups[l];
        const std::size_t left = (ids.size() + 1) / 2;  // the rest stand to the fighter's right
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const float x = i < left ? -0.95f * static_cast<float>(left - i) - 0.1f
                                     : 0.95f * static_cast<float>(i - left + 1) + 0.1f;
            spots.push_back({x, 0, 0.3f});
            pet(ids[i], spots.back());
        }
        const Image img = shot("pets_" + std::to_string(l + 1), W, H, 20);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string kind = rec_str(Db::get().get_item(ids[i]), "kind");
            const bool floats = kind == "robot" || kind == "drone" || kind == "owl" || kind == "dragon" ||
                                kind == "ghost" || kind == "phoenix";
            const glm::vec3 centre = spots[i] + glm::vec3(0, floats ? 0.65f : 0.3f, 0);
            const glm::ivec2 q = pixel_of(centre, W, H);
            const Rgb seen = around(img, q, 3);
            EXPECT_GT(diff(seen, around(bg, q, 3)), 25.0f) << ids[i] << " does not show";
            if (ids[i] == "pet_slime" || ids[i] == "pet_frog") {
                EXPECT_GT(seen.g, seen.r + 20) << ids[i];
            }
            if (ids[i] == "pet_dragon") {
                EXPECT_GT(seen.r, seen.b + 40) << ids[i];
            }
        }
        for (std::size_t i = stage_->child_count(); i-- > 0;)
            if (dynamic_cast<Pet*>(stage_->child(i)) || stage_->child(i) == body)
                stage_->remove_child(stage_->child(i));
    }
}

}  // namespace
}  // namespace zd::game::test

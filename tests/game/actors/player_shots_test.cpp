// Screenshots through the player's own camera: it looks over the right shoulder, so the body
// stands left of the crosshair in the lower half; before a wall it pulls in and the body fills
// more of the view.
#include <memory>

#include "engine/physics/body.h"
#include "game/actors/player.h"
#include "shot_stage.h"

namespace zd::game::test {
namespace {

class PlayerShots : public ShotStage {
protected:
    Player* stand_player(float wall_z = 0.0f) {
        auto* ground = stage_->add<physics::StaticBody>("Ground");
        ground->add_shape(physics::ShapeDesc::box({80, 2, 80}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
        if (wall_z > 0.0f) {
            auto* wall = stage_->add<physics::StaticBody>("Wall");
            wall->add_shape(
                physics::ShapeDesc::box({8, 8, 0.2f}, Transform3(glm::mat3(1.0f), {0, 2, wall_z + 0.1f})));
        }
        Player* p = stage_->add<Player>();
        p->controls_enabled = false;
        p->pitch = -0.15f;
        for (int i = 0; i < 3; ++i) app_->tree().step();  // the camera joins after the first frame
        cam_ = p->camera();
        return p;
    }
    // Pixels that differ from the stage without the player's body, in a rectangle of the view
    // given as fractions of its width and height.
    int body_pixels(const Image& img, const Image& bg, float x0, float x1, float y0, float y1) const {
        return differing(img, bg, static_cast<int>(x0 * img.width), static_cast<int>(y0 * img.height),
                         static_cast<int>(x1 * img.width), static_cast<int>(y1 * img.height));
    }
};

TEST_F(PlayerShots, OverTheRightShoulderAndPulledInBeforeAWall) {
    constexpr int W = 320, H = 200;
    Player* p = stand_player();
    ASSERT_NE(cam_, nullptr);
    const Image img = shot("player_open", W, H);
    p->set_visible(false);
    const Image bg = shot("player_open_empty", W, H, 0);
    p->set_visible(true);
    const int left = body_pixels(img, bg, 0.0f, 0.5f, 0.3f, 1.0f);
    const int right = body_pixels(img, bg, 0.5f, 1.0f, 0.3f, 1.0f);
    EXPECT_GT(left, 600);
    EXPECT_GT(left, 3 * right);
    EXPECT_LT(body_pixels(img, bg, 0.0f, 1.0f, 0.0f, 0.2f), 20);  // the head stays below the top

    app_->tree().root()->remove_child(stage_);
    SetUp();
    Player* q = stand_player(1.2f);
    const Image near = shot("player_wall", W, H);
    q->set_visible(false);
    const Image near_bg = shot("player_wall_empty", W, H, 0);
    EXPECT_GT(body_pixels(near, near_bg, 0.0f, 1.0f, 0.0f, 1.0f), 3 * (left + right));
}

}  // namespace
}  // namespace zd::game::test

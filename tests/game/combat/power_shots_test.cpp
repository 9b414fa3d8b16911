// Screenshots of each power at work on a fighter: the rim shell, the ribbons on its joints and
// the glow on the ground around it. Each picture is compared with the same frame drawn without
// that part, so a part that stops showing fails.
#include <glm/geometric.hpp>
#include <string>

#include "../actors/shot_stage.h"
#include "engine/physics/body.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "game/actors/fighter.h"
#include "game/combat/power_core.h"
#include "game/combat/ribbon_trail.h"
#include "game/combat/weapon_factory.h"

namespace zd::game::test {
namespace {

constexpr int W = 640, H = 400;

// The share of pixels within `r` of `at` whose colour moved by more than 30 between two frames.
double changed_share(const Image& a, const Image& b, glm::ivec2 at, int r) {
    int changed = 0, all = 0;
    for (int y = std::max(0, at.y - r); y < std::min(a.height, at.y + r); ++y)
        for (int x = std::max(0, at.x - r); x < std::min(a.width, at.x + r); ++x) {
            const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
            ++all;
        }
    return all ? static_cast<double>(changed) / all : 0.0;
}

class PowerShots : public ShotStage {
protected:
    void SetUp() override {
        ShotStage::SetUp();
        auto* ground = stage_->add<physics::StaticBody>("Ground");
        ground->add_shape(physics::ShapeDesc::box({200, 2, 200}, Transform3(glm::mat3(1.0f), {0, -1, 0})));
    }

    // A fighter at `at` facing `yaw` that holds the core `id`, started and stepped until active.
    PowerCore& powered(const std::string& id, const glm::vec3& at, float yaw) {
        auto* f = stage_->add<Fighter>();
        f->set_global_position(at);
        f->face_yaw = f->intents.aim_yaw = yaw;
        std::unique_ptr<Weapon> w = WeaponFactory::create(id, *f);
        auto* core = dynamic_cast<PowerCore*>(w.get());
        f->set_slot(1, std::move(w));
        f->select_slot(1);
        fighter_ = f;
        core->begin();
        for (int i = 0; i < 120 && core->state != CoreState::active; ++i) app_->tree().step();
        EXPECT_EQ(core->state, CoreState::active) << id;
        return *core;
    }
    // Looks at the fighter's chest from `offset` away.
    void frame_fighter(const glm::vec3& offset) {
        const glm::vec3 chest = fighter_->global_position() + glm::vec3(0, 1.0f, 0);
        camera(chest + offset, chest, 45.0f);
    }
    glm::ivec2 chest_px() const { return pixel_of(fighter_->global_position() + glm::vec3(0, 1.0f, 0), W, H); }
    Image redraw() { return renderer_->render_to_image(stage_, cam_, W, H); }

    // The shell, the ribbons and the glow each change the frame where they are.
    void expect_parts_show(PowerCore& core, const Image& full, const std::string& what) {
        ASSERT_NE(core.shell(), nullptr);
        core.shell()->set_visible(false);
        const Image no_shell = redraw();
        core.shell()->set_visible(true);
        EXPECT_GT(changed_share(full, no_shell, chest_px(), 80), 0.05) << what << ": shell";

        ASSERT_FALSE(core.ribbons().empty());
        for (const Weak<RibbonTrail>& r : core.ribbons())
            if (RibbonTrail* ribbon = r.get()) ribbon->set_visible(false);
        const Image no_ribbons = redraw();
        for (const Weak<RibbonTrail>& r : core.ribbons())
            if (RibbonTrail* ribbon = r.get()) ribbon->set_visible(true);
        EXPECT_GT(changed_share(full, no_ribbons, {W / 2, H / 2}, W / 2), 0.002) << what << ": ribbons";

        ASSERT_NE(core.glow(), nullptr);
        core.glow()->set_visible(false);
        const Image no_glow = redraw();
        core.glow()->set_visible(true);
        EXPECT_GT(changed_share(full, no_glow, chest_px(), 80), 0.005) << what << ": glow";
    }

    Fighter* fighter_ = nullptr;
};

TEST_F(PowerShots, FlightInTheAir) {
    PowerCore& core = powered("core_flight", {0, 0, 0}, 0.0f);
    fighter_->intents.in_move = {0.0f, 1.0f};
    for (int i = 0; i < 50; ++i) app_->tree().step();
    frame_fighter({6.0f, 0.5f, 1.5f});
    const Image full = shot("power_flight", W, H, 2);
    expect_parts_show(core, full, "flight");
}

TEST_F(PowerShots, SpeedRunning) {
    PowerCore& core = powered("core_speed", {-12, 0, 0}, -1.5707963f);
    fighter_->intents.in_move = {0.0f, 1.0f};
    for (int i = 0; i < 24; ++i) app_->tree().step();
    frame_fighter({-2.0f, 1.5f, 6.5f});
    const Image full = shot("power_speed", W, H, 2);
    expect_parts_show(core, full, "speed");
}

TEST_F(PowerShots, StrengthPunching) {
    PowerCore& core = powered("core_strength", {0, 0, 0}, 0.0f);
    fighter_->intents.in_move = {0.3f, 0.6f};
    fighter_->intents.in_fire = true;
    app_->tree().step();
    fighter_->intents.in_fire = false;
    for (int i = 0; i < 12; ++i) app_->tree().step();
    frame_fighter({-3.0f, 0.8f, -5.5f});
    const Image full = shot("power_strength", W, H, 2);
    expect_parts_show(core, full, "strength");
}

}  // namespace
}  // namespace zd::game::test

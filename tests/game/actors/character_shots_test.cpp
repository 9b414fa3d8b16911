// Screenshots of bodies and held models on a lit stage: every skin, a spread of hats, faces,
// back items and gliders, every weapon model, and strips of a run cycle and an emote. Each
// picture is written under the build folder; the checks ask that every body and model shows
// where it stands, and that a few colours come out as dressed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/mesh_instance.h"
#include "game/actors/character.h"
#include "game/combat/weapon_models.h"
#include "game/combat/weapon_recipes.h"
#include "game/core/db.h"
#include "game/core/display_quality.h"
#include "shot_stage.h"

namespace zd::game::test {
namespace {

constexpr float PI = 3.14159265f;

float diff(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class CharacterShots : public ShotStage {
protected:
    Character* body(const glm::vec3& at, const Record& look, const Record& over = Record::object(),
                    bool facing_camera = true) {
        auto c = std::make_unique<Character>();
        c->apply_look(look, over);
        c->set_position(at);
        if (facing_camera) c->set_rotation({0, PI, 0});
        return static_cast<Character*>(stage_->add_child(std::move(c)));
    }
    // The stage rendered without the bodies, to tell a body from what is behind it.
    Image background(int w, int h) { return renderer_->render_to_image(stage_, cam_, w, h); }
    void expect_shows(const Image& img, const Image& bg, const glm::vec3& p, const std::string& what, int r = 2,
                      float by = 25.0f) {
        const glm::ivec2 q = pixel_of(p, img.width, img.height);
        EXPECT_GT(diff(around(img, q, r), around(bg, q, r)), by) << what << " does not show at " << q.x << "," << q.y;
    }
};

std::vector<std::string> ids_of(const std::string& cat) {
    std::vector<std::string> ids;
    for (const Record* r : Db::get().of_cat(cat)) ids.push_back(rec_str(*r, "id"));
    return ids;
}

TEST_F(CharacterShots, EverySkin) {
    const std::vector<std::string> skins = ids_of("skin");
    ASSERT_EQ(skins.size(), 33u);
    for (std::size_t page = 0; page < 3; ++page) {
        camera({0, 1.25f, 6.3f}, {0, 0.95f, 0}, 40.0f);
        const Image bg = background(1280, 480);
        std::vector<Character*> bodies;
        for (int i = 0; i < 11; ++i) {
            const std::string& id = skins[page * 11 + i];
            bodies.push_back(body({(i - 5) * 1.0f, 0, 0}, Db::get().skin_look(id)));
        }
        const Image img = shot("skins_" + std::to_string(page + 1), 1280, 480, 3);
        for (int i = 0; i < 11; ++i) expect_shows(img, bg, {(i - 5) * 1.0f, 1.05f, 0.18f}, skins[page * 11 + i]);
        for (Character* b : bodies) stage_->remove_child(b);
    }
}

// A line-up from 6 to 24 m away on the "medium" and "high" presets: each body's shadow starts
// at its feet and runs on along the floor, as dark and sharp on "high" as on "medium".
TEST_F(CharacterShots, ShadowsTouchTheFeetOnMediumAndHigh) {
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.7f));  // the stage's sun
    const glm::vec2 away = glm::normalize(glm::vec2(sun.x, sun.z));       // where shadows fall
    const float reach = -1.6f / sun.y * glm::length(glm::vec2(sun.x, sun.z));  // of a 1.6 m head
    const int W = 960, H = 540;
    // Looking across the way the shadows fall, so that no body hides its own.
    const glm::vec2 ahead(-away.y, away.x);
    std::vector<glm::vec3> feet;
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 f = ahead * (6.5f + i * 4.4f) + away * ((i - 2.0f) * 1.4f);
        feet.push_back({f.x, 0, f.y});
    }
    for (const char* preset : {"medium", "high"}) {
        const QualityPreset& q = *quality_preset(preset);
        renderer_->settings.shadows = q.shadows;
        renderer_->settings.shadow_distance = q.shadow_dist;
        renderer_->settings.msaa = q.msaa;
        camera({0, 3.2f, 0}, glm::vec3(ahead.x, 0, ahead.y) * 12.5f + glm::vec3(0, 0.2f, 0), 60.0f);
        std::vector<Character*> bodies;
        for (const glm::vec3& f : feet) bodies.push_back(body(f, default_look(), Record::object(), false));
        const Image img = shot(std::string("lineup_") + preset, W, H, 3);
        const Rgb lit = around(img, {W - 60, H - 40}, 12);  // open floor, near the camera
        const float open = lit.r + lit.g + lit.b;
        // The darkest of the 5 x 5 pixels around a point: full shadow (the sky's light alone,
        // 0.42 of the open floor here) where a crisp shadow of the legs or body falls; a shadow
        // blurred or cut away from the feet stays lighter.
        auto darkest = [&](glm::ivec2 at) {
            float d = 1e9f;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const Rgb p = around(img, at + glm::ivec2(dx, dy), 0);
                    d = std::min(d, p.r + p.g + p.b);
                }
            return d;
        };
        for (std::size_t i = 0; i < feet.size(); ++i)
            for (const float along : {0.35f, 0.45f, 0.4f * reach, 0.65f * reach}) {
                const glm::ivec2 at = pixel_of(feet[i] + glm::vec3(away.x, 0, away.y) * along, W, H);
                EXPECT_LT(darkest(at), 0.5f * open)
                    << preset << ", body " << i << ": no shadow " << along << " m from the feet, at " << at.x << ","
                    << at.y;
            }
        for (Character* b : bodies) stage_->remove_child(b);
        stage_->remove_child(cam_);
    }
}

TEST_F(CharacterShots, DressedColoursShow) {
    camera({0, 1.2f, 3.2f}, {0, 1.0f, 0}, 40.0f);
    body({-0.6f, 0, 0}, Db::get().skin_look("skin_sprinter"));  // red shirt
    body({0.6f, 0, 0}, Db::get().skin_look("skin_camper"));     // green shirt
    const Image img = shot("shirt_colours", 640, 480, 3);
    const Rgb red = around(img, pixel_of({-0.6f, 1.1f, 0.18f}, 640, 480), 3);
    const Rgb green = around(img, pixel_of({0.6f, 1.1f, 0.18f}, 640, 480), 3);
    EXPECT_GT(red.r, red.g + 40);
    EXPECT_GT(green.g, green.r + 10);
    EXPECT_GT(green.g, green.b + 10);
}

TEST_F(CharacterShots, HatsAndFaces) {
    const std::vector<std::string> hats = ids_of("hat"), faces = ids_of("face");
    ASSERT_EQ(hats.size(), 20u);
    ASSERT_EQ(faces.size(), 10u);
    const Record base = Db::get().skin_look("skin_rookie");
    for (int page = 0; page < 3; ++page) {
        camera({0, 1.75f, 4.0f}, {0, 1.65f, 0}, 34.0f);
        const Image bg = background(1280, 400);
        std::vector<Character*> bodies;
        std::vector<std::string> worn;
        for (int i = 0; i < 10; ++i) {
            const bool face = page == 2;
            const std::string id = face ? faces[i] : hats[page * 10 + i];
            worn.push_back(id);
            bodies.push_back(body({(i - 4.5f) * 0.62f, 0, 0}, base, Record{{face ? "face" : "hat", id}}));
        }
        const Image img = shot(page < 2 ? "hats_" + std::to_string(page + 1) : "faces", 1280, 400, 2);
        for (int i = 0; i < 10; ++i) expect_shows(img, bg, {(i - 4.5f) * 0.62f, 1.63f, 0.2f}, worn[i]);
        // hats that stand up above the head show there
        for (int i = 0; i < 10 && page < 2; ++i) {
            const std::string& id = worn[i];
            if (id == "hat_top" || id == "hat_wizard" || id == "hat_chef" || id == "hat_party")
                expect_shows(img, bg, {(i - 4.5f) * 0.62f, 1.95f, 0}, id + " above the head");
        }
        for (Character* b : bodies) stage_->remove_child(b);
    }
}

TEST_F(CharacterShots, BackItemsFromBehind) {
    const std::vector<std::string> backs = ids_of("back");
    ASSERT_EQ(backs.size(), 12u);
    camera({0, 3.0f, 6.4f}, {0, 0.95f, 0}, 40.0f);  // behind and above: the body faces -z
    const Image bg = background(1280, 480);
    const Record base = Db::get().skin_look("skin_rookie");
    for (int i = 0; i < 12; ++i) {
        Character* b = body({(i - 5.5f) * 1.0f, 0, 0}, base, Record{{"back", backs[i]}}, false);
        b->speed = 3.0f;
    }
    const Image img = shot("back_items", 1280, 480, 40);
    for (int i = 0; i < 12; ++i) expect_shows(img, bg, {(i - 5.5f) * 1.0f, 1.1f, 0.3f}, backs[i]);
}

TEST_F(CharacterShots, Gliders) {
    const std::vector<std::string> gliders = ids_of("glider");
    ASSERT_EQ(gliders.size(), 6u);
    camera({0, 6.5f, 19.0f}, {0, 1.6f, 0}, 40.0f);
    const Image bg = background(1280, 540);
    const Record base = Db::get().skin_look("skin_rookie");
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 3 - 1) * 7.5f, z = i < 3 ? -2.5f : 3.5f;
        Character* b = body({x, 0, z}, base, Record{{"glider", gliders[i]}});
        b->set_mode("glide");
    }
    const Image img = shot("gliders", 1280, 540, 30);
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 3 - 1) * 7.5f, z = i < 3 ? -2.5f : 3.5f;
        expect_shows(img, bg, {x, 2.3f, z}, gliders[i]);
    }
}

TEST_F(CharacterShots, EveryWeaponModel) {
    const char* keys[] = {"pistol", "smg", "rifle", "shotgun", "sniper", "launcher", "bow", "arc",
                          "prism", "hunter", "genesis", "overwatch", "core", "pickaxe", "pickaxe_axe",
                          "pickaxe_hammer", "pickaxe_candy", "pickaxe_saber", "pickaxe_scythe", "bandage",
                          "medkit", "shield_small", "shield_potion", ""};
    const Color accents[] = {Color::from_hex("#4aa8ff"), Color::from_hex("#ffb02e"), Color::from_hex("#b871ff"),
                             Color::from_hex("#6ddc6d")};
    floor_->set_visible(false);
    camera({0, 0, 9.6f}, {0, 0, 0}, 40.0f);
    const Image bg = background(1280, 720);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 24; ++i) {
        const int col = i % 6, row = i / 6;
        // fit each model to its cell: its shapes' centre on the cell's, its length about 1.5 m
        const ModelRecipe r = weapon_recipe(keys[i], accents[row], row + 1);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const ModelPart& p : r.parts) {
            lo = glm::min(lo, p.shape.pos);
            hi = glm::max(hi, p.shape.pos);
        }
        const float len = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) + 0.25f;
        const float scale = std::min(1.45f / len, 3.2f);
        const glm::mat3 basis = basis_from_euler({0.3f, -PI / 2 + 0.45f, 0}) * glm::mat3(scale);
        const glm::vec3 at((col - 2.5f) * 1.9f, 1.65f - row * 1.1f, 0);
        auto m = WeaponModels::build(keys[i], accents[row], row + 1);
        m->set_transform(Transform3(basis, at - basis * ((lo + hi) * 0.5f)));
        stage_->add_child(std::move(m));
        centres.push_back(at);
    }
    const Image img = shot("weapon_models", 1280, 720, 1);
    for (int i = 0; i < 24; ++i) EXPECT_GT(changed(img, bg, centres[i], 60), 300) << (keys[i][0] ? keys[i] : "fallback");
}

// Frames of one body side by side in one picture.
class StripShots : public CharacterShots {
protected:
    Image strip(int frames, int steps_between, int w, int h, std::vector<Image>* each) {
        Image out;
        out.width = w * frames;
        out.height = h;
        out.rgba.assign(static_cast<std::size_t>(out.width) * h * 4, 0);
        for (int f = 0; f < frames; ++f) {
            for (int s = 0; s < steps_between; ++s) app_->tree().step();
            const Image img = renderer_->render_to_image(stage_, cam_, w, h);
            if (each) each->push_back(img);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < 4; ++k) out.pixel(f * w + x, y)[k] = img.pixel(x, y)[k];
        }
        return out;
    }
};

TEST_F(StripShots, RunCycle) {
    camera({3.4f, 1.1f, 0}, {0, 0.9f, 0}, 40.0f);
    Character* b = body({0, 0, 0}, Db::get().skin_look("skin_sprinter"), Record::object(), false);
    b->speed = 7.0f;
    b->move_local = {0, 1};
    for (int i = 0; i < 60; ++i) app_->tree().step();
    std::vector<Image> frames;
    const Image img = strip(6, 4, 256, 320, &frames);
    write_png(path("run_cycle"), img);
    EXPECT_GT(differing(frames[0], frames[2], 0, 0, 256, 320), 400) << "the legs swing";
}

TEST_F(StripShots, EmoteDance) {
    camera({0, 1.2f, 3.6f}, {0, 0.95f, 0}, 40.0f);
    Character* b = body({0, 0, 0}, Db::get().skin_look("skin_punk"));
    b->set_mode("emote_dance");
    std::vector<Image> frames;
    const Image img = strip(6, 8, 256, 320, &frames);
    write_png(path("emote_dance"), img);
    EXPECT_GT(differing(frames[1], frames[3], 0, 0, 256, 320), 400) << "the arms pump";
}

}  // namespace
}  // namespace zd::game::test

/*
 * Builds a small lit 3D scene under an interface element and draws it through its own camera into
 * a texture, which draw() then shows. The scene is made once, on the first entry into the tree,
 * and dressed from the profile. Each process() turns the character, counts down the emote, places
 * the camera and moves the picture through its cycle. Public methods that touch the scene first
 * test a pointer set by build(), so a call made too early leaves the scene alone.
 */
#include "game/ui/character_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/world_environment.h"
#include "game/actors/character.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "game/ui/icons.h"
#include "game/ui/kit.h"

namespace zd::game {
namespace {

constexpr float DEG = 3.14159265f / 180.0f;
const Color BACKGROUND{0.05f, 0.07f, 0.14f, 1};
const Color RING{1.0f, 0.7f, 0.2f, 1};
const glm::vec3 PET_SPOT{1.05f, 0.0f, 0.25f};
constexpr float PET_SCALE = 1.25f;

// Alpha is kept, and channels may pass 1: the ring's red becomes 1.5.
Color times(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

CharacterStage::CharacterStage() {
    set_name("CharacterStage");
    set_mouse_filter(ui::MouseFilter::Stop);
    set_process(true);
}

// Defined here because destroying the camera's unique_ptr needs the complete Camera3D, which the
// header only declares.
CharacterStage::~CharacterStage() = default;

void CharacterStage::enter_tree() {
    ui::Control::enter_tree();
    // Coming back into the tree keeps the scene already built; a second build() would add another
    // one beside it.
    if (built_) return;
    built_ = true;
    build();
    refresh_from_save();
}

void CharacterStage::build() {
    root3d_ = add<Node3D>("Stage3D");
    auto* env = root3d_->add<WorldEnvironment>();
    Environment& e = env->environment;
    e.sky_enabled = false;
    e.background = BACKGROUND;
    e.ambient_color = Color(0.55f, 0.6f, 0.8f, 1);
    e.ambient_energy = 0.55f;
    e.glow_enabled = true;
    e.glow_intensity = 0.9f;
    e.glow_bloom = 0.1f;
    e.tonemap = ToneMap::Filmic;

    auto* sun = root3d_->add<DirectionalLight3D>();
    sun->set_rotation({-40.0f * DEG, 35.0f * DEG, 0.0f});
    sun->energy = 1.2f;
    // No shadow map: redrawn for the picture every frame it cost a third of a software
    // renderer's frame.
    sun->shadow_enabled = false;
    rim_ = root3d_->add<OmniLight3D>();
    rim_->set_position({-2.2f, 2.0f, -2.0f});
    rim_->color = Color(0.4f, 0.7f, 1.0f, 1);
    rim_->energy = 2.5f;
    rim_->range = 9.0f;

    auto pedestal_mat = StandardMaterial::make();
    pedestal_mat->albedo = Color(0.12f, 0.15f, 0.25f, 1);
    pedestal_mat->metallic = 0.6f;
    pedestal_mat->roughness = 0.35f;
    auto* pedestal = root3d_->add<MeshInstance3D>(Mesh::cylinder(1.05f, 1.15f, 0.12f, 40), pedestal_mat);
    // Lowered by half its height of 0.12, so its top lies at y = 0, where the character stands.
    pedestal->set_position({0.0f, -0.06f, 0.0f});

    ring_mat_ = StandardMaterial::make();
    ring_mat_->shading = Shading::Unshaded;
    ring_mat_->albedo = times(RING, 1.5f);
    ring_ = root3d_->add<MeshInstance3D>(Mesh::torus(1.0f, 1.08f, 48, 8), ring_mat_);
    ring_->set_position({0.0f, 0.01f, 0.0f});
    ring_->set_scale({1.0f, 0.5f, 1.0f});
    ring_->cast_shadow = false;

    character_ = root3d_->add<Character>();
    camera_ = std::make_unique<Camera3D>();
    camera_->fov = 40.0f;
    picture_ = std::make_shared<ui::Texture>();
}

void CharacterStage::refresh_from_save() {
    if (!character_) return;
    const Db& db = Db::get();
    show_look(db.player_look(), db.player_overrides());
    const std::string run = Save::get().equipped("run");
    character_->run_style = run.empty() ? "run_default" : run;
    show_pet(Save::get().equipped("pet"));
}

void CharacterStage::show_look(const Record& look, const Record& overrides) {
    if (character_) character_->apply_look(look, overrides);
}

void CharacterStage::show_pet(const std::string& id) {
    // The old pet goes first, even when the new id proves unusable. Clearing the pointer keeps a
    // later call from removing it again.
    if (pet_) {
        root3d_->remove_child(pet_);
        pet_ = nullptr;
    }
    pet_id_.clear();
    if (id.empty() || !root3d_ || !Db::get().has_item(id)) return;
    const Icons::PetMaker& make = Icons::get().pet_maker;
    // With no maker set, or no body returned, the stage stays without a pet and pet_shown() stays
    // empty.
    std::unique_ptr<Node3D> body = make ? make(Db::get().get_item(id)) : nullptr;
    if (!body) return;
    // The tree takes ownership of the body; pet_ only refers to it.
    pet_ = static_cast<Node3D*>(root3d_->add_child(std::move(body)));
    pet_->set_position(PET_SPOT);
    pet_->set_scale(glm::vec3(PET_SCALE));
    pet_id_ = id;
}

void CharacterStage::set_accent(const Color& colour) {
    if (!ring_mat_) return;
    ring_mat_->albedo = times(colour, 1.5f).with_alpha(1.0f);
    // The light goes 30% of the way to white, so pure red becomes (1, 0.3, 0.3) and still lights
    // the other channels.
    rim_->color = colour.lerp(Color(1, 1, 1, 1), 0.3f);
}

void CharacterStage::play_emote(const std::string& id, double duration) {
    if (!character_) return;
    character_->set_mode(id);
    // process() counts this down and ends the emote. A duration of 0 or less starts no countdown,
    // so the mode then stays until something else changes it.
    emote_left_ = duration;
    Kit::play("emote");
}

float CharacterStage::camera_distance(float d, float aspect) {
    // At an aspect of 0.6 the factor is 0.9 / 0.6 = 1.5, so 3.6 becomes 5.4. The factor stops at
    // 2.2, and the floor of 0.3 keeps a zero width from dividing by zero.
    if (aspect < 0.9f) d *= std::clamp(0.9f / std::max(aspect, 0.3f), 1.0f, 2.2f);
    return d;
}

void CharacterStage::process(double dt) {
    if (!character_) return;
    if (auto_spin && !drag_) yaw += SPIN_RATE * static_cast<float>(dt);
    character_->set_rotation({0.0f, yaw, 0.0f});
    if (emote_left_ > 0.0) {
        emote_left_ -= dt;
        // rfind at position 0 tests for a prefix: a mode that is no emote, set in the meantime, is
        // left alone.
        if (emote_left_ <= 0.0 && character_->mode().rfind("emote_", 0) == 0) character_->set_mode("");
    }
    // Placed after the turn and before the drawing, so the picture shows this frame's yaw, pitch
    // and zoom.
    place_camera();
    render_picture();
}

void CharacterStage::place_camera() {
    const glm::vec2 s = size();
    const float d = camera_distance(dist, s.x / std::max(s.y, 1.0f));
    const glm::vec3 focus{0.0f, focus_y, 0.0f};
    // The camera only rises and sinks, since yaw turns the character instead. At pitch 0.12 and
    // distance 3.6 it stands about 0.43 above the focus and 3.57 in front of it.
    camera_->set_position(focus + glm::vec3(0.0f, std::sin(pitch) * d, std::cos(pitch) * d));
    camera_->look_at(focus);
}

void CharacterStage::render_picture() {
    Renderer* r = Renderer::current();
    if (!r || !r->drawing() || !tree() || !is_visible_in_tree()) return;
    const glm::vec2 s = size();
    if (s.x < 1.0f || s.y < 1.0f) return;
    // A 960 × 720 stage gives k = 0.5 and a 480 × 360 picture; a small stage keeps its own size.
    const float k = std::min(1.0f, MAX_PICTURE / std::max(s.x, s.y));
    const int w = std::max(1, static_cast<int>(s.x * k)), h = std::max(1, static_cast<int>(s.y * k));
    // The scene on one frame, its glow and tone mapping on the next, then the picture is held
    // for a frame: a software renderer holds the menu's frame rate, and the slow idle turn still
    // moves smoothly at twenty pictures a second. A new size is drawn at once.
    const bool resized = picture_->empty() || picture_->width() != w || picture_->height() != h;
    const int phase = resized ? 0 : picture_phase_;
    // Advanced before the held frame returns; otherwise the phase would stay at 2 and no further
    // picture would be drawn.
    picture_phase_ = (phase + 1) % PICTURE_CYCLE;
    if (!resized && phase == 2) return;
    const PictureStep step = resized ? PictureStep::Whole : (phase == 0 ? PictureStep::Scene : PictureStep::Finish);
    const unsigned name = r->render_to_picture(tree()->root(), camera_.get(), w, h, picture_, step);
    ++pictures_begun_;
    // After the scene step alone the picture is unfinished, so it is handed to the texture only
    // once finished.
    if (step != PictureStep::Scene) picture_->set_gpu_picture(name, w, h, true);
}

bool CharacterStage::gui_input(const ui::InputEvent& ev) {
    using T = ui::InputEvent::Type;
    if (ev.type == T::MouseButton && ev.button == ui::MOUSE_LEFT) {
        drag_ = ev.pressed;
        return true;
    }
    if (ev.type == T::Wheel) {
        // A positive wheel step moves the camera closer: 3.6 becomes 3.35.
        dist = std::clamp(dist - WHEEL_STEP * ev.delta.y, MIN_DIST, MAX_DIST);
        return true;
    }
    if (ev.type == T::MouseMove && drag_) {
        yaw += 0.01f * ev.delta.x;
        pitch = std::clamp(pitch + 0.005f * ev.delta.y, MIN_PITCH, MAX_PITCH);
        return true;
    }
    return false;
}

void CharacterStage::draw(ui::Canvas& canvas) {
    // The picture is opaque (the stage's background fills it): the backdrop shows only until
    // the first picture is made.
    if (picture_ && !picture_->empty())
        canvas.texture(picture_, {{0, 0}, size()});
    else
        canvas.rect({{0, 0}, size()}, BACKGROUND);
}

}  // namespace zd::game

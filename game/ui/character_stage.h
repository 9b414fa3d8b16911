#pragma once
// The live 3D preview of the front end: the player's character on a lit pedestal inside an
// interface element, turning slowly; drag to spin it, the wheel to zoom. The stage's scene lives
// in the program's main 3D world (effects placed near the origin show around the character);
// its camera is kept out of the tree, so only the stage draws through it, into its own picture.
#include <memory>
#include <string>

#include "engine/core/node3d.h"
#include "engine/core/record.h"
#include "engine/ui/control.h"
#include "engine/ui/texture.h"

namespace zd {
class Camera3D;
class MeshInstance3D;
class OmniLight3D;
class StandardMaterial;
}  // namespace zd

namespace zd::game {

class Character;

class CharacterStage : public ui::Control {
public:
    static constexpr float SPIN_RATE = 0.35f;  // rad/s
    static constexpr float MIN_DIST = 1.8f, MAX_DIST = 7.0f, WHEEL_STEP = 0.25f;
    static constexpr float MIN_PITCH = -0.2f, MAX_PITCH = 0.6f;
    // The longest side of the picture in pixels; larger stages stretch it.
    static constexpr int MAX_PICTURE = 480;
    // Frames per new picture: its scene, its finish, and one frame held.
    static constexpr int PICTURE_CYCLE = 3;

    CharacterStage();
    ~CharacterStage() override;

    float yaw = 0.35f;
    float pitch = 0.12f;
    float dist = 3.6f;
    bool auto_spin = true;
    float focus_y = 0.95f;

    Character* character() const { return character_; }
    Node3D* root3d() const { return root3d_; }
    const Camera3D* camera() const { return camera_.get(); }
    bool dragging() const { return drag_; }
    const std::string& pet_shown() const { return pet_id_; }
    // Frames on which the picture was drawn to (scene, finish or whole).
    int pictures_begun() const { return pictures_begun_; }

    // Dresses the character as the profile says: look, overrides, run style, pet.
    void refresh_from_save();
    void show_look(const Record& look, const Record& overrides = Record::object());
    // "" or an id the catalogue lacks only removes the pet shown.
    void show_pet(const std::string& id);
    void set_accent(const Color& colour);
    void play_emote(const std::string& id, double duration = 3.0);

    // How far the camera stands for a stage of width / height `aspect`: narrow panels pull it back.
    static float camera_distance(float dist, float aspect);

    void enter_tree() override;
    void process(double dt) override;
    bool gui_input(const ui::InputEvent& ev) override;
    void draw(ui::Canvas& canvas) override;

private:
    void build();
    void place_camera();
    void render_picture();

    bool built_ = false;
    Node3D* root3d_ = nullptr;
    Character* character_ = nullptr;
    Node3D* pet_ = nullptr;
    std::string pet_id_;
    MeshInstance3D* ring_ = nullptr;
    OmniLight3D* rim_ = nullptr;
    std::shared_ptr<StandardMaterial> ring_mat_;
    std::unique_ptr<Camera3D> camera_;
    ui::TexturePtr picture_;
    double emote_left_ = 0.0;
    bool drag_ = false;
    int picture_phase_ = 0;  // 0 draws the picture's scene, 1 finishes it, 2 holds it
    int pictures_begun_ = 0;
};

}  // namespace zd::game

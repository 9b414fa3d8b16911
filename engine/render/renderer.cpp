/*
 * Chooses the camera and settings for a picture, has the tree gathered into a render list and
 * hands that to the GL back end. The back end is created only on entering the tree of an App with
 * a window, so the drawing methods test for it first and otherwise give nothing; gathering works
 * without it. Window frames are interpolated between fixed steps, while off-screen pictures use
 * the transforms as they stand.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl/gl_renderer.h"

namespace zd {
namespace {
Weak<Renderer> g_current;

// Brings settings into the ranges the back end is given. Finiteness is tested first because clamp
// would let NaN through. A scale of 0.1 becomes 0.25, and msaa rounds down: 3 gives 2, 8 gives 4,
// 1 gives 0.
RenderSettings sane(RenderSettings s) {
    s.scale = std::isfinite(s.scale) ? std::clamp(s.scale, 0.25f, 1.0f) : 1.0f;
    s.msaa = s.msaa >= 4 ? 4 : (s.msaa >= 2 ? 2 : 0);
    if (!std::isfinite(s.shadow_distance) || s.shadow_distance < 0.0f) s.shadow_distance = 0.0f;
    return s;
}
}  // namespace

Renderer::Renderer() : Node("Renderer") {
    set_process(false);
    set_physics_process(false);
    set_process_mode(ProcessMode::Always);
    g_current = this;
}

Renderer::~Renderer() = default;

Renderer* Renderer::current() { return g_current.get(); }

void Renderer::enter_tree() {
    App* app = App::current();
    // Entering a tree a second time must not register a second draw pass.
    if (registered_ || !app || app->headless()) return;
    registered_ = true;
    gl_ = std::make_unique<GlRenderer>();
    app->add_draw_pass(this, DRAW_ORDER, [this](const Viewport& vp) { draw(vp); });
}

const Camera3D* Renderer::active_camera() const {
    if (!tree()) return nullptr;
    Camera3D* cur = Camera3D::current();
    // The current camera may sit in another tree or be hidden; then the search below picks one
    // from this tree.
    if (cur && cur->tree() == tree() && cur->is_visible_in_tree()) return cur;
    return tree()->root()->find_child_of_type<Camera3D>();
}

RenderList Renderer::gather(Node* root, const Camera3D* camera, float aspect) const {
    RenderInputs in;
    in.camera = camera;
    in.aspect = aspect;
    if (tree()) {
        in.physics_step = tree()->physics_step_count();
        in.step_fraction = static_cast<float>(tree()->physics_fraction());
    }
    const RenderSettings s = sane(settings);
    in.shadow_distance = s.shadows ? s.shadow_distance : 0.0f;
    return build_render_list(root, in);
}

void Renderer::draw(const Viewport& vp) {
    if (!gl_ || !tree() || vp.width <= 0 || vp.height <= 0) return;
    const Camera3D* camera = active_camera();
    // Menu screens have no 3D camera: their frames cost the 3D pass nothing.
    if (!camera) {
        // Cleared so that the counts of the last 3D frame do not linger.
        stats_ = {};
        return;
    }
    const RenderSettings s = sane(settings);
    const RenderList list = gather(tree()->root(), camera, static_cast<float>(vp.width) / vp.height);
    stats_ = gl_->draw_frame(list, s, vp.width, vp.height, tree()->real_time());
    if (App* app = App::current()) app->window_drawn();
}

RenderList Renderer::off_screen_list(Node* root, const Camera3D* camera, int width, int height,
                                     RenderSettings& s) const {
    s = sane(settings);
    // The caller asked for an exact pixel size, so the window's reduced render scale does not
    // apply here.
    s.scale = 1.0f;
    RenderInputs in;
    in.camera = camera;
    in.aspect = static_cast<float>(width) / height;
    in.shadow_distance = s.shadows ? s.shadow_distance : 0.0f;
    in.interpolate = false;
    return build_render_list(root, in);
}

Image Renderer::render_to_image(Node* root, const Camera3D* camera, int width, int height) {
    if (!gl_ || !root || width <= 0 || height <= 0) return {};
    RenderSettings s;
    // off_screen_list also fills in s, so it has to run before s is passed on.
    const RenderList list = off_screen_list(root, camera, width, height, s);
    return gl_->draw_image(list, s, width, height, tree() ? tree()->real_time() : 0.0);
}

unsigned Renderer::render_to_picture(Node* root, const Camera3D* camera, int width, int height,
                                     const std::shared_ptr<const void>& owner, PictureStep step) {
    if (!gl_ || !root || width <= 0 || height <= 0) return 0;
    RenderSettings s = sane(settings);
    const RenderList list =
        step == PictureStep::Finish ? RenderList{} : off_screen_list(root, camera, width, height, s);
    return gl_->draw_picture(list, s, width, height, tree() ? tree()->real_time() : 0.0, owner, step);
}

}  // namespace zd

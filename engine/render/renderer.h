#pragma once
// Draws the 3D world. Made once by the program and kept in the tree; with a window it registers
// the App's 3D draw pass (order 0, below the 2D layers) and draws through OpenGL 3.3; without
// one (servers, tests) the same scene tree exists and nothing is drawn.
//
// A frame: gather the tree into a RenderList (culling, visibility ranges, batching of draws
// that share a mesh and a material into instanced calls), draw the sun's shadow map, then the
// opaque batches, the sky behind them, the transparent batches and labels back to front into a
// floating-point target at the render scale, then glow, tone mapping and upscaling to the
// window. Without a camera in the tree nothing is drawn.
#include <cstdint>
#include <memory>

#include "engine/core/node.h"
#include "engine/render/image.h"
#include "engine/render/render_list.h"

namespace zd {

struct Viewport;
class Camera3D;
class GlRenderer;

struct RenderSettings {
    float scale = 1.0f;             // 3D render scale, 0.25..1, upscaled bilinearly
    int msaa = 0;                   // samples: 0 off, 2, 4
    bool shadows = true;            // sun shadows at all
    float shadow_distance = 90.0f;  // metres from the eye within which shadows are drawn
};

// A picture is drawn whole, or in two halves on two calls (frames) to share out the work: the
// scene first, then its glow and tone mapping, which is when the picture shows it.
enum class PictureStep { Whole, Scene, Finish };

struct RenderStats {
    int draw_calls = 0;    // of the 3D pass, shadows and post-processing included
    int instances = 0;     // mesh instances, particles and labels of the colour pass
    int batches = 0;       // instanced draws of geometry (colour pass)
};

class Renderer : public Node {
public:
    static constexpr int DRAW_ORDER = 0;

    Renderer();
    ~Renderer() override;

    // The renderer in the tree (the last one made), or null.
    static Renderer* current();

    RenderSettings settings;
    // Counts of the last frame drawn (zero without a window).
    const RenderStats& stats() const { return stats_; }
    // Whether frames are really drawn (a window with a GL context).
    bool drawing() const { return gl_ != nullptr; }

    // Draws `root`'s subtree once through `camera` into a width x height image (icons,
    // previews). Without an environment in the subtree the background is transparent. An empty
    // image without a GL context.
    Image render_to_image(Node* root, const Camera3D* camera, int width, int height);
    // The same into a picture that stays on the graphics card, for the interface to draw every
    // frame without reading it back (a live preview). One picture per `owner`, freed once the
    // owner is gone. Gives the picture's texture name (rows bottom first), 0 without a GL context.
    // `step` may split the work over two frames; `Finish` gathers nothing.
    unsigned render_to_picture(Node* root, const Camera3D* camera, int width, int height,
                               const std::shared_ptr<const void>& owner, PictureStep step = PictureStep::Whole);

    // The list that a frame of the tree would draw now (headless as well).
    RenderList gather(Node* root, const Camera3D* camera, float aspect) const;
    // The camera frames are drawn from: the current one when it is in this tree, else the first
    // camera found in it.
    const Camera3D* active_camera() const;

    void enter_tree() override;

private:
    void draw(const Viewport& vp);
    // What an off-screen picture draws, and the settings it draws with.
    RenderList off_screen_list(Node* root, const Camera3D* camera, int width, int height,
                               RenderSettings& s) const;

    std::unique_ptr<GlRenderer> gl_;
    RenderStats stats_;
    bool registered_ = false;
};

}  // namespace zd

#pragma once
// Draws the 2D layers above the 3D world: every visible CanvasLayer in the tree, lowest layer
// first, its elements in tree order, each layer as one vertex stream (one draw call, plus one
// per change of image texture). What has held still is drawn from pictures kept between frames
// (see LayerCache). Made once by the program; it draws only when there is a window.
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layer_cache.h"

namespace zd {
class App;
struct Viewport;
}  // namespace zd

namespace zd::ui {

struct LayerState;
class CanvasLayer;

class UiRenderer : public Node {
public:
    static constexpr int DRAW_ORDER = 100;  // after the 3D passes

    UiRenderer();
    ~UiRenderer() override;
    void enter_tree() override;

    // Draw calls and vertices of the last frame.
    int draw_calls() const { return draw_calls_; }
    std::size_t vertex_count() const { return vertex_count_; }
    // Bands drawn from kept pictures in the last frame, and how many of them were new.
    int band_count() const { return band_count_; }
    int bands_drawn() const { return bands_drawn_; }
    // The share of the window the last frame drew again: 1 when it drew all of it, less when the
    // window kept the frame before and only what changed was drawn over it.
    double redrawn_share() const { return redrawn_share_; }
    // Whether frames may redraw only what changed (on by default; off draws every frame whole).
    void set_partial_redraw(bool on) { partial_ = on; }

private:
    struct Gl;
    void draw(const Viewport& vp);
    // Plans the layer's drawing, uploads it and makes the pictures of its new bands.
    void prepare_layer(LayerState& state, glm::ivec2 viewport);
    // Draws the planned layer on the window, beginning with its clear when `clear`; with
    // `changed`, only what reaches the squares that changed.
    void draw_layer(LayerState& state, glm::ivec2 viewport, bool clear, const LayerCache::Damage* changed);
    // Clears the changed squares to the cover's colour and lets later drawing reach only them.
    void mask_changes(const LayerCache::Damage& changed, const Color& clear, glm::ivec2 viewport);
    void finish_frame();
    // Draws indices [first, end) of the canvas, one call per image they use.
    void draw_range(std::size_t first, std::size_t end);
    // Draws indices [first, end) of the glyph atlas's batch: plain shapes without the atlas.
    void draw_atlas_range(std::size_t first, std::size_t end);
    void draw_indices(std::size_t first, std::size_t end);
    // Whether every vertex that indices [first, end) use is fully opaque.
    bool unfaded(std::size_t first, std::size_t end) const;
    std::unique_ptr<Gl> gl_;
    const Canvas* drawing_ = nullptr;  // the layer being drawn
    // Of draw_atlas_range: indices [first, end), whether plain, their pixels.
    struct AtlasRun {
        std::size_t first, end;
        bool plain;
        float area;
    };
    std::vector<AtlasRun> runs_;
    int draw_calls_ = 0;
    std::size_t vertex_count_ = 0;
    int band_count_ = 0, bands_drawn_ = 0;
    double redrawn_share_ = 1.0;
    std::vector<PixelBox> changed_runs_;  // the changed squares of this frame, as rectangles
    bool partial_ = true;
    // The covering layer and the layers drawn over it in the last frame.
    const CanvasLayer* last_base_ = nullptr;
    std::vector<const CanvasLayer*> last_stack_;
    bool registered_ = false;
};

}  // namespace zd::ui

#pragma once
// The main loop, with a window or without one. One iteration:
//   1. platform events (window, keys, pads, touch) go to the event listeners;
//   2. the scene tree's frame: fixed 60 Hz steps, then per-frame process, timers and deferred
//      calls, then the frees queued during the frame;
//   3. drawing: the draw passes in their order (3D world, then the 2D layers), only with a
//      window; then pending screenshots read the drawn frame back; then the buffers swap.
// Headless, the tree steps 1/60 s per iteration on a virtual clock as fast as the CPU allows,
// or in real time (a dedicated server) when `realtime` is set.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/render/image.h"

union SDL_Event;

namespace zd {

class Window;

struct AppConfig {
    std::string title = "Zandrel";
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool realtime = false;  // headless only: pace the steps to the wall clock
};

struct Viewport {
    int width = 0;
    int height = 0;
};

class App {
public:
    explicit App(AppConfig config);
    ~App();

    // The running program's app (there is one at a time), or null in tests without one.
    static App* current();

    SceneTree& tree() { return tree_; }
    bool headless() const { return !window_; }
    Window* window() const { return window_.get(); }
    Viewport viewport() const;

    // Runs until the tree asks to quit; returns the exit status.
    int run();
    // One iteration of the loop (tests drive it directly).
    void iterate();

    // `draw(viewport)` runs every drawn frame in ascending `order`, while `owner` lives. A pass that
    // `takes_kept_frames` fills the window itself (or clears it) whenever `window_kept()` is true:
    // while one lives and the window keeps its frames, frames begin on the last frame's pixels
    // instead of a cleared window.
    void add_draw_pass(const Object* owner, int order, std::function<void(const Viewport&)> draw,
                       bool takes_kept_frames = false);
    // During a frame's passes: the window still shows the last frame, and nothing has been
    // cleared or drawn on it yet.
    bool window_kept() const { return window_kept_; }
    // A pass that draws on the window says so; later passes no longer find the last frame there.
    void window_drawn() { window_kept_ = false; }
    // After the next frame has been drawn, `done` gets the frame as an image (empty without a
    // window).
    void request_screenshot(const Object* owner, std::function<void(const Image&)> done);

    // Frames per second, measured over the last second.
    double fps() const { return fps_; }

    Signal<const SDL_Event&> sdl_event;
    Signal<const Viewport&> resized;

private:
    void poll_events();
    void draw();
    Image read_back() const;

    struct Pass {
        ObjectId owner;
        int order;
        std::function<void(const Viewport&)> draw;
        bool takes_kept_frames = false;
    };
    struct ShotRequest {
        ObjectId owner;
        std::function<void(const Image&)> done;
    };

    AppConfig config_;
    SceneTree tree_;
    std::unique_ptr<Window> window_;
    std::vector<Pass> passes_;
    std::vector<ShotRequest> shots_;
    bool window_kept_ = false;
    Viewport last_drawn_{};  // the size of the frame the window shows; 0 x 0 before the first
    double fps_ = 0.0;
    double fps_time_ = 0.0;
    int fps_frames_ = 0;
    unsigned long long last_counter_ = 0;
};

}  // namespace zd

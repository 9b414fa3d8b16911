/*
 * Runs the program's loop: each iteration drains SDL's events, advances the scene tree, then
 * draws. A null window_ selects the headless path throughout: fixed steps instead of measured
 * time, and empty images for screenshots. Draw passes and screenshot requests carry their owner's
 * id, which is checked before each callback, so a dead owner's callback is dropped.
 */
#include "engine/app/app.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/window.h"
#include "engine/core/log.h"

namespace zd {
namespace {
App* g_current = nullptr;
}

App::App(AppConfig config) : config_(std::move(config)) {
    g_current = this;
    // Must precede SDL_Init, which would otherwise install handlers that turn SIGINT and SIGTERM
    // into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
    if (!config_.headless) {
        window_ = std::make_unique<Window>();
        if (!window_->open(config_.title, config_.width, config_.height)) {
            log_line("Running without a window.");
            // A window that fails to open leaves the app headless although config_.headless stays
            // false; headless() looks at window_ alone.
            window_.reset();
        }
    }
    tree_.set_drawn(window_ != nullptr);
    last_counter_ = SDL_GetPerformanceCounter();
}

App::~App() {
    // The tree's nodes go before the window and its GL context.
    while (tree_.root()->child_count() > 0)
        tree_.root()->remove_child(tree_.root()->children().back().get());
    window_.reset();
    SDL_Quit();
    if (g_current == this) g_current = nullptr;
}

App* App::current() { return g_current; }

Viewport App::viewport() const {
    if (!window_) return {config_.width, config_.height};
    return {window_->width(), window_->height()};
}

int App::run() {
    while (!tree_.quit_requested()) iterate();
    return tree_.exit_status();
}

void App::iterate() {
    poll_events();
    if (tree_.quit_requested()) return;

    double dt = SceneTree::FIXED_DT;
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double wall = static_cast<double>(now - last_counter_) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    if (window_) {
        // After a 2 s stall the tree gets 0.25 s; the rest is dropped, since last_counter_ moves
        // to now regardless.
        dt = std::clamp(wall, 0.0, 0.25);
        last_counter_ = now;
        tree_.frame(dt);
    } else {
        // A dedicated server keeps the real pace of its steps, slowed with the time scale.
        const double pace = tree_.step_real_seconds();
        if (config_.realtime && wall < pace) std::this_thread::sleep_for(std::chrono::duration<double>(pace - wall));
        // Read after the sleep but before the step, so the step's own cost counts towards the next
        // wall: 4 ms of work at a 16.7 ms pace sleeps about 12.7 ms.
        last_counter_ = SDL_GetPerformanceCounter();
        tree_.step();
    }

    // Without a window dt is FIXED_DT, so fps_ then counts steps per virtual second, not real
    // speed.
    fps_time_ += dt;
    ++fps_frames_;
    if (fps_time_ >= 1.0) {
        fps_ = fps_frames_ / fps_time_;
        fps_time_ = 0.0;
        fps_frames_ = 0;
    }

    draw();
}

void App::poll_events() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) tree_.quit(0);
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            resized.emit(viewport());
        sdl_event.emit(ev);
    }
}

void App::add_draw_pass(const Object* owner, int order, std::function<void(const Viewport&)> fn,
                        bool takes_kept_frames) {
    passes_.push_back({owner->id(), order, std::move(fn), takes_kept_frames});
    // The stable sort keeps passes of equal order in the sequence they were added.
    std::stable_sort(passes_.begin(), passes_.end(),
                     [](const Pass& a, const Pass& b) { return a.order < b.order; });
}

void App::request_screenshot(const Object* owner, std::function<void(const Image&)> done) {
    shots_.push_back({owner->id(), std::move(done)});
}

void App::draw() {
    std::erase_if(passes_, [](const Pass& p) { return !Object::alive(p.owner); });
    std::vector<ShotRequest> shots;
    // Taking the list first lets a callback request another screenshot; it waits in shots_ for the
    // next frame.
    shots.swap(shots_);
    if (!window_) {
        for (auto& s : shots)
            if (Object::alive(s.owner)) s.done(Image{});
        return;
    }
    const Viewport vp = viewport();
    glViewport(0, 0, vp.width, vp.height);
    const bool taken = std::any_of(passes_.begin(), passes_.end(), [](const Pass& p) { return p.takes_kept_frames; });
    // A resize forces a cleared frame, as does the first frame, because last_drawn_ starts at 0 x
    // 0.
    window_kept_ = taken && window_->keeps_frame() && vp.width == last_drawn_.width &&
                   vp.height == last_drawn_.height && vp.width > 0 && vp.height > 0;
    if (!window_kept_) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The passes keep their depth in targets of their own: the window's depth and stencil
        // are never read, and clearing them would be a full-window fill for nothing.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Iterates over a copy because a pass may add passes, which could reallocate passes_. Owners
    // are checked again since an earlier pass may have freed one.
    const auto passes = passes_;
    for (const Pass& p : passes)
        if (Object::alive(p.owner)) p.draw(vp);
    window_kept_ = false;
    last_drawn_ = vp;
    if (!shots.empty()) {
        // Must come before the swap, after which the back buffer's contents may be undefined.
        const Image img = read_back();
        for (auto& s : shots)
            if (Object::alive(s.owner)) s.done(img);
    }
    window_->swap();
}

Image App::read_back() const {
    Image img;
    const Viewport vp = viewport();
    img.width = vp.width;
    img.height = vp.height;
    img.rgba.resize(static_cast<std::size_t>(vp.width) * vp.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(vp.width) * 4;
    // GL returns the bottom row first, so rows are flipped: at height 720, image row 0 comes from
    // raw row 719.
    for (int y = 0; y < vp.height; ++y)
        std::copy_n(&raw[(vp.height - 1 - y) * row], row, &img.rgba[y * row]);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
    return img;
}

}  // namespace zd

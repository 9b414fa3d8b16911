#pragma once
// The input node: takes the platform's events from the running App, keeps the gamepads, feeds
// the action map and tells listeners of every input event. At the start of every fixed step
// the action map latches its per-step view; at the end of each frame, after the game has read
// its input, the action map's one-frame marks are cleared. It runs while the game is paused. One at a time (`Input::ptr()`).
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/input/input_event.h"
#include "engine/input/pads.h"

namespace zd::input {

class Input : public Node {
public:
    Input();
    ~Input() override;

    // The input node in use, or null.
    static Input* ptr();

    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;

    // One platform event (the App's events arrive here; tests inject their own).
    void feed(const SDL_Event& ev);

    Pads& pads() { return pads_; }
    const Pads& pads() const { return pads_; }

    // Every input event, before the action map sees it; a listener that sets `handled`
    // keeps it from the action map.
    Signal<InputEvent&> event;

private:
    Pads pads_;
    bool sdl_started_ = false;
};

}  // namespace zd::input

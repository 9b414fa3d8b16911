/*
 * Routes each SDL event through feed in a fixed order: the pads, then the listeners, then the
 * action map unless a listener marked the event handled. The action map's begin_step and end_frame
 * hang on the tree's step signal and a deferred call.
 */
#include "engine/input/input.h"

#include <SDL2/SDL.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"

namespace zd::input {
namespace {
Input* g_input = nullptr;
}

Input::Input() : Node("Input") {
    set_process_mode(ProcessMode::Always);
    g_input = this;
}

Input::~Input() {
    // Controllers are closed while their subsystem is still up; ~Pads runs later and finds an
    // empty list.
    pads_.close_all();
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // A newer Input may already have taken the pointer over, and then it keeps it.
    if (g_input == this) g_input = nullptr;
}

Input* Input::ptr() {
    return g_input;
}

void Input::enter_tree() {
    if (!sdl_started_) {
        sdl_started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!sdl_started_) logf("Gamepads unavailable: {}", SDL_GetError());
    }
    if (App* app = App::current()) app->sdl_event.connect(this, [this](const SDL_Event& ev) { feed(ev); });
    tree()->physics_step_started.connect(this, [] { Actions::get().begin_step(); });
}

void Input::exit_tree() {
    if (App* app = App::current()) app->sdl_event.disconnect_all(this);
    tree()->physics_step_started.disconnect_all(this);
}

void Input::process(double) {
    tree()->call_deferred(this, [] { Actions::get().end_frame(); });
}

void Input::feed(const SDL_Event& ev) {
    pads_.handle(ev);
    std::optional<InputEvent> e = read_event(ev);
    if (!e) return;
    event.emit(*e);
    if (!e->handled) Actions::get().handle(*e);
}

}  // namespace zd::input

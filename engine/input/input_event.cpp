/*
 * Turns one SDL event into an InputEvent by a single switch on its type, with no state kept
 * between calls. Fields that a case does not set keep their defaults, so a reader must look at
 * source before trusting the rest.
 */
#include "engine/input/input_event.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace zd::input {

std::optional<InputEvent> read_event(const SDL_Event& ev) {
    InputEvent e;
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.source = EventSource::Key;
            // The scancode names the key's place on the keyboard and keycode what the user's
            // layout puts there, so the two can differ.
            e.code = ev.key.keysym.scancode;
            e.keycode = ev.key.keysym.sym;
            e.pressed = ev.type == SDL_KEYDOWN;
            e.repeat = ev.key.repeat != 0;
            return e;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.source = EventSource::MouseButton;
            e.code = ev.button.button;
            e.pressed = ev.type == SDL_MOUSEBUTTONDOWN;
            e.x = static_cast<float>(ev.button.x);
            e.y = static_cast<float>(ev.button.y);
            e.from_touch = ev.button.which == SDL_TOUCH_MOUSEID;
            return e;
        case SDL_MOUSEMOTION:
            e.source = EventSource::MouseMotion;
            e.x = static_cast<float>(ev.motion.x);
            e.y = static_cast<float>(ev.motion.y);
            e.dx = static_cast<float>(ev.motion.xrel);
            e.dy = static_cast<float>(ev.motion.yrel);
            // Straight-line distance: a move of 3 across and 4 down gives 5.
            e.motion = std::hypot(e.dx, e.dy);
            e.from_touch = ev.motion.which == SDL_TOUCH_MOUSEID;
            return e;
        case SDL_MOUSEWHEEL:
            // A purely sideways scroll has no vertical part and gives no event.
            if (ev.wheel.y == 0) return std::nullopt;
            e.source = EventSource::Wheel;
            e.pressed = true;
            // Only the direction survives: a y of 3 gives 1, and -1 when SDL reports the wheel as
            // flipped.
            e.value = ev.wheel.y > 0 ? 1.0f : -1.0f;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.value = -e.value;
            e.from_touch = ev.wheel.which == SDL_TOUCH_MOUSEID;
            return e;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            e.source = EventSource::PadButton;
            e.code = ev.cbutton.button;
            e.pressed = ev.type == SDL_CONTROLLERBUTTONDOWN;
            e.device = ev.cbutton.which;
            return e;
        case SDL_CONTROLLERAXISMOTION:
            e.source = EventSource::PadAxis;
            e.code = ev.caxis.axis;
            // The raw axis runs from -32768 to 32767, so its lowest value would come out just
            // below -1 without the clamp.
            e.value = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
            e.device = ev.caxis.which;
            return e;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            e.source = EventSource::Touch;
            e.code = static_cast<int>(ev.tfinger.fingerId);
            // A moving finger is still down, so motion counts as pressed and drag tells it from
            // the first contact.
            e.pressed = ev.type != SDL_FINGERUP;
            e.drag = ev.type == SDL_FINGERMOTION;
            e.x = ev.tfinger.x;
            e.y = ev.tfinger.y;
            e.dx = ev.tfinger.dx;
            e.dy = ev.tfinger.dy;
            return e;
        default:
            return std::nullopt;
    }
}

}  // namespace zd::input

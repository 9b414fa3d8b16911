/*
 * Each builder zero-fills an SDL_Event, sets its type and the few fields that describe the input,
 * and returns it by value. Nothing is pushed to SDL's queue, so the caller passes the event on.
 * Fields left alone, such as timestamps and key modifiers, read as zero.
 */
#pragma once
// SDL events built by hand, as the platform would deliver them.
#include <SDL2/SDL.h>

namespace zd::input::test {

inline SDL_Event key_event(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = sc;
    // Without a video system SDL has no key map; the scancode's own keycode stands in.
    const SDL_Keycode sym = SDL_GetKeyFromScancode(sc);
    // For a letter the fallback is not its character: scancode 4 (A) becomes 0x40000004, not 'a'.
    ev.key.keysym.sym = sym ? sym : SDL_SCANCODE_TO_KEYCODE(sc);
    ev.key.repeat = repeat ? 1 : 0;
    return ev;
}

inline SDL_Event mouse_button_event(Uint8 button, bool down, bool from_touch = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = button;
    // SDL marks mouse events it makes from touches with this id, so a handler can tell them from a
    // real mouse.
    ev.button.which = from_touch ? SDL_TOUCH_MOUSEID : 0;
    return ev;
}

inline SDL_Event mouse_motion_event(int dx, int dy, bool from_touch = false) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.xrel = dx;
    ev.motion.yrel = dy;
    ev.motion.which = from_touch ? SDL_TOUCH_MOUSEID : 0;
    return ev;
}

inline SDL_Event wheel_event(int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = y;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return ev;
}

inline SDL_Event pad_button_event(SDL_GameControllerButton b, bool down, int pad = 0) {
    SDL_Event ev{};
    ev.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    ev.cbutton.button = static_cast<Uint8>(b);
    ev.cbutton.which = pad;
    return ev;
}

// `value` from -1 to 1.
inline SDL_Event pad_axis_event(SDL_GameControllerAxis axis, float value, int pad = 0) {
    SDL_Event ev{};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.axis = static_cast<Uint8>(axis);
    // The cast truncates toward zero: 0.5 gives 16383, and -1 gives -32767, one short of the
    // Sint16 minimum.
    ev.caxis.value = static_cast<Sint16>(value * 32767.0f);
    ev.caxis.which = pad;
    return ev;
}

inline SDL_Event finger_event(Uint32 type, float x = 0.5f, float y = 0.5f) {
    SDL_Event ev{};
    // The finger id stays 0, so successive events read as the same finger.
    ev.type = type;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

}  // namespace zd::input::test

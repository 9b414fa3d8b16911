#pragma once
// A platform input event in the few shapes the game cares about, read from an SDL event.
#include <optional>

union SDL_Event;

namespace zd::input {

enum class EventSource { Key, MouseButton, MouseMotion, Wheel, PadButton, PadAxis, Touch };

struct InputEvent {
    EventSource source = EventSource::Key;
    int code = 0;             // scancode, mouse button, pad button or pad axis
    int keycode = 0;          // keys: the key's label (SDL_Keycode)
    bool pressed = false;     // keys, buttons, touches: down; the wheel: always
    bool repeat = false;      // keys held down
    float value = 0.0f;       // pad axes: -1 to 1; the wheel: +1 up, -1 down
    float motion = 0.0f;      // mouse motion: distance moved in pixels
    bool from_touch = false;  // a mouse event the platform made up from a touch
    bool drag = false;        // touches: the finger moved while down
    int device = 0;           // pads: the instance id
    bool handled = false;     // set by a listener that consumes the event
    // Mouse: the pointer's place in window pixels; touches: the finger's place, 0 to 1 across
    // and down the window.
    float x = 0.0f, y = 0.0f;
    // Mouse motion and touch drags: the move since the previous event, in the same units.
    float dx = 0.0f, dy = 0.0f;
};

// The event's input shape, or nothing for events that are not input (window, quit, ...) and
// for touches the platform made up from the mouse (the mouse's own events carry them).
std::optional<InputEvent> read_event(const SDL_Event& ev);

}  // namespace zd::input

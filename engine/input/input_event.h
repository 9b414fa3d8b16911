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
    int device = 0;           // pads: the instance id
    bool handled = false;     // set by a listener that consumes the event
};

// The event's input shape, or nothing for events that are not input (window, quit, ...).
std::optional<InputEvent> read_event(const SDL_Event& ev);

}  // namespace zd::input

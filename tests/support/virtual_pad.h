/*
 * Attaches a virtual controller to SDL for the object's lifetime, or until detach() is called.
 * Buttons and axes go in through the setters, which need the pad to be open already; rumble comes
 * back through a callback that stores its strengths in the object.
 */
#pragma once
// A gamepad that exists only in software (SDL's virtual joysticks), for tests.
#include <SDL2/SDL.h>

#include <string>

namespace zd::input::test {

struct VirtualPad {
    explicit VirtualPad(const std::string& pad_name) : name(pad_name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name.c_str();
        // SDL hands this raw pointer back to Rumble, so the object must stay at its address while
        // attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            auto* pad = static_cast<VirtualPad*>(self);
            pad->low = low;
            pad->high = high;
            return 0;
        };
        // A negative result means the attach failed, and detach() then does nothing.
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualPad() { detach(); }
    void detach() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        // Makes a second call harmless, such as the destructor's after an explicit detach().
        index = -1;
    }
    // The joystick SDL opened for this pad (once the pad is open).
    SDL_Joystick* joystick() const {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }
    void set_button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick(), b, down ? 1 : 0);
    }
    void set_axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joystick(), a, static_cast<Sint16>(v * 32767.0f));
    }

    std::string name;
    int index = -1;
    Uint16 low = 0;
    Uint16 high = 0;
};

}  // namespace zd::input::test

/*
 * Keeps the list of open controllers in step with SDL's added and removed events and owns each
 * handle from opening to closing. Listeners hear of a change after the list already shows it, and
 * rumble goes to the front of that list.
 */
#include "engine/input/pads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace zd::input {

Pads::~Pads() {
    close_all();
}

void Pads::handle(const SDL_Event& ev) {
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, which is a device index; the removal event carries the instance id
        // instead, so the id is looked up here and stored.
        SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
        if (!gc) {
            logf("Could not open gamepad {}: {}", ev.cdevice.which, SDL_GetError());
            return;
        }
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) {
            SDL_GameControllerClose(gc);  // already open: SDL adds each handle once more
            return;
        }
        const char* name = SDL_GameControllerName(gc);
        pads_.push_back({id, name ? name : "Gamepad", gc});
        connection.emit(id, true, pads_.back().name);
    } else if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it =
            std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == ev.cdevice.which; });
        if (it == pads_.end()) return;
        // Copied out first, because erase destroys the entry while its handle and name are still
        // needed below.
        const Pad pad = *it;
        pads_.erase(it);
        SDL_GameControllerClose(pad.handle);
        connection.emit(pad.id, false, pad.name);
    }
}

void Pads::close_all() {
    for (const Pad& p : pads_) SDL_GameControllerClose(p.handle);
    pads_.clear();
}

std::vector<std::string> Pads::names() const {
    std::vector<std::string> out;
    for (const Pad& p : pads_) out.push_back(p.name);
    return out;
}

std::string Pads::first_name() const {
    return pads_.empty() ? std::string() : pads_.front().name;
}

bool Pads::rumble(float weak, float strong, double seconds) {
    if (pads_.empty() || !(seconds > 0.0) || !std::isfinite(seconds) || !std::isfinite(weak) ||
        !std::isfinite(strong))
        return false;
    // Out-of-range strengths are clamped before scaling, so 2.0 gives 65535 and -1.0 gives 0.
    auto magnitude = [](float m) { return static_cast<Uint16>(std::clamp(m, 0.0f, 1.0f) * 65535.0f); };
    // Adding 0.5 rounds to the nearest millisecond: 0.0016 s becomes 2, not 1.
    const auto ms = static_cast<Uint32>(seconds * 1000.0 + 0.5);
    // SDL's low-frequency motor is the strong one, the high-frequency motor the weak one.
    return SDL_GameControllerRumble(pads_.front().handle, magnitude(strong), magnitude(weak), ms) == 0;
}

}  // namespace zd::input

#pragma once
// The connected gamepads (SDL game controllers), in the order they were connected: their
// names, the connection notices and vibration.
#include <string>
#include <vector>

#include "engine/core/signal.h"

struct _SDL_GameController;
union SDL_Event;

namespace zd::input {

class Pads {
public:
    Pads() = default;
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Opens a pad on its connection and closes it on its removal; other events pass.
    void handle(const SDL_Event& ev);
    void close_all();

    std::size_t count() const { return pads_.size(); }
    // Names in connection order.
    std::vector<std::string> names() const;
    // The first connected pad's name, "" without a pad.
    std::string first_name() const;

    // Starts vibration on the first connected pad: motor magnitudes 0 to 1 for `seconds`.
    // False without a pad or when the pad cannot vibrate.
    bool rumble(float weak, float strong, double seconds);

    // (instance id, connected, name) after a pad was connected or disconnected.
    Signal<int, bool, const std::string&> connection;

private:
    struct Pad {
        int id = 0;  // the joystick instance id that the pad's events carry
        std::string name;
        _SDL_GameController* handle = nullptr;
    };
    std::vector<Pad> pads_;
};

}  // namespace zd::input

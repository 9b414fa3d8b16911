#pragma once
// The program's window: SDL2 with an OpenGL 3.3 core context (through libepoxy).
#include <string>

struct SDL_Window;
struct SDL_Cursor;

namespace zd {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false (with a line saying why) when it cannot.
    bool open(const std::string& title, int width, int height);
    bool is_open() const { return window_ != nullptr; }
    void swap();
    // Whether a swap leaves the frame just shown in the back buffer, so the next frame need only
    // redraw what changed (the driver keeps it when asked through EGL).
    bool keeps_frame() const { return keeps_frame_; }

    // Size of the drawable area in pixels.
    int width() const;
    int height() const;

    bool fullscreen() const;
    void set_fullscreen(bool on);
    void set_mouse_captured(bool captured);
    bool mouse_captured() const;
    // Whether the window has the keyboard focus.
    bool has_focus() const;
    // The pointer is drawn as a cross from now on.
    void use_cross_cursor();

    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SDL_Cursor* cursor_ = nullptr;
    bool keeps_frame_ = false;
};

}  // namespace zd

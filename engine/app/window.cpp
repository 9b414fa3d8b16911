#include "engine/app/window.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/os/env.h"

namespace zd {
namespace {

// Asks the driver to keep the back buffer's pixels over a swap. Only EGL can be asked; under
// GLX the contents after a swap are undefined and every frame is drawn whole.
bool keep_back_buffer() {
    if (!epoxy_has_egl()) return false;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE || !eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
        return false;
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

Window::~Window() {
    if (cursor_) SDL_FreeCursor(cursor_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf("Could not start the video system: {}", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; only a run that names one
    // in SDL_VIDEODRIVER (tests) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy") && os::env("SDL_VIDEODRIVER").value_or("").find(chosen) == std::string::npos) {
        log_line("No display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that answers).");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const auto create = [&] {
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    // On X11 the context comes through EGL where the system has it (it can keep the frame over a
    // swap), else through GLX.
    const bool x11 = chosen == "x11";
    if (x11) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    window_ = create();
    if (!window_ && x11) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        window_ = create();
    }
    if (!window_) {
        logf("Could not open the window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        logf("Could not create an OpenGL 3.3 context: {}", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    keeps_frame_ = keep_back_buffer();
    return true;
}

void Window::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool Window::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::set_fullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::set_mouse_captured(bool captured) {
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

bool Window::mouse_captured() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

bool Window::has_focus() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::use_cross_cursor() {
    if (!cursor_) cursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
    if (cursor_) SDL_SetCursor(cursor_);
}

}  // namespace zd

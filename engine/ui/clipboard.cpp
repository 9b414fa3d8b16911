/*
 * Keeps copied text in a string of the program and, while SDL video is up, also hands it to the
 * system clipboard, which reading then tries first.
 */
#include "engine/ui/clipboard.h"

#include <SDL2/SDL.h>

namespace zd::ui {
namespace {
std::string& local_clipboard() {
    static std::string text;
    return text;
}
bool system_clipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}  // namespace

void set_clipboard(const std::string& text) {
    local_clipboard() = text;
    if (system_clipboard()) SDL_SetClipboardText(text.c_str());
}

std::string clipboard() {
    if (system_clipboard() && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        // SDL gives the caller ownership of this buffer, so the text is copied out before it is
        // freed.
        SDL_free(t);
        return out;
    }
    return local_clipboard();
}

}  // namespace zd::ui

#include "game/core/automation.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/actions.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_entry.h"
#include "game/core/game.h"
#include "game/core/save.h"
#include "game/world/match_automation.h"

namespace zd::game {
namespace {

// A visible text entry under `root` whose name or placeholder is `target`.
ui::TextEntry* find_entry(Node* root, const std::string& target) {
    if (!root) return nullptr;
    if (auto* e = dynamic_cast<ui::TextEntry*>(root);
        e && e->is_visible_in_tree() && (e->name() == target || e->placeholder == target))
        return e;
    for (std::size_t i = 0; i < root->child_count(); ++i)
        if (ui::TextEntry* e = find_entry(root->child(i), target)) return e;
    return nullptr;
}

// A count or duration a script passes (no number gives the default) is held at a bound before
// any conversion, so 1e300 frames waits for good instead of wrapping around to no wait at all.
double script_amount(script::Call& c, int index, double fallback, double most) {
    return std::clamp(c.num(index, fallback), 0.0, most);
}

constexpr double MOST_FRAMES = 1e9;          // about six months at 60 frames a second
constexpr double MOST_SECONDS = 1e9 / 60.0;

// Frames counted by the script node's own clock.
std::function<bool()> after_frames(SceneTree* tree, double n) {
    const auto target = tree->frame_count() + static_cast<std::uint64_t>(n);
    return [tree, target] { return tree->frame_count() >= target; };
}

}  // namespace

void expose_automation(script::LuaScript& script, Game& game) {
    script::LuaScript* self = &script;

    script.expose("wait_frames", [self](script::Call& c) {
        c.wait_until(after_frames(self->tree(), script_amount(c, 1, 1, MOST_FRAMES)));
    });

    script.expose("wait_seconds", [self](script::Call& c) {
        auto done = std::make_shared<bool>(false);
        self->tree()->after(self, script_amount(c, 1, 0.0, MOST_SECONDS), [done] { *done = true; }, Clock::Game, true);
        c.wait_until([done] { return *done; });
    });

    // snap(path, frames = 3): waits the frames and until a screen switch has faded back in,
    // then writes the next drawn frame.
    script.expose("snap", [self, &game](script::Call& c) {
        const std::string path = c.str(1);
        auto state = std::make_shared<int>(0);  // 0 waiting, 1 requested, 2 written
        auto ready = after_frames(self->tree(), script_amount(c, 2, 3, MOST_FRAMES));
        c.wait_until([self, &game, path, state, ready]() mutable {
            if (*state == 2) return true;
            if (*state == 0 && ready() && !game.switching() && game.fade_alpha() <= 0.0f) {
                *state = 1;
                auto write = [path, state](const Image& img) {
                    if (write_png(path, img)) logf("SNAP {}", path);
                    else logf("SNAP failed {}", path);
                    *state = 2;
                };
                if (App* app = App::current()) app->request_screenshot(self, write);
                else write(Image{});
            }
            return false;
        });
    });

    // go_to(name, args = {}, instant = false): returns once the new screen is in place.
    script.expose("go_to", [&game](script::Call& c) {
        Record args = c.record(2);
        if (!args.is_object()) args = Record::object();
        auto done = std::make_shared<bool>(false);
        const bool was_busy = game.switching();
        game.go_to(c.str(1), args, c.boolean(3, false), [done] { *done = true; });
        if (!was_busy) c.wait_until([done] { return *done; });
    });

    script.expose("current_screen", [&game](script::Call& c) { c.ret(game.current_name); });

    // quit(status = 0): an exit status is a whole number from 0 to 255.
    script.expose("quit", [self](script::Call& c) {
        int status = 0;
        if (c.argc() >= 1) {
            const double n = c.is_number(1) ? c.num(1, -1.0) : -1.0;
            if (n >= 0.0 && n <= 255.0 && n == std::floor(n)) {
                status = static_cast<int>(n);
            } else {
                log_line("quit: the exit status must be a whole number from 0 to 255; exiting with 1.");
                status = 1;
            }
        }
        self->tree()->quit(status);
    });

    // The profile as the script sees it: everything but the sign-in token, which a script
    // could otherwise print into a build log.
    script.expose("profile", [](script::Call& c) {
        Record data = Save::get().data;
        if (auto it = data.find("account"); it != data.end() && it->is_object()) it->erase("token");
        c.ret(data);
    });
    script.expose("save_game", [](script::Call& c) { c.ret(Save::get().save_game()); });
    script.expose("set_setting", [](script::Call& c) {
        const Record value = c.record(2);
        if (!value.is_discarded()) Save::get().set_setting(c.str(1), value);
    });

    script.expose("press_action", [](script::Call& c) {
        input::Actions::get().press(c.str(1), static_cast<float>(c.num(2, 1.0)));
    });
    script.expose("release_action", [](script::Call& c) { input::Actions::get().release(c.str(1)); });

    // press_button(text): true when the current screen had such a button and it was pressed.
    script.expose("press_button", [&game](script::Call& c) {
        ui::Button* b = ui::find_button_by_text(game.current, c.str(1));
        if (b) b->press();
        c.ret(b != nullptr);
    });

    // type_text(text, target = "", submit = false): types into the entry named (or with the
    // placeholder) `target`, else into the focused entry, as the keyboard would; `submit`
    // presses Enter afterwards. True when there was such an entry.
    script.expose("type_text", [self](script::Call& c) {
        const std::string target = c.str(2);
        ui::Gui* gui = ui::Gui::current();
        ui::TextEntry* entry = nullptr;
        if (!target.empty()) entry = find_entry(self->tree()->root(), target);
        else if (gui) entry = dynamic_cast<ui::TextEntry*>(gui->focused());
        if (entry) {
            entry->grab_focus();
            entry->insert_text(c.str(1));
            if (c.boolean(3, false)) entry->submit();
        }
        c.ret(entry != nullptr);
    });

    // press_key(name): a key by its SDL name ("Space", "K") goes down and up through the
    // window's event queue, as the keyboard would send it; false for an unknown name.
    script.expose("press_key", [](script::Call& c) {
        const SDL_Scancode code = SDL_GetScancodeFromName(c.str(1).c_str());
        if (code == SDL_SCANCODE_UNKNOWN) {
            c.ret(false);
            return;
        }
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.scancode = code;
            ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
            SDL_PushEvent(&ev);
        }
        c.ret(true);
    });

    script.expose("log", [](script::Call& c) { log_line(c.str(1)); });
    expose_match_automation(script);
}

}  // namespace zd::game

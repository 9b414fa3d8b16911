#pragma once
// The widget kit: the theme colours and the builders that give every screen the same look.
// Kit holds no state; each builder returns a new element for the caller to place (or styles
// one handed in). The one thing set from outside is where the interface's sounds go.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"

namespace zd::game {

// An opaque colour from six hexadecimal digits.
constexpr Color rgb_hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

class Kit {
public:
    Kit() = delete;

    static constexpr Color BG = rgb_hex(0x0b1020);
    static constexpr Color PANEL = rgb_hex(0x151c33);
    static constexpr Color PANEL_LIGHT = rgb_hex(0x1e2747);
    static constexpr Color ACCENT = rgb_hex(0xffb02e);
    static constexpr Color ACCENT2 = rgb_hex(0x4aa8ff);
    static constexpr Color GOOD = rgb_hex(0x6ddc6d);
    static constexpr Color BAD = rgb_hex(0xff5d5d);
    static constexpr Color TEXT = rgb_hex(0xe8ecf6);
    static constexpr Color DIM = rgb_hex(0x8b96b3);
    static constexpr Color CLEAR{0, 0, 0, 0};

    // Plays an interface sound by name at a gain in decibels; set once by the sound service.
    using SoundHook = std::function<void(std::string_view name, float db)>;
    static void set_sound_hook(SoundHook hook);
    static void play(std::string_view name, float db = 0.0f);

    static ui::StyleBox box(Color bg, float radius = 10, Color border = CLEAR, float border_width = 0,
                            float content_margin = 0);
    static std::unique_ptr<ui::PanelContainer> panel(Color bg = PANEL, float radius = 12,
                                                     float content_margin = 12,
                                                     Color border = Color(1, 1, 1, 0.06f));
    static std::unique_ptr<ui::Label> label(const std::string& text, int font_size = 18, Color color = TEXT,
                                            ui::HAlign align = ui::HAlign::Left);
    static void style_button(ui::Button* button, Color accent = ACCENT, bool filled = true);
    static std::unique_ptr<ui::Button> button(const std::string& text, std::function<void()> callback,
                                              Color accent = ACCENT, bool filled = true,
                                              glm::vec2 min_size = {0, 46});
    static std::unique_ptr<ui::Control> spacer(float height = 8, float width = 0);
    static std::unique_ptr<ui::HBox> hbox(float separation = 8);
    static std::unique_ptr<ui::VBox> vbox(float separation = 8);
    static std::unique_ptr<ui::MarginContainer> margin(std::unique_ptr<ui::Control> child, float margin = 16);
    static std::string token_text(long long amount);
    static std::string _commas(long long n);
    // The text in capitals (ASCII letters).
    static std::string caps(std::string text);
    static void toast(ui::Control* host, const std::string& text, Color color = TEXT);
    static std::unique_ptr<ui::Control> backdrop();

    // Places a built element under `parent` and hands it back.
    template <class T>
    static T* put(Node* parent, std::unique_ptr<T> element) {
        return static_cast<T*>(parent->add_child(std::move(element)));
    }
};

}  // namespace zd::game

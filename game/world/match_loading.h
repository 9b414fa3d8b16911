#pragma once
// The loading screen of a match, drawn above the HUD while the world builds: the title, the
// mode, the status line and the progress bar.
#include <string>

#include "engine/ui/control.h"

namespace zd::ui {
class Label;
class ProgressBar;
}  // namespace zd::ui

namespace zd::game {

class MatchLoading : public ui::CanvasLayer {
public:
    static constexpr int LAYER = 40;  // above the HUD

    explicit MatchLoading(const std::string& mode);
    // Fills the bar to fraction (0..1) and shows the text.
    void show(double fraction, const std::string& text);
    // The subtitle for a mode.
    static std::string subtitle(const std::string& mode);

    ui::Label* status = nullptr;
    ui::ProgressBar* bar = nullptr;
};

}  // namespace zd::game

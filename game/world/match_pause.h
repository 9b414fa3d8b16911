#pragma once
// The pause menu of a match and the keys the match answers itself: the pause action opens and
// closes it (not while loading or once the match is over). It keeps running while the game is
// paused; the menu exists only while paused.
#include "engine/ui/control.h"

namespace zd::game {

class Match;

class MatchPause : public ui::CanvasLayer {
public:
    static constexpr int LAYER = 50;  // above the HUD and the loading screen

    explicit MatchPause(Match& match);
    void process(double dt) override;
    // Shows or removes the menu.
    void show(bool on);
    ui::Control* menu() const { return menu_; }

private:
    void build_menu();
    Match& match_;
    ui::Control* menu_ = nullptr;
};

}  // namespace zd::game

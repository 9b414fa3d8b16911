#pragma once
// The screen "results": the outcome of the match that just ended (`last_result` of `Game`) and
// the ways on. Opened with no result, it says so and offers the way back.
#include "engine/ui/control.h"
#include "game/core/screen.h"

namespace zd::game {

struct MatchResult;

class ResultsScreen : public ui::Control, public Screen {
public:
    ResultsScreen();
    void enter_tree() override;

private:
    void build_result(ui::Control* column, const MatchResult& r);
    void build_empty(ui::Control* column);
    bool built_ = false;
};

}  // namespace zd::game

#pragma once
// The running match, the screen "match". It registers itself with the shell while it is in the
// scene, so every part can reach it through `match_ctx`.
#include <string>

#include "engine/core/node.h"
#include "game/core/screen.h"

namespace zd::game {

class Match : public Node, public Screen {
public:
    Match();
    void enter_tree() override;
    void exit_tree() override;

    std::string mode;
};

}  // namespace zd::game

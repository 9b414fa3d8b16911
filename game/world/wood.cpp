/*
 * Scales a wood grant by the match's rule, gives it to a fighter and returns how much its stack
 * really grew.
 */
#include "game/world/wood.h"

#include <cmath>

#include "game/actors/fighter.h"
#include "game/core/game.h"

namespace zd::game {

int give_wood(Node* source, int base) {
    auto* f = dynamic_cast<Fighter*>(source);
    if (!f) return -1;
    const double gain = Game::ptr() ? Game::get().rule(RuleKey::wood_gain) : 1.0;
    const int before = f->wood;
    f->add_wood(static_cast<int>(std::lround(base * gain)));
    return f->wood - before;
}

}  // namespace zd::game

/*
 * Creates the node with its per-frame callbacks off; it overrides neither.
 */
#include "game/core/tech_db.h"

namespace zd::game {

TechDb::TechDb() : Node("TechDb") {
    set_process(false);
    set_physics_process(false);
}

}  // namespace zd::game

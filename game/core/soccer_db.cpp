#include "game/core/soccer_db.h"

#include <algorithm>

namespace zd::game::SoccerDb {

bool is_variant(std::string_view id) {
    return std::find(VARIANTS.begin(), VARIANTS.end(), id) != VARIANTS.end();
}

bool is_ability(std::string_view id) {
    return std::find(ABILITIES.begin(), ABILITIES.end(), id) != ABILITIES.end();
}

}  // namespace zd::game::SoccerDb

#pragma once
// The tech rules and the live rule table they compose.
#include "engine/core/node.h"
#include "game/core/rules.h"
#include "game/core/service.h"

namespace zd::game {

class TechDb : public Node, public GlobalService<TechDb> {
public:
    TechDb();
    // Every rule key at its neutral value: multipliers 1.0, additive amounts 0.0, flags false.
    static RuleSet default_rules() { return RuleSet(); }
};

}  // namespace zd::game

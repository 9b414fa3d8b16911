#pragma once
// The tech rules and the live rule table they compose.
#include "engine/core/node.h"
#include "engine/core/record.h"
#include "game/core/service.h"

namespace zd::game {

class TechDb : public Node, public GlobalService<TechDb> {
public:
    TechDb();
    // A fresh rule table holding every rule key at its neutral value: multipliers 1.0, additive
    // amounts 0.0, flags false.
    Record default_rules() const;
};

}  // namespace zd::game

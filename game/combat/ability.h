#pragma once
// What a fighter asks of its active abilities; each ability derives from this. An ability is a
// child of its fighter.
#include <string>

#include "engine/core/node.h"

namespace zd::game {

class Ability : public Node {
public:
    explicit Ability(std::string name = "Ability") : Node(std::move(name)) {}

    // Every fixed step of its living holder (cooldowns, running effects).
    virtual void tick(double /*dt*/) {}
    // The holder pressed the ability's button while in control and on foot.
    virtual void try_use() {}
    virtual void on_owner_died() {}
};

}  // namespace zd::game

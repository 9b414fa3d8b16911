#pragma once
// What a fighter uses with the interact input: a node with a prompt, a hold time, a use radius,
// an enabled flag and a network id (its index in the match's list). Chests, shrines, the
// vending machine, the vault terminal and the bounty board derive from it.
#include <string>

#include "engine/core/node3d.h"

namespace zd::game {

class Fighter;

class Interactable : public Node3D {
public:
    explicit Interactable(std::string name = "Interactable") : Node3D(std::move(name)) {
        add_to_group("interactable");
    }

    std::string prompt = "Interact";
    double hold_time = 0.0;  // s the input must be held; 0: one press
    float radius = 3.0f;     // m from the origin
    bool enabled = true;
    int net_id = -1;

    virtual bool can_use(const Fighter&) const { return enabled; }
    virtual std::string prompt_for(const Fighter&) const { return prompt; }
    virtual void use(Fighter&) {}
};

}  // namespace zd::game

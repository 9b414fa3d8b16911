#pragma once
// The pets' models as data: shapes on the body node or on pivots under it, the moving parts
// the pet animates (legs, wings, rotors, wheels, tail), its lights and its particle emitter.
// A pet faces -z; positions are metres relative to the body node.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/actors/accessory_model.h"

namespace zd::game {

enum class PetEmitter { none, exhaust, fire, embers };

struct PetLight {
    glm::vec3 pos{0.0f};
    Color color{1, 1, 1, 1};
    float energy = 1.0f;
    float range = 4.0f;
};

struct PetModel {
    AccModel shapes;        // wings and the tail as pivot indices; the anchor is the body node
    std::vector<int> legs;  // in registration order: front left, front right, back left, ...
    std::vector<int> rotors, wheels;
    std::vector<PetLight> lights;
    PetEmitter emitter = PetEmitter::none;
    glm::vec3 emitter_pos{0.0f};
};

// The model of a kind in colour c; a kind without a row is a plain sphere.
PetModel pet_model(const std::string& kind, const Color& c);

}  // namespace zd::game

#pragma once
// The walking double a decoy sends out: a see-through copy of its owner's body that walks
// ahead, turns away from walls, takes shots (not blasts) and pops when its time is up or it is
// shot down; at level 3 the pop is a blast on the owner's account while the owner exists. It
// lives beside its owner in the scene and outlives it.
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/physics/character_body.h"
#include "game/combat/damage.h"

namespace zd::game {

class Character;
class Fighter;

class DecoyBody : public physics::CharacterBody, public PropTarget {
public:
    static constexpr std::uint32_t LAYER = 2;  // with the fighters, so shots strike it
    static constexpr std::uint32_t MASK = 1;   // it walks on and into the world only
    static constexpr float WALK = 6.0f;        // m/s
    static constexpr float TURN = 1.4f;        // rad away from a wall
    static constexpr float GRAVITY = 24.0f, MAX_FALL = 30.0f;
    static constexpr float ALPHA = 0.55f;
    static constexpr double BLAST_RADIUS = 5.0, BLAST_DAMAGE = 40.0, BLAST_KNOCK = 12.0;

    DecoyBody();

    Weak<Fighter> owner_f;
    double duration = 7.0;  // s
    Color color{1, 1, 1, 1};
    Character* character = nullptr;
    double hp = 30.0;
    bool explode = false;  // the level-3 pop
    glm::vec3 dir{0, 0, -1};
    float yaw = 0.0f;
    double age = 0.0;  // s

    // Joins the decoys, takes the capsule and the owner's look, and walks where it faces. The
    // decoy must be in the scene.
    void setup(Fighter& f);
    bool popped() const { return popped_; }

    bool take_hit(float damage, Node* source, const glm::vec3& point) override;
    bool broken() const override { return popped_; }

    void physics_process(double dt) override;

private:
    void pop();
    void turn_from_wall();
    void see_through();
    bool popped_ = false;
};

}  // namespace zd::game

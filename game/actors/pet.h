#pragma once
// A companion built from primitive shapes. With an owner it follows them in the fixed step,
// 1.5 m behind and to one side, in its movement style (hop, walk, float, roll, drive), jumps
// after them when it falls more than 28 m behind, hops for joy at each of their kills and runs
// its trait while they live. Without an owner it is a display pet (portraits, the menu's stage)
// that only plays its idle motion in place and never reads the world.
//
// The owner is a weak handle: when it is gone the pet frees itself.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/core/object.h"
#include "engine/core/record.h"

namespace zd {
class Particles3D;
}

namespace zd::game {

class Chest;
class Fighter;

class Pet : public Node3D {
public:
    static constexpr float BEHIND = 1.5f;          // m behind the owner
    static constexpr float SIDE_LEFT = -1.1f;      // dogs and cats keep to the owner's left
    static constexpr float SIDE_RIGHT = 1.2f;      // every other kind to the right
    static constexpr float TELEPORT_DIST = 28.0f;  // m; farther, the pet jumps to its goal
    static constexpr float SETTLE_DIST = 0.5f;     // m; nearer, it stands still
    static constexpr double HOP_INTERVAL = 0.5;    // s
    static constexpr float HOP_SPEED = 5.0f;       // m/s up
    static constexpr float HOP_GRAVITY = 16.0f;    // m/s²
    static constexpr float HOVER = 1.3f;           // m above the higher of ground and owner
    static constexpr double CELEBRATION = 1.2;     // s per kill
    static constexpr double SONAR_EVERY = 40.0;    // s of the owner's living time
    static constexpr float SONAR_RANGE = 60.0f;
    static constexpr double REVEAL_TIME = 3.0;
    static constexpr double REAR_GUARD_EVERY = 4.0;
    static constexpr float REAR_GUARD_RANGE = 16.0f;
    static constexpr double FIRE_EVERY = 1.4;
    static constexpr float FIRE_RANGE = 12.0f;
    static constexpr double FIRE_DAMAGE = 6.0;
    static constexpr float FETCH_RANGE_SQ = 42.0f;
    static constexpr float FETCH_SPEED = 8.0f;         // m/s
    static constexpr double CHEST_FINDER_EVERY = 1.0;  // s of the owner's living time between looks

    // A pet from a catalogue pet record (`kind`, `move` and `color` required, `trait` optional)
    // with an owner, or a display pet; null, with a warning, for a record that is no pet.
    static std::unique_ptr<Pet> make(const Record& def, Fighter* owner = nullptr);

    Record def = Record::object();
    std::string kind = "slime";
    std::string move = "hop";
    std::string trait_id;
    Color color{1, 1, 1, 1};
    bool display = true;

    Fighter* owner() const;
    // Read-outs of the pet's state.
    const glm::vec3& velocity() const { return velocity_; }
    double clock() const { return t_; }
    float facing() const { return facing_; }
    double trait_timer() const { return trait_t_; }
    double celebration() const { return celebrate_t_; }
    // The chest a chest finder marks on its owner's map: the unopened chest nearest the owner,
    // looked for again every CHEST_FINDER_EVERY and as soon as the marked one is opened or gone.
    // None for other traits, or when no chest is left.
    Chest* marked_chest() const;
    bool built() const { return body_ != nullptr; }
    Node3D* model_root() const { return root_; }
    Node3D* body() const { return body_; }
    const std::vector<Node3D*>& legs() const { return legs_; }
    const std::vector<Node3D*>& rotors() const { return rotors_; }
    const std::vector<Node3D*>& wheels() const { return wheels_; }
    std::size_t wing_count() const { return wings_.size(); }
    Node3D* tail() const { return tail_; }
    Particles3D* emitter() const { return emitter_; }
    // The goal beside and behind the owner, or the pet's own place without one.
    glm::vec3 goal() const;

    void enter_tree() override;
    void physics_process(double dt) override;

private:
    struct Wing {
        Node3D* pivot;
        float side;
    };

    void build();
    void join_owner(Fighter& o);
    void follow(Fighter& o, double dt);
    void celebrate_kills(Fighter& o);
    void animate(double dt, float speed);
    void trait_step(Fighter& o, double dt);
    // Whether the trait timer has reached `every` seconds (a whole number of steps reaches it,
    // whatever the rounding of their sum).
    bool due(double every) const { return trait_t_ + 1e-9 >= every; }
    void fetch(Fighter& o, double dt);
    void sonar(Fighter& o);
    void rear_guard(Fighter& o);
    void fire_breath(Fighter& o);
    void chest_finder(Fighter& o);
    // The height of the world under p (layer 1), else the owner's height (p's own without one).
    float ground_y(const glm::vec3& p) const;
    bool grounded() const;

    Weak<Fighter> owner_;
    Weak<Chest> marked_chest_;
    Node3D* root_ = nullptr;
    Node3D* body_ = nullptr;
    std::vector<Node3D*> legs_, rotors_, wheels_;
    std::vector<Wing> wings_;
    Node3D* tail_ = nullptr;
    Particles3D* emitter_ = nullptr;

    double t_ = 0.0;
    glm::vec3 velocity_{0.0f};
    double hop_t_ = 0.0;
    float facing_ = 0.0f;
    double trait_t_ = 0.0;
    double celebrate_t_ = 0.0;
    int kills_seen_ = 0;
    float roll_ = 0.0f, spin_ = 0.0f, wheel_turn_ = 0.0f;
};

}  // namespace zd::game

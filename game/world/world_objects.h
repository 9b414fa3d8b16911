#pragma once
// The island's other usable objects and fixtures: the shrine (a power orb every 75 s), the
// vending machine (50 wood for supplies), the vault terminal (legendary loot once), the bounty
// board, the healing spring and the launch pads. The places build their looks around them.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "game/world/interactable.h"

namespace zd {
class MeshInstance3D;
class StandardMaterial;
}  // namespace zd

namespace zd::game {

class Loot;
class Match;

struct WorldObjects {
    static constexpr int VENDING_COST = 50;

    class Shrine : public Interactable {
    public:
        static constexpr double RECHARGE = 75.0;
        Shrine();
        void setup(Loot& loot, const glm::vec3& pos);
        Weak<Loot> loot;
        double cooldown = 0.0;
        Node3D* crystal = nullptr;

        bool can_use(const Fighter& f) const override;
        std::string prompt_for(const Fighter& f) const override;
        void use(Fighter& f) override;
        void physics_process(double dt) override;
        void process(double dt) override;

    private:
        std::shared_ptr<StandardMaterial> crystal_mat_;
        double clock_ = 0.0;
    };

    class Vending : public Interactable {
    public:
        Vending();
        void setup(Loot& loot, const glm::vec3& pos);
        Weak<Loot> loot;
        bool can_use(const Fighter& f) const override;
        std::string prompt_for(const Fighter& f) const override;
        void use(Fighter& f) override;
    };

    class Terminal : public Interactable {
    public:
        static constexpr double LAUNCH_GAP = 0.15;
        Terminal();
        void setup(Loot& loot, const glm::vec3& pos);
        Weak<Loot> loot;
        bool done = false;
        bool can_use(const Fighter&) const override { return !done; }
        void use(Fighter& f) override;
    };

    class BountyBoard : public Interactable {
    public:
        BountyBoard();
        void setup(const glm::vec3& pos) { set_position(pos); }
        // Posts the match's bounty.
        void use(Fighter& f) override;
    };

    // Heals fighters standing in it: 7 health and 2 shield a second.
    class Spring : public Node3D {
    public:
        static constexpr float RADIUS = 4.6f;
        Spring();
        void setup(const glm::vec3& pos);
        void physics_process(double dt) override;
    };

    // Throws a fighter on foot standing on it into the air, at most once in 1.2 s each.
    class LaunchPad : public Node3D {
    public:
        static constexpr double COOLDOWN = 1.2;
        LaunchPad();
        void setup(const glm::vec3& pos, const glm::vec3& vel, const Color& color);
        glm::vec3 vel{0.0f, 30.0f, 0.0f};
        Color color = Color::from_hex("#4affe8");
        void physics_process(double dt) override;
        void process(double dt) override;

    private:
        std::vector<std::pair<ObjectId, long long>> last_launch_;  // fighter id, step
        MeshInstance3D* ring_ = nullptr;
        long long steps_ = 0;  // counted, so a cooldown of whole steps never drifts
        double time_ = 0.0;
    };
};

}  // namespace zd::game

#pragma once
// A loot chest: its contents are rolled from the match's loot generator when it is placed (so
// every peer rolls alike), and opening it tosses them out one by one.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "game/world/interactable.h"
#include "game/world/loot_data.h"

namespace zd {
class MeshInstance3D;
class SceneTree;
}  // namespace zd

namespace zd::game {

class Loot;

class Chest : public Interactable {
public:
    static constexpr double LAUNCH_GAP = 0.1;  // s between two tossed items

    Chest();

    bool opened = false;
    Weak<Loot> loot;
    std::vector<LootData> bundle;
    Node3D* lid = nullptr;             // the hinge, on the chest's +z top edge
    MeshInstance3D* glow = nullptr;    // the beam above an unopened chest

    void setup(Loot& loot, const glm::vec3& pos, float yaw);
    int best_rarity() const;

    bool can_use(const Fighter&) const override { return !opened; }
    void use(Fighter& f) override;
    // A chest opened on the server, shown on a client: no items, no signal.
    void open_visual();

    Signal<Chest&> opened_sig;

private:
    void build_model();
    void open_look();
};

// The unopened chest nearest `at`, strictly within `radius`, that `accept` takes (every one
// without it); the earlier one on a tie.
Chest* nearest_unopened_chest(const SceneTree& tree, const glm::vec3& at, float radius,
                              const std::function<bool(const Chest&)>& accept = {});

}  // namespace zd::game

#pragma once
// The looks a powered fighter shares, whatever its power: the glowing rim shell, the coloured
// light, ribbon trails on joints, lightning arcs and crackles, and scorch marks on the ground.
// Only the shell's shader is kept (compiled once for the whole run); everything else is made
// fresh and owned by the caller or by the world. Random jitter comes from the caller's
// generator, so no global stream is touched.
#include <glm/vec3.hpp>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace zd {
class MeshInstance3D;
class Node;
class Node3D;
class OmniLight3D;
class Pcg32;
}  // namespace zd

namespace zd::game {

class Fighter;
class RibbonTrail;

class PowerFx {
public:
    PowerFx() = delete;

    static constexpr float SHELL_RADIUS = 0.62f;
    static constexpr float SHELL_HEIGHT = 2.15f;

    // A rim-glow capsule around the fighter, 1 m up, at strength 0.
    static MeshInstance3D* make_shell(Fighter& f, const Color& color);
    static void set_shell_strength(MeshInstance3D* shell, float strength);
    // Sizes the shell to a body drawn at `scale` (a titan grows inside it).
    static void fit_shell(MeshInstance3D* shell, float scale);
    static float shell_strength(const MeshInstance3D* shell);
    // A point light of the colour, energy 0, range 7, 1.1 m above the fighter.
    static OmniLight3D* make_glow(Fighter& f, const Color& color);
    // One ribbon per joint of the body that exists, added to the running match (else beside the
    // fighter) so it trails in the world.
    static std::vector<Weak<RibbonTrail>> make_ribbons(Fighter& f, std::initializer_list<std::string_view> joints,
                                                       const Color& color, float width = 0.22f, int length = 18);
    // Ribbons fade out, other nodes go at once; nodes already gone are skipped. Empties the list.
    template <class T>
    static void free_all(std::vector<Weak<T>>& nodes) {
        for (const Weak<T>& n : nodes) free_one(n.get());
        nodes.clear();
    }
    static void free_one(Node* n);

    // A jagged line of `segments` pooled tracers; every point but the last is jittered.
    static void arc(const glm::vec3& from, const glm::vec3& to, const Color& color, Pcg32& rng, int segments = 5,
                    float jitter = 0.35f);
    // `count` arcs between random points at `radius` around the centre.
    static void crackle(const glm::vec3& centre, const Color& color, Pcg32& rng, float radius = 0.8f,
                        int count = 2);
    // A dark disc on the ground that fades after 3.5 s; only while a match runs.
    static void scorch(const glm::vec3& pos, float radius, const Color& color = Color(0.08f, 0.06f, 0.05f));
};

}  // namespace zd::game

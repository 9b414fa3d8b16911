#pragma once
// Two worlds built alike by one factory and stepped side by side, one fixed step at a time
// (SceneTree::step), each hashed after every step by the caller's hash. The first step whose
// hashes differ is where the two runs stopped being the same: a determinism fault, or the
// difference a test made on purpose.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include "engine/core/scene_tree.h"

namespace zd::test {

// A world the harness can step: anything that holds its own scene tree as `tree`.
template <class W>
concept SteppedWorld = requires(W& w) {
    { w.tree } -> std::same_as<SceneTree&>;
};

struct Divergence {
    int step = -1;               // the first step whose hashes differ (0: as built); -1 when none did
    std::uint64_t a = 0, b = 0;  // the two hashes there, or the last ones when alike
    int steps = 0;               // steps run so far

    bool found() const { return step >= 0; }
};

inline std::ostream& operator<<(std::ostream& os, const Divergence& d) {
    const auto flags = os.flags();
    if (d.found())
        os << "the worlds differ first after step " << d.step << ": " << std::hex << d.a << " against "
           << d.b;
    else
        os << "the worlds are alike after " << d.steps << " steps (" << std::hex << d.a << ")";
    os.flags(flags);
    return os;
}

template <SteppedWorld W>
class Lockstep {
public:
    using Hash = std::function<std::uint64_t(W&)>;
    // Runs before a step with the step's number (from 1), to change one world on purpose.
    using BeforeStep = std::function<void(int step, W& a, W& b)>;

    Lockstep(const std::function<std::unique_ptr<W>()>& make, Hash hash)
        : a_(make()), b_(make()), hash_(std::move(hash)) {}

    W& a() { return *a_; }
    W& b() { return *b_; }

    // Compares the worlds as built, then steps both up to `steps` more times, stopping at the
    // first step after which they differ. Later runs go on from where the last one stopped.
    Divergence run(int steps, const BeforeStep& before = {}) {
        if (!compare(last_)) return last_;
        for (int i = 0; i < steps; ++i) {
            const int step = last_.steps + 1;
            if (before) before(step, *a_, *b_);
            a_->tree.step();
            b_->tree.step();
            last_.steps = step;
            if (!compare(last_)) break;
        }
        return last_;
    }

private:
    // Hashes both worlds into `d`; false (and the step marked) when they differ.
    bool compare(Divergence& d) {
        if (d.found()) return false;
        d.a = hash_(*a_);
        d.b = hash_(*b_);
        if (d.a == d.b) return true;
        d.step = d.steps;
        return false;
    }

    std::unique_ptr<W> a_, b_;
    Hash hash_;
    Divergence last_;
};

}  // namespace zd::test

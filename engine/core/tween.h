#pragma once
// A value tween owned by a node: it is that node's child, so it steps with its owner (and
// under its owner's pause mode) and dies with it. Steps run one after another; the tween frees
// itself when the last step ends.
#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace zd {

enum class Trans { Linear, Sine, Quad, Cubic, Expo, Back };
enum class Ease { In, Out, InOut };

// The eased fraction of t in [0, 1].
double ease_value(double t, Trans trans, Ease ease);

class Tween : public Node {
public:
    // A new tween under `owner`, which must be in the tree for it to run.
    static Tween* create(Node* owner);

    // Moves a value from `from` to `to` over `duration` seconds, calling `set` each frame.
    Tween& value(std::function<void(double)> set, double from, double to, double duration,
                 Trans trans = Trans::Linear, Ease ease = Ease::InOut);
    // Like value(), but reads the start value when the step begins.
    Tween& value_from_current(std::function<double()> get, std::function<void(double)> set,
                              double to, double duration, Trans trans = Trans::Linear,
                              Ease ease = Ease::InOut);
    Tween& callback(std::function<void()> fn);
    Tween& interval(double seconds);
    // Steps in real seconds, whatever the time scale.
    Tween& ignore_time_scale(bool on = true) {
        real_time_ = on;
        return *this;
    }

    void kill();
    bool running() const { return !done_; }

    Signal<> finished;

    void process(double dt) override;

private:
    struct Step {
        std::function<double()> get;
        std::function<void(double)> set;
        std::function<void()> call;
        double from = 0.0, to = 0.0, duration = 0.0;
        Trans trans = Trans::Linear;
        Ease ease = Ease::InOut;
        bool started = false;
    };
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    double elapsed_ = 0.0;
    bool real_time_ = false;
    bool done_ = false;
};

}  // namespace zd

/*
 * Plays a queue of steps one at a time from process() calls. The builder methods append steps and
 * return the tween for chaining; which functions a step holds decides its kind, and one with none
 * is a plain wait. Time left over from a step passes to the next.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.h"

namespace zd {
namespace {

double ease_in(double t, Trans trans) {
    switch (trans) {
        case Trans::Linear: return t;
        case Trans::Sine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case Trans::Quad: return t * t;
        case Trans::Cubic: return t * t * t;
        // The formula gives 2^-10, about 0.001, at t = 0; the extra case makes the curve start at
        // exactly 0.
        case Trans::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Trans::Back: {
            constexpr double s = 1.70158;
            // Dips below zero before it rises: t = 0.5 gives about -0.088, so a tweened value can
            // leave its from-to range.
            return t * t * ((s + 1.0) * t - s);
        }
    }
    return t;
}

}  // namespace

double ease_value(double t, Trans trans, Ease ease) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::In: return ease_in(t, trans);
        case Ease::Out: return 1.0 - ease_in(1.0 - t, trans);
        // Two half-size copies of the curve, the second one mirrored: Quad gives 0.125 at t = 0.25
        // and 0.875 at t = 0.75.
        case Ease::InOut:
            return t < 0.5 ? ease_in(2.0 * t, trans) / 2.0
                           : 1.0 - ease_in(2.0 - 2.0 * t, trans) / 2.0;
    }
    return t;
}

Tween* Tween::create(Node* owner) { return owner->add<Tween>(); }

Tween& Tween::value(std::function<void(double)> set, double from, double to, double duration,
                    Trans trans, Ease ease) {
    Step s;
    s.set = std::move(set);
    s.from = from;
    s.to = to;
    s.duration = duration;
    s.trans = trans;
    s.ease = ease;
    steps_.push_back(std::move(s));
    return *this;
}

Tween& Tween::value_from_current(std::function<double()> get, std::function<void(double)> set,
                                 double to, double duration, Trans trans, Ease ease) {
    // The start of 0.0 is a filler; process() overwrites it through `get` when the step begins.
    value(std::move(set), 0.0, to, duration, trans, ease);
    steps_.back().get = std::move(get);
    return *this;
}

Tween& Tween::callback(std::function<void()> fn) {
    Step s;
    s.call = std::move(fn);
    steps_.push_back(std::move(s));
    return *this;
}

Tween& Tween::interval(double seconds) {
    Step s;
    s.duration = seconds;
    steps_.push_back(std::move(s));
    return *this;
}

void Tween::kill() {
    done_ = true;
    queue_free();
}

void Tween::process(double dt) {
    if (done_) return;
    if (real_time_ && tree()) dt = tree()->last_frame_dt();
    elapsed_ += dt;
    while (current_ < steps_.size()) {
        Step& s = steps_[current_];
        if (!s.started) {
            s.started = true;
            if (s.get) s.from = s.get();
        }
        if (s.call) {
            s.call();
            // The callback may have called kill(); then no later step may run.
            if (done_) return;
            ++current_;
            continue;
        }
        // A step without duration counts as complete at once, so `set` is called one time with the
        // end value.
        const double t = s.duration > 0.0 ? elapsed_ / s.duration : 1.0;
        if (s.set) s.set(s.from + (s.to - s.from) * ease_value(t, s.trans, s.ease));
        if (done_) return;
        if (t < 1.0) return;
        // With 0.12 s elapsed on a 0.1 s step, 0.02 s goes to the next step within this same call.
        elapsed_ -= s.duration;
        ++current_;
    }
    // Set before the signal, so listeners already see running() as false.
    done_ = true;
    finished.emit();
    queue_free();
}

}  // namespace zd

// Forwarded effect calls from the network or a replay file: every argument is checked before
// use, since a broken or hostile sender must not crash the game or flood its pools.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "game/core/fx.h"

namespace zd::game {
namespace {

// Reached by no honest call; beyond it a position is junk.
constexpr double MAX_COORD = 100000.0;
constexpr double MAX_CHANNEL = 4.0;  // over-bright glow allowed, no more

// Reads the arguments of one call in parameter order; missing trailing ones take their
// defaults, anything of the wrong kind or not finite fails the call.
class Args {
public:
    // A list that is too short or too long fails before anything is read. The record is held by
    // reference and must outlive the reader.
    Args(const Record& args, std::size_t required, std::size_t total)
        : a_(args), ok_(args.is_array() && args.size() >= required && args.size() <= total) {}

    bool ok() const { return ok_; }

    // Fails the call when the point is absent, malformed or has a coordinate beyond the limit;
    // unlike numbers, points are not clamped, as that would play the effect in a wrong place.
    Args& point(glm::vec3& out) {
        if (const Record* v = next()) {
            if (!vec(*v, 3, 3, out) || std::abs(out.x) > MAX_COORD || std::abs(out.y) > MAX_COORD ||
                std::abs(out.z) > MAX_COORD)
                ok_ = false;
        } else if (ok_) {
            ok_ = false;  // points have no default
        }
        return *this;
    }
    // A direction, made unit length; a zero one points up.
    Args& direction(glm::vec3& out, const glm::vec3& def) {
        out = def;
        if (const Record* v = next()) {
            if (!vec(*v, 3, 3, out)) ok_ = false;
            const float len = glm::length(out);
            out = len > 1e-6f ? out / len : glm::vec3(0, 1, 0);
        }
        return *this;
    }
    Args& color(Color& out, const Color& def = Color(1, 1, 1, 1)) {
        out = def;
        if (const Record* v = next()) {
            // Starting from ones gives a colour of three channels an alpha of 1, since vec writes
            // only as many components as the record holds.
            glm::vec4 c(1.0f);
            if (!vec(*v, 3, 4, c)) ok_ = false;
            out = Color(clamp_channel(c.x), clamp_channel(c.y), clamp_channel(c.z), clamp_channel(c.w));
        }
        return *this;
    }
    // A finite value out of range is pulled to the nearest limit and does not fail the call: a
    // burst speed of 500 plays as 100, while text or NaN fails.
    Args& number(double& out, double def, double lo, double hi) {
        out = def;
        if (const Record* v = next()) {
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                ok_ = false;
            else
                out = std::clamp(v->get<double>(), lo, hi);
        }
        return *this;
    }
    Args& count(int& out, int def, int lo, int hi) {
        double d = def;
        number(d, def, lo, hi);
        // The limits were applied while the value was still a double, so the cast cannot overflow;
        // a fraction is dropped, 12.7 becoming 12.
        out = static_cast<int>(d);
        return *this;
    }
    Args& flag(bool& out, bool def) {
        out = def;
        if (const Record* v = next()) {
            if (!v->is_boolean())
                ok_ = false;
            else
                out = v->get<bool>();
        }
        return *this;
    }

private:
    // Gives null both when the arguments have run out and after an earlier failure, so one bad
    // argument stops all further reading. Readers with a default then return it, and the caller
    // has to look at ok() before using the results.
    const Record* next() {
        if (!ok_ || i_ >= a_.size()) {
            ++i_;
            return nullptr;
        }
        return &a_[i_++];
    }
    // Accepts an array of lo to hi finite numbers. On failure some components may already be
    // written. The clamp keeps large doubles within the range of a float before the cast.
    template <class V>
    static bool vec(const Record& r, std::size_t lo, std::size_t hi, V& out) {
        if (!r.is_array() || r.size() < lo || r.size() > hi) return false;
        for (std::size_t k = 0; k < r.size(); ++k) {
            if (!r[k].is_number()) return false;
            const double d = r[k].get<double>();
            if (!std::isfinite(d)) return false;
            out[static_cast<int>(k)] = static_cast<float>(std::clamp(d, -1e30, 1e30));
        }
        return true;
    }
    static float clamp_channel(float c) { return std::clamp(c, 0.0f, static_cast<float>(MAX_CHANNEL)); }

    const Record& a_;
    std::size_t i_ = 0;
    bool ok_;
};

}  // namespace

// Suppresses forwarding for the whole call, so an effect received from a peer is not sent back.
// Each branch must read the arguments in the parameter order of its effect and repeat the defaults
// declared in the header; a change there has to be made here too. Nothing is played until every
// argument has been read and accepted.
bool Fx::replay(const std::string& name, const Record& args) {
    Suppress replayed(*this);
    const auto fits = [&name](const Args& r) {
        if (!r.ok()) logf("[fx] warning: ignored replayed \"{}\": its arguments do not fit", name);
        return r.ok();
    };
    glm::vec3 p0, p1, dir;
    Color c;
    double a = 0, b = 0, d = 0, e = 0, f = 0;
    int n = 0;
    bool flat = true;
    if (name == "burst") {
        Args r(args, 2, 9);
        r.point(p0).color(c).count(n, 12, 1, MAX_BURST).number(a, 6.0, 0.0, 100.0).number(b, 0.18, 0.01, 5.0);
        r.number(d, 0.5, 0.01, 5.0).number(e, -9.0, -100.0, 100.0).number(f, 180.0, 0.0, 180.0);
        r.direction(dir, {0, 1, 0});
        if (!fits(r)) return false;
        burst(p0, c, n, a, b, d, e, f, dir);
    } else if (name == "tracer") {
        Args r(args, 2, 5);
        r.point(p0).point(p1).color(c, Color(1.0f, 0.9f, 0.5f)).number(a, 0.04, 0.001, 1.0);
        r.number(b, 0.08, 0.01, 2.0);
        if (!fits(r)) return false;
        tracer(p0, p1, c, a, b);
    } else if (name == "ring") {
        Args r(args, 2, 6);
        r.point(p0).color(c).number(a, 5.0, 0.01, 100.0).number(b, 0.45, 0.01, 5.0).flag(flat, true);
        r.number(d, 1.0, 0.01, 10.0);
        if (!fits(r)) return false;
        ring(p0, c, a, b, flat, d);
    } else if (name == "flash_sphere") {
        Args r(args, 2, 4);
        r.point(p0).color(c).number(a, 3.0, 0.01, 100.0).number(b, 0.25, 0.01, 5.0);
        if (!fits(r)) return false;
        flash_sphere(p0, c, a, b);
    } else if (name == "light_flash") {
        Args r(args, 2, 5);
        r.point(p0)
            .color(c)
            .number(a, 3.0, 0.0, 32.0)
            .number(b, 10.0, 0.01, 200.0)
            .number(d, 0.15, 0.01, 5.0);
        if (!fits(r)) return false;
        light_flash(p0, c, a, b, d);
    } else if (name == "explosion") {
        Args r(args, 1, 3);
        // The only effect with a single required argument, and its radius comes before the colour.
        // The limit of 50 also bounds what explosion derives from it, such as a light range of
        // 150.
        r.point(p0).number(a, 6.0, 0.1, 50.0).color(c, Color(1.0f, 0.6f, 0.2f));
        if (!fits(r)) return false;
        explosion(p0, a, c);
    } else {
        // The unknown name is cut to 32 characters, so that a very long one cannot fill the log.
        logf("[fx] warning: ignored replayed effect \"{}\": not a forwarded effect", name.substr(0, 32));
        return false;
    }
    return true;
}

int Fx::replay_batch(const std::vector<FxCall>& calls) {
    // The limit counts calls tried, not calls that ran: in a batch of 100 with 10 misfits among
    // the first 64, 54 run and the last 36 are dropped.
    const std::size_t n = std::min<std::size_t>(calls.size(), MAX_REPLAY_BATCH);
    if (calls.size() > n)
        logf("[fx] warning: a batch of {} effects, only the first {} are played", calls.size(), n);
    int ran = 0;
    for (std::size_t i = 0; i < n; ++i) ran += replay(calls[i].name, calls[i].args) ? 1 : 0;
    return ran;
}

}  // namespace zd::game

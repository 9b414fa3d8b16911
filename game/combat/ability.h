#pragma once
// An active ability a fighter carries (at most two answer its buttons): a child of its fighter,
// stepped by it every fixed step while it lives and is off the bus. Each kind reads its numbers
// from its own copy of the catalogue entry's `stats`, a default at every read; the upgrade
// level shortens the cooldown and unlocks each kind's level-3 bonus.
//
// The cooldown starts when a use succeeds and runs alongside a lasting effect; it runs down at
// the rule energy_regen and its length is stretched by the rule cd_mult when it starts. A use is
// refused while cooling down, while an effect lasts and while the owner is dead; a use whose
// effect cannot happen (a blink into a wall, a grapple at nothing) costs no cooldown.
#include <string>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/record.h"

namespace zd::game {

class Fighter;

class Ability : public Node {
public:
    explicit Ability(std::string name = "Ability") : Node(std::move(name)) {}

    // Fills the fields from the holder and its catalogue entry, then the kind's own set-up.
    void setup(Fighter& f, const Record& entry);
    // The upgrade level, clamped to 1..3; the cooldown shrinks by it.
    void apply_level(int level);

    Fighter* owner_f = nullptr;
    std::string id;  // catalogue id
    Record def = Record::object();
    Record stats = Record::object();
    std::string display_name;
    double cooldown_total = 5.0;  // s
    double cooldown_left = 0.0;   // s; 0 = ready
    bool active = false;          // a lasting effect runs
    Color color{1, 1, 1, 1};      // tints every effect
    int level = 1;

    // Every fixed step of the living holder: the cooldown, then the running effect.
    void tick(double dt);
    // True when the ability was used (its cooldown has started).
    bool try_use();
    // How much of the cooldown is left, 1 just used to 0 ready.
    double cooldown_frac() const;
    // The holder died: every lasting effect ends with its clean-up.
    virtual void on_owner_died() { active = false; }

protected:
    virtual void on_setup() {}
    virtual void step(double /*dt*/) {}
    // The effect; false when it could not happen, which costs no cooldown.
    virtual bool use() = 0;

    double stat(const char* key, double def) const { return rec_num(stats, key, def); }
    // The ability colour with every channel × k.
    Color tint(float k) const { return color.times(k); }
    bool for_local_player() const;
    // "error" at -8 dB, for the local player only.
    void refuse_sound() const;
    void play_clip(const std::string& clip, double dur, const Record& params = Record::object()) const;
    void sound_at_owner(const std::string& sound, double db = 0.0, double pitch = 1.0) const;
    // The clip parameter record {"open": v}.
    static Record open(double v) { return Record{{"open", v}}; }
};

}  // namespace zd::game

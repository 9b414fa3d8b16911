/*
 * Carries what abilities share: reading the catalogue entry, the cooldown and the checks before a
 * use. `setup` comes first, then `apply_level`; after that `tick` runs the cooldown down and calls
 * the ability's own `step`, while `try_use` calls its own `use`. Live rules are read at each call,
 * so a changed rule acts at once.
 */
#include "game/combat/ability.h"

#include <algorithm>

#include "game/actors/fighter.h"
#include "game/core/game.h"
#include "game/core/sfx.h"
#include "game/core/upgrades.h"

namespace zd::game {

void Ability::setup(Fighter& f, const Record& entry) {
    owner_f = &f;
    def = entry.is_object() ? entry : Record::object();
    id = rec_str(def, "id");
    display_name = rec_str(def, "name");
    if (const Record* s = rec_find(def, "stats"); s && s->is_object()) stats = *s;
    cooldown_total = stat("cooldown", 5.0);
    color = Color::from_hex(rec_str(stats, "color", "#ffffff"), Color(1, 1, 1, 1));
    // Last, so the hook finds the owner, stats and cooldown filled in.
    on_setup();
}

void Ability::apply_level(int lv) {
    level = std::clamp(lv, 1, Upgrades::MAX_LEVEL);
    // Scales the total in place, so call it once per `setup`; a second call would multiply the
    // factor in again.
    cooldown_total *= Upgrades::ability_cooldown_factor(level);
}

void Ability::tick(double dt) {
    // The rule sets the pace: at 2, a cooldown of 10 s is over in 5.
    cooldown_left = std::max(0.0, cooldown_left - dt * Game::live_rules().get(RuleKey::energy_regen));
    step(dt);
}

bool Ability::try_use() {
    if (cooldown_left > 0.0) {
        refuse_sound();
        return false;
    }
    if (!owner_f || !owner_f->alive || active) return false;
    // A use that reports false costs no cooldown.
    if (!use()) return false;
    cooldown_left = cooldown_total * Game::live_rules().get(RuleKey::cd_mult);
    return true;
}

double Ability::cooldown_frac() const {
    // The floor keeps the division valid when a rule brings the cooldown to 0. A total of 8 s at a
    // multiplier of 0.5 is 4 s, so 1 s left gives 0.25.
    const double total = std::max(cooldown_total * Game::live_rules().get(RuleKey::cd_mult), 0.01);
    return std::clamp(cooldown_left / total, 0.0, 1.0);
}

bool Ability::for_local_player() const {
    return owner_f && owner_f->is_player;
}

void Ability::refuse_sound() const {
    if (Sfx* sfx = Sfx::ptr(); sfx && for_local_player()) sfx->play("error", -8.0);
}

void Ability::play_clip(const std::string& clip, double dur, const Record& params) const {
    if (owner_f) owner_f->play_clip(clip, dur, params);
}

void Ability::sound_at_owner(const std::string& sound, double db, double pitch) const {
    if (Sfx* sfx = Sfx::ptr(); sfx && owner_f) sfx->play_at(sound, owner_f->global_position(), db, pitch);
}

}  // namespace zd::game

/*
 * Builds abilities from catalogue entries: `create` looks up the id, picks the class by the
 * entry's kind, sets the ability up for its holder and then applies the level. A failed lookup
 * logs and returns null, so callers must check the result.
 */
#include "game/combat/abilities.h"

#include "engine/core/log.h"
#include "game/actors/fighter.h"
#include "game/combat/ability_kinds.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "game/core/upgrades.h"

namespace zd::game {
namespace {

// A new kind needs a line here as well as its class; without one, `create` refuses its entries.
std::unique_ptr<Ability> make_of_kind(const std::string& kind) {
    if (kind == "dash") return std::make_unique<Abilities::Dash>();
    if (kind == "blink") return std::make_unique<Abilities::Blink>();
    if (kind == "grapple") return std::make_unique<Abilities::Grapple>();
    if (kind == "bubble") return std::make_unique<Abilities::Bubble>();
    if (kind == "heal_pulse") return std::make_unique<Abilities::HealPulse>();
    if (kind == "scan") return std::make_unique<Abilities::Scan>();
    if (kind == "decoy") return std::make_unique<Abilities::Decoy>();
    if (kind == "magnet") return std::make_unique<Abilities::Magnet>();
    return nullptr;
}

}  // namespace

int Abilities::level_for(const std::string& id, const Fighter& f) {
    // Without a save there is no profile to read, so the local player gets level 1.
    if (f.is_player) return Save::ptr() ? Upgrades::level(id) : 1;
    return f.net_owner > 1 ? Upgrades::level_in(f.net_levels, id) : 1;
}

std::unique_ptr<Ability> Abilities::create(const std::string& id, Fighter& f) {
    const Db* db = Db::ptr();
    if (!db || !db->has_item(id)) {
        logf("Unknown ability id {}", id);
        return nullptr;
    }
    const Record& def = db->get_item(id);
    const std::string kind = rec_str(def, "kind");
    std::unique_ptr<Ability> a = make_of_kind(kind);
    if (!a) {
        logf("Unknown ability kind {}", kind);
        return nullptr;
    }
    a->setup(f, def);
    // Must follow `setup`, which writes the base cooldown that the level then scales.
    a->apply_level(level_for(id, f));
    return a;
}

}  // namespace zd::game

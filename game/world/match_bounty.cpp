// The bounty board: reading it posts the living fighter with the most eliminations as wanted;
// whoever eliminates them claims the bounty.
#include <fmt/format.h>

#include "game/actors/fighter.h"
#include "game/core/fx.h"
#include "game/core/save.h"
#include "game/core/sfx.h"
#include "game/ui/kit.h"
#include "game/world/match.h"

namespace zd::game {

void Match::post_bounty(Fighter& reader) {
    Fighter* wanted = nullptr;
    for (Fighter* f : fighters)
        if (f != &reader && f->alive && f->kills > 0 && (!wanted || f->kills > wanted->kills)) wanted = f;
    Fx* fx = Fx::ptr();
    if (!wanted) {
        if (fx) fx->show_banner("BOUNTY BOARD", "No wanted fighters yet", Color(0.9f, 0.8f, 0.5f, 1));
        return;
    }
    bounty_target = wanted;
    if (Sfx* sfx = Sfx::ptr()) sfx->play("bounty");
    if (fx)
        fx->show_banner(
            fmt::format("WANTED: {}", Kit::caps(wanted->display_name)),
            fmt::format("{} eliminations - {} tokens for the hunter", wanted->kills, BOUNTY_REWARD),
            Color(1.0f, 0.75f, 0.3f, 1));
}

// The local player eliminated the wanted fighter; the tokens are written with the match's end.
void Match::claim_bounty() {
    if (Save* save = Save::ptr()) save->add_tokens(BOUNTY_REWARD);
    if (Fx* fx = Fx::ptr())
        fx->show_banner("BOUNTY CLAIMED", fmt::format("+{} Battle Tokens", BOUNTY_REWARD), rgb_hex(0xffd24a));
    if (Sfx* sfx = Sfx::ptr()) sfx->play("pickup_rare");
}

}  // namespace zd::game

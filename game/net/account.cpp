/*
 * Reads the administrator mark from the saved profile.
 */
#include "game/net/account.h"

#include "game/core/save.h"

namespace zd::game {

Account::Account() : Node("Account") {
    set_process(false);
    set_physics_process(false);
}

bool Account::is_admin() const {
    // A missing profile service, account record or token answers false, so callers need no check
    // of their own.
    const Save* save = Save::ptr();
    if (!save) return false;
    const Record* account = rec_find(save->data, "account");
    if (!account) return false;
    return !rec_str(*account, "token").empty() && rec_bool(*account, "admin");
}

}  // namespace zd::game

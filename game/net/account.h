#pragma once
// The web-service account of the player.
#include "engine/core/node.h"
#include "game/core/service.h"

namespace zd::game {

class Account : public Node, public GlobalService<Account> {
public:
    Account();
    // Signed in (a non-empty token) and marked as an administrator.
    bool is_admin() const;
};

}  // namespace zd::game

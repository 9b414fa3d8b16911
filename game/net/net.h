#pragma once
// The network session: this peer's role, and the signals the rest of the game answers.
#include <string>

#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "game/core/service.h"

namespace zd::game {

class Net : public Node, public GlobalService<Net> {
public:
    Net();
    void enter_tree() override;

    // "offline", "host", "client" or "dedicated".
    std::string role = "offline";
    bool active() const { return role != "offline"; }
    bool is_server() const { return role == "host" || role == "dedicated"; }
    bool is_client() const { return role == "client"; }

    // A match starts: carries the start configuration (`mode`, `seed`, `roster`).
    Signal<const Record&> match_start;
    // The server went away or kicked this client: carries the reason.
    Signal<const std::string&> disconnected;

    // Called by the match at its end on a server.
    void match_finished();
    void send_event_to(int peer, const std::string& kind, const Record& data);
    void send_action(const std::string& kind, const Record& data);
    void broadcast_event(const std::string& kind, const Record& data);
};

}  // namespace zd::game

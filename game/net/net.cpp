#include "game/net/net.h"

#include "engine/os/env.h"

namespace zd::game {

Net::Net() : Node("Net") { set_process_mode(ProcessMode::Always); }

void Net::enter_tree() {
    if (os::has_user_arg("--server")) role = "dedicated";
}

// Online play arrives with its own transport; until then there is nobody to talk to.
void Net::match_finished() {}
void Net::send_event_to(int, const std::string&, const Record&) {}
void Net::send_action(const std::string&, const Record&) {}
void Net::broadcast_event(const std::string&, const Record&) {}

}  // namespace zd::game

#pragma once
// The web service's replies as the menu reads them. A reply is loose data from outside: every
// field is taken only when it has the kind the menu expects, and texts become one plain line
// (labels draw text as it stands, so no markup in a text ever takes effect). A reply that
// arrives after its page has gone does nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/record.h"

namespace zd::game {

inline constexpr std::size_t REPLY_TEXT_MAX = 400;  // characters of one shown text
inline constexpr std::size_t FRIEND_NAME_MAX = 24;

// The field as one plain line of at most 400 characters; "" when the reply is no object or
// the field is missing or not a text.
std::string reply_text(const Record& reply, std::string_view key);
// Whether the reply says it succeeded: an object whose `ok` is true.
bool reply_ok(const Record& reply);

// "rtc:" and five letters or digits, or a host and a port from 1 to 65535 ("192.168.1.4:9080").
bool is_room_address(std::string_view room);

struct FriendRow {
    std::string name;
    bool online = false;
    std::string room;  // "" unless it has the form of a room address
    bool joinable() const { return online && !room.empty(); }
};

struct FriendsList {
    std::vector<FriendRow> friends;
    int incoming = 0;  // pending friend requests
};

// The friends of a successful reply (entries without a name are skipped); nothing for a failed
// or malformed one, which leaves the box as it was.
std::optional<FriendsList> read_friends(const Record& reply);

using ReplyHandler = std::function<void(const Record&)>;
// `handler`, run only while `owner` still exists.
ReplyHandler owned_reply(Object* owner, ReplyHandler handler);

}  // namespace zd::game

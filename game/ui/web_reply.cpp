/*
 * Reads loosely typed replies into plain values, checking the kind of each field before taking it.
 * read_friends builds on the smaller readers: reply_ok gates the whole reply, reply_text cleans
 * the texts and is_room_address filters the rooms. owned_reply ties a handler to the life of its
 * owner.
 */
#include "game/ui/web_reply.h"

#include <cctype>

#include "game/ui/counted_text.h"

namespace zd::game {
namespace {

// The unsigned char matters: the ctype functions are undefined for negative values other than EOF.
// An empty text passes, so callers check the length themselves.
bool all_of(std::string_view s, int (*pred)(int)) {
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}

int host_char(int c) {
    return std::isalnum(c) || c == '.' || c == '-';
}

}  // namespace

std::string reply_text(const Record& reply, std::string_view key) {
    if (!reply.is_object()) return "";
    const auto it = reply.find(std::string(key));
    if (it == reply.end() || !it->is_string()) return "";
    return cut_text(one_line(it->get<std::string>()), REPLY_TEXT_MAX);
}

bool reply_ok(const Record& reply) {
    if (!reply.is_object()) return false;
    const auto it = reply.find("ok");
    return it != reply.end() && it->is_boolean() && it->get<bool>();
}

bool is_room_address(std::string_view room) {
    // The prefix decides alone: "rtc:80" fails as a code of two characters and is not tried as
    // host "rtc" with port 80.
    if (room.substr(0, 4) == "rtc:") {
        const std::string_view code = room.substr(4);
        return code.size() == 5 && all_of(code, [](int c) { return std::isalnum(c); });
    }
    const std::size_t colon = room.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view host = room.substr(0, colon), port = room.substr(colon + 1);
    if (host.size() > 253 || !all_of(host, host_char)) return false;
    if (port.empty() || port.size() > 5 || !all_of(port, [](int c) { return std::isdigit(c); })) return false;
    // One to five digits are certain here, so stoi cannot throw; the largest value, 99999, falls
    // to the range check.
    const int n = std::stoi(std::string(port));
    return n >= 1 && n <= 65535;
}

std::optional<FriendsList> read_friends(const Record& reply) {
    if (!reply_ok(reply)) return std::nullopt;
    const auto list = reply.find("friends");
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    FriendsList out;
    for (const Record& entry : *list) {
        FriendRow row;
        row.name = cut_text(reply_text(entry, "name"), FRIEND_NAME_MAX);
        if (row.name.empty()) continue;
        // A name was found, so the entry is known to be an object and can be searched.
        const auto online = entry.find("online");
        row.online = online != entry.end() && online->is_boolean() && online->get<bool>();
        const std::string room = reply_text(entry, "room");
        if (is_room_address(room)) row.room = room;
        out.friends.push_back(std::move(row));
    }
    if (const auto incoming = reply.find("incoming"); incoming != reply.end() && incoming->is_array())
        out.incoming = static_cast<int>(incoming->size());
    return out;
}

ReplyHandler owned_reply(Object* owner, ReplyHandler handler) {
    // The weak reference is tested when the reply arrives, not when the handler is made.
    return [owner = Weak<Object>(owner), handler = std::move(handler)](const Record& reply) {
        if (owner) handler(reply);
    };
}

}  // namespace zd::game

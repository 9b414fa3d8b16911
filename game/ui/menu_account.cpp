/*
 * Answers who is signed in from the profile's account record alone, with every answer resting on
 * username(), so a missing or malformed record simply reads as a guest.
 */
#include "game/ui/menu_account.h"

#include "game/core/save.h"
#include "game/ui/counted_text.h"

namespace zd::game::menu_account {
namespace {

// Returns a reference into the live profile, or to a static empty record, so callers can search it
// without checking first.
const Record& account() {
    static const Record none = Record::object();
    const Record& data = Save::get().data;
    const auto it = data.find("account");
    return it != data.end() && it->is_object() ? *it : none;
}

std::string username() {
    const Record& a = account();
    const auto it = a.find("username");
    return it != a.end() && it->is_string() ? one_line(it->get<std::string>()) : "";
}

}  // namespace

bool signed_in() {
    return !username().empty();
}

bool is_admin() {
    const Record& a = account();
    const auto it = a.find("admin");
    return signed_in() && it != a.end() && it->is_boolean() && it->get<bool>();
}

std::string display_name() {
    const std::string name = username();
    return name.empty() ? "Guest" : name;
}

}  // namespace zd::game::menu_account

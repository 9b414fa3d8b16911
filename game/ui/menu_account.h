#pragma once
// What the menu shows of the player's account, from the profile's account record (the sign-in
// itself belongs to the web-service client, which fills that record).
#include <string>

namespace zd::game::menu_account {

bool signed_in();
bool is_admin();  // a signed-in administrator
// The account's user name when signed in, else "Guest".
std::string display_name();

}  // namespace zd::game::menu_account

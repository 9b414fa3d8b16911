#pragma once
// The on-screen labels of the actions' buttons, per device and pad family.
#include <string>
#include <string_view>

namespace zd::game {

// "ps", "switch" or "xbox" from a pad's name, in any letter case.
std::string pad_family_of(std::string_view pad_name);

// The label of `action`'s button for `device` ("kb", "pad" or "touch") and, on a pad, its
// family; the action's own name when the action has no label.
std::string hint_text(std::string_view action, std::string_view device, std::string_view family);

}  // namespace zd::game

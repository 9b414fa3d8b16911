#pragma once
// The system clipboard through SDL while a window is open; without one, a clipboard of the
// program's own, so copy and paste still work in headless runs.
#include <string>

namespace zd::ui {

void set_clipboard(const std::string& text);
std::string clipboard();

}  // namespace zd::ui

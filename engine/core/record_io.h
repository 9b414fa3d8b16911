#pragma once
// Records as JSON text, for files and other text from outside. Neither direction throws:
// reading gives a discarded record (is_discarded()) with the reason when the text is no JSON,
// and writing replaces any text that is not valid UTF-8 instead of failing.
#include <string>
#include <string_view>

#include "engine/core/record.h"

namespace zd {

// Broken UTF-8 in the text is repaired (U+FFFD) before it is read.
Record parse_record(std::string_view text, std::string* why = nullptr);
// `indent` < 0: one line; else that many `indent_char` per level.
std::string dump_record(const Record& record, int indent = -1, char indent_char = ' ');

}  // namespace zd

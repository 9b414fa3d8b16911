#pragma once
// Records as JSON text, for files and other text from outside. Neither direction throws:
// reading gives a discarded record (is_discarded()) with the reason when the text is no JSON,
// and writing replaces any text that is not valid UTF-8 instead of failing.
//
// Reading repairs what would otherwise cost the whole text: broken UTF-8 becomes U+FFFD, a
// \u escape of a lone surrogate becomes \ufffd, and a number beyond the range of a double
// (1e999, an integer of thousands of digits) becomes null, a value of the wrong kind that the
// reader's defaults replace. Text nested deeper than MAX_RECORD_DEPTH is refused. Reading
// takes time in proportion to the text, however many keys one record holds.
#include <string>
#include <string_view>

#include "engine/core/record.h"

namespace zd {

// Arrays and objects open at once, the outermost counting 1.
inline constexpr int MAX_RECORD_DEPTH = 64;

Record parse_record(std::string_view text, std::string* why = nullptr);
// `indent` < 0: one line; else that many `indent_char` per level.
std::string dump_record(const Record& record, int indent = -1, char indent_char = ' ');

}  // namespace zd

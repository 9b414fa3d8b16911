#include "engine/core/record_io.h"

#include "engine/core/utf8.h"

namespace zd {

Record parse_record(std::string_view text, std::string* why) {
    const std::string repaired = utf8_repair(text);
    Record r = Record::parse(repaired, nullptr, false);
    if (r.is_discarded() && why) *why = "not JSON";
    return r;
}

std::string dump_record(const Record& record, int indent, char indent_char) {
    return record.dump(indent, indent_char, false, Record::error_handler_t::replace);
}

}  // namespace zd

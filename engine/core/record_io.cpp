#include "engine/core/record_io.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include <fmt/format.h>

#include "engine/core/utf8.h"

namespace zd {
namespace {

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The value of the four hexadecimal digits at in[i], or -1.
long hex4(std::string_view in, std::size_t i) {
    if (i + 4 > in.size()) return -1;
    long v = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const char c = in[k];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Copies the string that starts with the quote at in[i], a lone surrogate escape replaced;
// gives the index after its closing quote.
std::size_t copy_string(std::string_view in, std::size_t i, std::string& out) {
    out += in[i++];
    while (i < in.size()) {
        const char c = in[i];
        if (c == '"') {
            out += c;
            return i + 1;
        }
        if (c != '\\' || i + 1 >= in.size()) {
            out += c;
            ++i;
            continue;
        }
        const long cp = in[i + 1] == 'u' ? hex4(in, i + 2) : -1;
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            const long low = cp <= 0xDBFF && in.substr(i + 6, 2) == "\\u" ? hex4(in, i + 8) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.append(in.substr(i, 12));
                i += 12;
            } else {
                out += "\\ufffd";
                i += 6;
            }
            continue;
        }
        out.append(in.substr(i, 2));
        i += 2;
    }
    return i;
}

// One pass that makes the repairs described in the header; false with `why` when the nesting
// is too deep. Whatever else is wrong is left for the parser to find.
bool repair_text(std::string_view in, std::string& out, std::string& why) {
    out.reserve(in.size());
    int depth = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '"') {
            i = copy_string(in, i, out);
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t j = i;
            while (j < in.size() && is_number_char(in[j])) ++j;
            const std::string token(in.substr(i, j - i));
            out += std::isfinite(std::strtod(token.c_str(), nullptr)) ? token : "null";
            i = j;
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > MAX_RECORD_DEPTH) {
                why = fmt::format("nested deeper than {} levels", MAX_RECORD_DEPTH);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
        out += c;
        ++i;
    }
    return true;
}

// Keeps the first place of a key given twice, with the last value given, as a reader that
// looked each key up would; found by sorting, so a record of many keys stays cheap.
void drop_repeated_keys(Record& object) {
    auto& map = record_entries(object);
    const std::size_t n = map.size();
    if (n < 2) return;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return map[a].first < map[b].first; });
    std::vector<bool> keep(n, true);
    bool repeated = false;
    for (std::size_t g = 0; g < n;) {
        std::size_t e = g + 1;
        while (e < n && map[order[e]].first == map[order[g]].first) ++e;
        if (e - g > 1) {
            repeated = true;
            map[order[g]].second = std::move(map[order[e - 1]].second);
            for (std::size_t k = g + 1; k < e; ++k) keep[order[k]] = false;
        }
        g = e;
    }
    if (!repeated) return;
    Record kept = Record::object();
    auto& entries = record_entries(kept);
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) entries.emplace_back(map[i].first, std::move(map[i].second));
    object = std::move(kept);
}

// Builds the record from the parser's events, appending each key without looking for it
// first (a record looks a key up by walking its keys, which made one large record quadratic).
class Builder {
public:
    using number_integer_t = Record::number_integer_t;
    using number_unsigned_t = Record::number_unsigned_t;
    using number_float_t = Record::number_float_t;
    using string_t = Record::string_t;
    using binary_t = Record::binary_t;

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(number_integer_t v) { return put(v); }
    bool number_unsigned(number_unsigned_t v) { return put(v); }
    bool number_float(number_float_t v, const string_t&) { return put(v); }
    bool string(string_t& v) { return put(std::move(v)); }
    bool binary(binary_t&) { return put(nullptr); }
    bool start_object(std::size_t) { return open(Record::object()); }
    bool start_array(std::size_t) { return open(Record::array()); }
    bool key(string_t& k) {
        slot_ = &record_entries(*stack_.back()).emplace_back(std::move(k), nullptr).second;
        return true;
    }
    bool end_object() {
        drop_repeated_keys(*stack_.back());
        stack_.pop_back();
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    Record root;
    std::string error;

private:
    Record* place(Record v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Record& top = *stack_.back();
        if (top.is_array()) {
            auto& list = top.get_ref<Record::array_t&>();
            list.push_back(std::move(v));
            return &list.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool put(Record v) {
        place(std::move(v));
        return true;
    }
    bool open(Record v) {
        stack_.push_back(place(std::move(v)));
        return true;
    }

    std::vector<Record*> stack_;
    Record* slot_ = nullptr;
};

}  // namespace

Record parse_record(std::string_view text, std::string* why) {
    std::string repaired, reason;
    if (!repair_text(utf8_repair(text), repaired, reason)) {
        if (why) *why = reason;
        return Record(Record::value_t::discarded);
    }
    Builder builder;
    if (!Record::sax_parse(repaired, &builder, Record::input_format_t::json, true)) {
        if (why) *why = builder.error.empty() ? "not JSON" : builder.error;
        return Record(Record::value_t::discarded);
    }
    return std::move(builder.root);
}

std::string dump_record(const Record& record, int indent, char indent_char) {
    return record.dump(indent, indent_char, false, Record::error_handler_t::replace);
}

}  // namespace zd

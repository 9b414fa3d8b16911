#pragma once
// Open records (profile, network and replay payloads, catalogue data) are ordered JSON: key order
// is kept. Readers of loose records supply their default at the read site with these helpers,
// which never throw on a missing key or a value of the wrong kind.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace zd {

using Record = nlohmann::ordered_json;

// An object's entries as the list they are kept in. A record looks a key up by walking its
// keys, so code that fills or reads many keys of one record works on this list instead
// (appending a key it knows is new, or indexing the keys once).
inline Record::object_t::Container& record_entries(Record& object) {
    return object.get_ref<Record::object_t&>();
}

inline const Record* rec_find(const Record& r, const std::string& key) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

// A finite number, or `def` when absent, not a number, or not finite.
inline double rec_num(const Record& r, const std::string& key, double def = 0.0) {
    const Record* v = rec_find(r, key);
    if (!v || !v->is_number()) return def;
    const double d = v->get<double>();
    return std::isfinite(d) ? d : def;
}

// A number truncated toward zero after clamping into the range of int64.
inline std::int64_t to_whole(double d) {
    if (!std::isfinite(d)) return 0;
    constexpr double lo = -9.2e18, hi = 9.2e18;
    return static_cast<std::int64_t>(d < lo ? lo : (d > hi ? hi : d));
}

inline std::int64_t rec_int(const Record& r, const std::string& key, std::int64_t def = 0) {
    const Record* v = rec_find(r, key);
    if (!v || !v->is_number()) return def;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (v->is_number_integer()) return v->get<std::int64_t>();
    const double d = v->get<double>();
    return std::isfinite(d) ? to_whole(d) : def;
}

inline std::string rec_str(const Record& r, const std::string& key, const std::string& def = "") {
    const Record* v = rec_find(r, key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

inline bool rec_bool(const Record& r, const std::string& key, bool def = false) {
    const Record* v = rec_find(r, key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

// A number as a value (for elements of arrays): `def` unless finite.
inline double num_or(const Record& v, double def = 0.0) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : def;
}

}  // namespace zd

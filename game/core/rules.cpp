/*
 * Converts rule sets between the array form and the record form with names. The RULES table drives
 * both directions, so a name or kind changed there also changes what is written and accepted.
 */
#include "game/core/rules.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/record_io.h"

namespace zd::game {

std::optional<RuleKey> rule_key(std::string_view name) {
    for (const RuleInfo& info : RULES)
        if (info.name == name) return info.key;
    return std::nullopt;
}

// `values_` has no initialiser of its own; this loop gives each element its first value.
RuleSet::RuleSet() {
    for (const RuleInfo& info : RULES) set(info.key, info.neutral);
}

Record RuleSet::to_record() const {
    Record r = Record::object();
    for (const RuleInfo& info : RULES) {
        if (info.kind == RuleKind::flag)
            r[std::string(info.name)] = flag(info.key);
        else
            r[std::string(info.name)] = get(info.key);
    }
    return r;
}

namespace {

// The value a record entry gives a key, or none when it fits no key.
std::optional<double> entry_value(const RuleInfo& info, const Record& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    // Reducing flags to 1 or 0 matters because RuleSet compares raw numbers: a "fog" of 2.5 must
    // equal one set by set_flag.
    if (info.kind == RuleKind::flag) return d != 0.0 ? 1.0 : 0.0;
    return d;
}

}  // namespace

// Ranges from RULES are not applied here, so a "speed" of 10 stays 10.
RuleSet RuleSet::from_record(const Record& r) {
    RuleSet set;
    if (!r.is_object()) {
        // A null record is accepted without a message as having no rules.
        if (!r.is_null()) logf("rules: the rule record is no object; every rule stays neutral");
        return set;
    }
    for (const auto& entry : r.items()) {
        const std::string& name = entry.key();
        const Record& v = entry.value();
        const auto key = rule_key(name);
        if (!key) {
            logf("rules: unknown rule \"{}\" ignored", name);
            continue;
        }
        if (const auto value = entry_value(rule_info(*key), v))
            set.set(*key, *value);
        else
            logf("rules: \"{}\" has no usable value ({}); it stays neutral", name, dump_record(v));
    }
    return set;
}

}  // namespace zd::game

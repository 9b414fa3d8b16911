/*
 * Holds the rule table, the game's access to it and its exchange as a record against an
 * independent copy of the expected keys. The copy gives each key's kind and clamp, and the neutral
 * value follows from the kind. The tests go from the table itself to reading and resetting through
 * Game, then to a round trip through a record and its text, and last to malformed records. Log
 * output is captured throughout, because a warning, or its absence, is part of the expected
 * result.
 */
#include "game/core/rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/core/game.h"
#include "game/core/tech_db.h"

namespace zd::game {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The order of the rows counts as well, since they are matched to the table by index.
struct KeyCase {
    const char* name;
    RuleKind kind;
    // A row that gives no limits keeps 1 and 0, an impossible range, so the comparison lo <= hi
    // tells clamped from unclamped.
    double lo = 1.0, hi = 0.0;  // lo > hi: never clamped
};

constexpr RuleKind MUL = RuleKind::multiplier, ADD = RuleKind::additive, FLAG = RuleKind::flag;

// The rule table as the match's design gives it, in its order.
const KeyCase KEYS[] = {
    {"speed", MUL, 0.4, 3.2},
    {"jump", MUL, 0.0, 3.0},
    {"gravity", MUL, 0.1, 3.0},
    {"max_hp", MUL, 0.15, 3.5},
    {"dmg_out", MUL, 0.3, 3.0},
    {"dmg_in", MUL, 0.2, 3.0},
    {"fire_rate", MUL, 0.4, 3.0},
    {"reload_time", MUL, 0.25, 3.0},
    {"proj_speed", MUL, 0.5, 3.0},
    {"ammo_gain", MUL, 0.5, 4.0},
    {"heal_gain", MUL, 0.3, 3.0},
    {"storm_dmg", MUL, 0.1, 3.0},
    {"size", MUL, 0.5, 2.2},
    {"knockback", MUL, 0.3, 4.0},
    {"fall_dmg", MUL},
    {"energy_regen", MUL},
    {"cd_mult", MUL},
    {"wood_gain", MUL, 0.5, 4.0},
    {"friction", MUL, 0.08, 1.0},
    {"build_hp", MUL, 0.5, 5.0},
    {"storm_speed", MUL, 0.5, 2.5},
    {"explosion", MUL, 0.5, 3.0},
    {"spread", MUL, 0.2, 3.0},
    {"chest_loot", MUL, 1.0, 4.0},
    {"loot_luck", ADD},
    {"regen", ADD},
    {"lifesteal", ADD},
    {"kill_heal", ADD},
    {"kill_shield", ADD},
    {"air_jumps", ADD},
    {"shield_regen", ADD},
    {"bounce", ADD},
    {"burn", ADD},
    {"magnet", ADD},
    {"aura_heal", ADD},
    {"thorns", ADD},
    {"no_build", FLAG},
    {"no_heal_items", FLAG},
    {"infinite_ammo", FLAG},
    {"no_reload", FLAG},
    {"floor_lava", FLAG},
    {"everyone_flies", FLAG},
    {"explosive_kills", FLAG},
    {"reveal_all", FLAG},
    {"fog", FLAG},
    {"night", FLAG},
    {"always_sprint", FLAG},
    {"no_sprint", FLAG},
    {"no_aim", FLAG},
    {"no_shield_items", FLAG},
    {"only_melee", FLAG},
    {"meteors", FLAG},
    {"loot_rain", FLAG},
};

// A factor of 1 changes nothing in a product, and 0 changes nothing in a sum; 0 also stands for a
// flag that is off.
double neutral_of(RuleKind kind) {
    return kind == RuleKind::multiplier ? 1.0 : 0.0;
}

// Captures the diagnostic lines printed while `fn` runs.
template <class F>
std::string log_of(F&& fn) {
    ::testing::internal::CaptureStdout();
    // The capture is a process-wide state that cannot be nested, so `fn` must not start one of its
    // own.
    fn();
    return ::testing::internal::GetCapturedStdout();
}

TEST(Rules, TheTableHoldsEveryKeyWithItsKindNeutralValueAndClamp) {
    // Sizes must agree first, because the loop indexes both tables with the same counter.
    ASSERT_EQ(RULES.size(), std::size(KEYS));
    int counts[3] = {0, 0, 0}, clamps = 0;
    for (std::size_t i = 0; i < RULES.size(); ++i) {
        const RuleInfo& info = RULES[i];
        const KeyCase& c = KEYS[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.neutral, neutral_of(c.kind));
        // Looking the name up must lead back to the same key, which would fail for a duplicate
        // name or a shifted row.
        EXPECT_EQ(rule_key(c.name), info.key);
        EXPECT_EQ(info.clamped, c.lo <= c.hi);
        if (info.clamped) {
            EXPECT_EQ(info.lo, c.lo);
            EXPECT_EQ(info.hi, c.hi);
            EXPECT_EQ(info.kind, RuleKind::multiplier) << "only multipliers are clamped";
            // The borders are included: friction runs from 0.08 to 1 and chest_loot from 1 to 4,
            // so both have the neutral 1 at an end.
            EXPECT_TRUE(info.lo <= info.neutral && info.neutral <= info.hi)
                << "neutral lies inside its clamp";
        }
        // The kind's numeric value is the index, which relies on multiplier, additive and flag
        // being 0, 1 and 2.
        ++counts[static_cast<int>(info.kind)];
        clamps += info.clamped;
    }
    EXPECT_EQ(counts[0], 24) << "multipliers";
    EXPECT_EQ(counts[1], 12) << "additive keys";
    EXPECT_EQ(counts[2], 17) << "flags";
    // Three of the 24 multipliers have no clamp: fall_dmg, energy_regen and cd_mult.
    EXPECT_EQ(clamps, 21);
    EXPECT_EQ(rule_key("no_such_rule"), std::nullopt);
    EXPECT_EQ(rule_key("Speed"), std::nullopt) << "names are exact";
}

TEST(Rules, EveryKeyReadsItsNeutralValueAfterAReset) {
    Game game;
    // The shift asks for 3.5 where neutral is 1 and for 2.5 where it is 0, so the reset has
    // something to undo.
    for (const RuleInfo& info : RULES) game.rules.set(info.key, info.neutral + 2.5);
    game.reset_rules();
    EXPECT_EQ(game.rules, TechDb::default_rules());
    for (const KeyCase& c : KEYS) {
        SCOPED_TRACE(c.name);
        const RuleKey key = *rule_key(c.name);
        // Reading by key and reading by name are separate overloads and must agree.
        EXPECT_EQ(game.rule(key), neutral_of(c.kind));
        EXPECT_EQ(game.rule(c.name), neutral_of(c.kind));
        if (c.kind == RuleKind::flag) {
            EXPECT_FALSE(game.flag(key));
            EXPECT_FALSE(game.flag(c.name));
        }
    }
    // The keys whose neutral value a table of ones would get wrong.
    for (const char* name : {"thorns", "lifesteal", "regen", "air_jumps", "kill_heal", "kill_shield"})
        EXPECT_EQ(game.rule(name), 0.0) << name;
}

TEST(Rules, ANameTheTableLacksIsAProgrammingError) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, which is more dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Game game;
    // Release builds log the line and read the documented fallbacks.
    double number = 0.0;
    // Both variables start with the opposite of, or at least a value other than, the fallback, so
    // the release checks prove that the calls assigned them.
    bool set = true;
    // In a debug build the statement runs in a child process that must die with this text, and
    // `number` here stays untouched. In a release build it runs in place.
    EXPECT_DEBUG_DEATH(number = game.rule("no_such_rule"), "rule table lacks");
    EXPECT_DEBUG_DEATH(set = game.flag("no_such_flag"), "rule table lacks");
#ifdef NDEBUG
    // An unknown number reads as 1, the neutral factor, even though additive rules rest at 0.
    EXPECT_EQ(number, 1.0);
    EXPECT_FALSE(set);
    EXPECT_THAT(log_of([&] { game.rule("speeed"); }), HasSubstr("\"speeed\" is no rule key"));
#endif
}

TEST(Rules, TheRecordHoldsEveryKeyAndComesBackAlike) {
    // The values include a lower clamp limit, a zero factor and a negative amount, so the round
    // trip also covers the edges that a careless reader might replace with defaults.
    RuleSet rules;
    rules.set(RuleKey::speed, 1.35);
    rules.set(RuleKey::max_hp, 0.15);
    rules.set(RuleKey::jump, 0.0);
    rules.set(RuleKey::thorns, 0.25);
    rules.set(RuleKey::loot_luck, -0.5);
    rules.set_flag(RuleKey::only_melee, true);
    rules.set_flag(RuleKey::loot_rain, true);
    const Record r = rules.to_record();
    ASSERT_EQ(r.size(), RULE_COUNT);
    std::size_t i = 0;
    for (const auto& entry : r.items()) {
        // Walking both in step requires the record to keep the table's order, not merely the same
        // names.
        const RuleInfo& info = RULES[i++];
        EXPECT_EQ(entry.key(), info.name);
        // Flags travel as booleans and all other rules as numbers.
        EXPECT_EQ(entry.value().is_boolean(), info.kind == RuleKind::flag) << info.name;
    }
    EXPECT_EQ(r["speed"], 1.35);
    EXPECT_EQ(r["only_melee"], true);
    EXPECT_EQ(r["no_build"], false);
    std::string log = log_of([&] { EXPECT_EQ(RuleSet::from_record(r), rules); });
    EXPECT_THAT(log, IsEmpty());
    // Through text, as the network carries it.
    log = log_of([&] { EXPECT_EQ(RuleSet::from_record(Record::parse(r.dump())), rules); });
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(RuleSet().to_record(), TechDb::default_rules().to_record());
}

TEST(Rules, ABadRecordWarnsAndKeepsNeutralValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each row gives a record, the key to look at, the value expected there and a part of the
    // warning. A missing record is silent while a list in its place warns. Booleans and numbers
    // convert both ways: false gives 0 for a number, and 2 gives 1 for a flag. Text, null, lists,
    // NaN and infinities are refused and leave the neutral value. The invalid byte in the UTF-8
    // row must be printed as the replacement character.
    struct Case {
        const char* what;
        Record record;
        RuleKey key;
        double expect;
        const char* warning;  // "" when none
    } cases[] = {
        {"missing keys stay neutral", Record::object(), RuleKey::regen, 0.0, ""},
        {"a partial record", {{"regen", 3}}, RuleKey::regen, 3.0, ""},
        {"no record at all", Record(), RuleKey::speed, 1.0, ""},
        {"no object", Record::array({1, 2}), RuleKey::speed, 1.0, "no object"},
        {"an unknown key", {{"spead", 2.0}}, RuleKey::speed, 1.0, "unknown rule \"spead\" ignored"},
        {"text for a number", {{"speed", "fast"}}, RuleKey::speed, 1.0, "\"speed\" has no usable value"},
        {"text that is no UTF-8", {{"speed", "fa\xFF" "st"}}, RuleKey::speed, 1.0, "(\"fa\xEF\xBF\xBDst\")"},
        {"null for a number", {{"thorns", nullptr}}, RuleKey::thorns, 0.0, "\"thorns\" has no usable value"},
        {"a list for a flag",
         {{"fog", Record::array({true})}},
         RuleKey::fog,
         0.0,
         "\"fog\" has no usable value"},
        {"not a finite number",
         {{"gravity", std::nan("")}},
         RuleKey::gravity,
         1.0,
         "\"gravity\" has no usable value"},
        {"an infinite amount",
         {{"lifesteal", inf}},
         RuleKey::lifesteal,
         0.0,
         "\"lifesteal\" has no usable value"},
        {"an infinite flag", {{"night", -inf}}, RuleKey::night, 0.0, "\"night\" has no usable value"},
        {"a boolean for a number", {{"jump", false}}, RuleKey::jump, 0.0, ""},
        {"a number for a flag", {{"no_build", 2}}, RuleKey::no_build, 1.0, ""},
        {"zero for a flag", {{"no_build", 0}}, RuleKey::no_build, 0.0, ""},
        {"an integer for a multiplier", {{"size", 2}}, RuleKey::size, 2.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleSet got;
        const std::string log = log_of([&] { got = RuleSet::from_record(c.record); });
        EXPECT_EQ(got.get(c.key), c.expect);
        if (*c.warning)
            EXPECT_THAT(log, HasSubstr(c.warning));
        else
            EXPECT_THAT(log, IsEmpty());
        // Nothing else moves.
        RuleSet others = got;
        // Putting the tested key back to neutral must leave a default set, so a bad entry that
        // spilled into some other rule is caught.
        others.set(c.key, rule_info(c.key).neutral);
        EXPECT_EQ(others, RuleSet());
    }
    // Good entries beside bad ones still count.
    const RuleSet mixed = RuleSet::from_record({{"bogus", 1}, {"regen", 1.5}, {"speed", "x"}, {"fog", true}});
    // One bad entry does not discard the record: regen and fog are taken, although an unknown key
    // precedes them and unusable text stands between them.
    EXPECT_EQ(mixed.get(RuleKey::regen), 1.5);
    EXPECT_EQ(mixed.get(RuleKey::speed), 1.0);
    EXPECT_TRUE(mixed.flag(RuleKey::fog));
}

}  // namespace
}  // namespace zd::game

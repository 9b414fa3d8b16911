/*
 * Turns accumulated XP into levels, pays out season tiers and daily quests, and feeds match
 * statistics into the quest counters. The level is not stored but derived from the XP on each
 * call, so the two cannot disagree. For quests, the day's draw resets counters and claim marks,
 * record_match adds to the counters, quests() compares them with the targets, and claim_quest pays
 * from that result. The functions that pay rewards write the profile themselves.
 */
#include "game/core/progress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/rng.h"
#include "game/core/db.h"
#include "game/core/save.h"

namespace zd::game::Progress {
namespace {

struct TierItem {
    int tier;
    std::string_view item;
};

// Season tiers that give an item on top of their tokens.
constexpr std::array<TierItem, 8> TIER_ITEMS = {{
    {5, "back_pack"},
    {10, "trail_spark"},
    {15, "emote_dance"},
    {20, "hat_horns"},
    {25, "skin_camper"},
    {30, "pet_slime"},
    {35, "run_sprinter"},
    {40, "skin_sprinter"},
}};

// A local static exists from the first call on, so no start-up order between source files matters.
std::string& fake_day() {
    static std::string key;
    return key;
}

// The profile's `progress` record, repaired to a record when a broken profile holds anything else.
Record& progress_record() {
    Record& p = Save::get().data["progress"];
    if (!p.is_object()) p = Record::object();
    return p;
}

// The reference points into `parent` and lives no longer than that entry does.
Record& sub_record(Record& parent, const char* key) {
    Record& r = parent[key];
    if (!r.is_object()) r = Record::object();
    return r;
}

// The whole definition is stored, not just the id, because quests() and record_match read text,
// target, reward and stat from the record instead of looking them up in the pool.
Record quest_record(const QuestDef& q) {
    return {{"id", q.id}, {"text", q.text}, {"stat", q.stat}, {"target", q.target}, {"reward", q.reward}};
}

}  // namespace

// Level 1 costs 370 XP and level 39 costs 3030.
std::int64_t xp_for_level(int level) {
    return 300 + 70 * static_cast<std::int64_t>(level);
}

// Pays for one level after another until the rest is too small. With 850 XP, level 1 takes 370 and
// level 2 takes 440, so the result is level 3 with 40 of 510. Negative XP counts as 0.
LevelInfo level_info(std::int64_t xp) {
    LevelInfo info;
    std::int64_t rest = std::max<std::int64_t>(xp, 0);
    while (info.level < MAX_LEVEL && rest >= xp_for_level(info.level)) {
        rest -= xp_for_level(info.level);
        ++info.level;
    }
    if (info.level == MAX_LEVEL) {
        info.into = info.need = 1;
        info.frac = 1.0;
        return info;
    }
    info.into = rest;
    info.need = xp_for_level(info.level);
    info.frac = static_cast<double>(info.into) / static_cast<double>(info.need);
    return info;
}

int level() {
    return level_info(rec_int(progress_record(), "xp")).level;
}

// `gain` is built before the XP changes, so its first level() call still sees the old value. One
// gain can cross several levels: 360 + 500 XP goes from level 1 to 3.
XpGain add_xp(std::int64_t n) {
    Record& p = progress_record();
    XpGain gain{n, level(), 1};
    p["xp"] = rec_int(p, "xp") + n;
    gain.level_after = level();
    return gain;
}

// A time that is not finite counts as 0, since converting it to an integer would be undefined.
// Three kills, second place and 200 seconds give 60 + 75 + 50 + 60 = 245.
std::int64_t match_xp(int kills, int place, double seconds, bool win) {
    // Multiplied before dividing, so whole minutes come out exact.
    const double secs = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    std::int64_t xp = 60 + 25 * static_cast<std::int64_t>(kills) +
                      static_cast<std::int64_t>(std::floor(secs * 15.0 / 60.0));
    // A place below 1 is no placing (the practice range).
    if (place >= 1 && place <= 3)
        xp += 60;
    else if (place >= 1 && place <= 10)
        xp += 30;
    if (win) xp += 150;
    return xp;
}

// Does no range check; claim() does that before it pays. Tier 10 gives 250 tokens and
// "trail_spark".
TierReward reward_for_tier(int tier) {
    TierReward r{100 + 15 * static_cast<std::int64_t>(tier), ""};
    for (const TierItem& t : TIER_ITEMS)
        if (t.tier == tier) r.item = std::string(t.item);
    return r;
}

// Compares as double, so a tier stored as 5.0 still matches 5. A missing or malformed list means
// nothing is claimed.
bool is_claimed(int tier) {
    const Record* claimed = rec_find(progress_record(), "claimed_tiers");
    if (!claimed || !claimed->is_array()) return false;
    return std::any_of(claimed->begin(), claimed->end(),
                       [tier](const Record& v) { return v.is_number() && v.get<double>() == tier; });
}

std::optional<TierReward> claim(int tier) {
    // Tiers outside the season pay nothing: a tier of 0 or below would pay a negative reward.
    if (tier < 1 || tier > MAX_LEVEL || tier > level() || is_claimed(tier)) return std::nullopt;
    Save& save = Save::get();
    Record& claimed = progress_record()["claimed_tiers"];
    if (!claimed.is_array()) claimed = Record::array();
    claimed.push_back(tier);
    const TierReward reward = reward_for_tier(tier);
    save.add_tokens(reward.tokens);
    // An item that the catalogue lacks or the player already owns is skipped without a substitute;
    // the tokens are paid all the same.
    if (!reward.item.empty() && Db::get().has_item(reward.item) && !save.owns(reward.item))
        save.give(reward.item);
    save.save_game();
    return reward;
}

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
std::string today_key() {
    if (!fake_day().empty()) return fake_day();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04d}-{:02d}-{:02d}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void fake_today(std::string key) {
    fake_day() = std::move(key);
}

void ensure_quests() {
    if (draw_stale_quests()) Save::get().save_game();
}

// Any difference in the day counts as stale, so a clock set back draws again too. An empty quest
// record is also redrawn.
bool draw_stale_quests() {
    Record& p = progress_record();
    const std::string today = today_key();
    const Record* held = rec_find(p, "quests");
    if (rec_str(p, "quest_day") == today && held && held->is_object() && !held->empty()) return false;

    p["quest_day"] = today;
    p["quest_progress"] = Record::object();
    p["quests_claimed"] = Record::object();
    // The date is the sole seed, so drawing again on the same day from the same pool gives the
    // same quests.
    Pcg32 rng(fnv1a64(today));
    std::vector<QuestDef> pool(QUEST_POOL.begin(), QUEST_POOL.end());
    Record drawn = Record::object();
    for (int i = 0; i < DAILY_QUESTS; ++i) {
        const std::size_t at = rng.next_u32() % pool.size();
        drawn[std::string(pool[at].id)] = quest_record(pool[at]);
        // Removing the drawn entry keeps a quest from coming up twice in a day.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    p["quests"] = drawn;
    return true;
}

std::vector<QuestStatus> quests() {
    ensure_quests();
    Record& p = progress_record();
    const Record& amounts = sub_record(p, "quest_progress");
    const Record& claimed = sub_record(p, "quests_claimed");
    std::vector<QuestStatus> out;
    for (auto it = p["quests"].begin(); it != p["quests"].end(); ++it) {
        const Record& def = it.value();
        QuestStatus q;
        q.id = it.key();
        q.text = rec_str(def, "text");
        q.target = rec_num(def, "target");
        q.reward = rec_int(def, "reward");
        // `done` is judged on the full amount and only the shown progress is capped: 7 kills
        // towards 5 read as 5 and done.
        const double amount = rec_num(amounts, q.id);
        q.progress = std::min(amount, q.target);
        q.done = amount >= q.target;
        q.claimed = rec_bool(claimed, q.id);
        out.push_back(std::move(q));
    }
    return out;
}

// Going through quests() first renews a stale draw, so an id from an earlier day pays nothing
// unless it was completed again today. The list is a copy, so changing the records inside the loop
// does not disturb it.
std::int64_t claim_quest(const std::string& id) {
    for (const QuestStatus& q : quests()) {
        if (q.id != id || !q.done || q.claimed) continue;
        Save& save = Save::get();
        sub_record(progress_record(), "quests_claimed")[id] = true;
        save.add_tokens(q.reward);
        add_xp(QUEST_XP);
        save.save_game();
        return q.reward;
    }
    return 0;
}

void record_match(const Record& stats) {
    draw_stale_quests();
    Record& p = progress_record();
    Record& amounts = sub_record(p, "quest_progress");
    for (auto it = p["quests"].begin(); it != p["quests"].end(); ++it) {
        const std::string stat = rec_str(it.value(), "stat");
        const Record* v = rec_find(stats, stat);
        // A statistic the match did not report leaves its quest's counter as it was.
        if (!v || !v->is_number()) continue;
        amounts[it.key()] = rec_num(amounts, it.key()) + num_or(*v);
    }
}

}  // namespace zd::game::Progress

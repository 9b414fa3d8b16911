/*
 * Works out prices, daily deals and match rewards in whole tokens, and applies them to the profile
 * through Save. price asks featured for today's deals, which are drawn on first use and kept until
 * the date changes; buy charges that same price. The match methods compute the reward first, then
 * add tokens and statistics. Writing the profile is a separate last step, which book_match_result
 * leaves to its caller.
 */
#include "game/core/economy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "game/core/db.h"
#include "game/core/progress.h"
#include "game/core/save.h"
#include "game/net/account.h"

namespace zd::game {
namespace {

// Looks the key up in a small table of hundredths. A key that is not listed, such as that of an
// item without a sub-category, gets 100, a factor of one.
template <std::size_t N>
std::int64_t factor(const std::array<std::pair<std::string_view, std::int64_t>, N>& table,
                    const std::string& key) {
    for (const auto& [name, hundredths] : table)
        if (name == key) return hundredths;
    return 100;
}

// value / divisor rounded to the nearest whole number, halves away from zero (divisor > 0).
std::int64_t round_div(std::int64_t value, std::int64_t divisor) {
    // Negative values are turned positive first, as integer division cuts toward zero: 25 / 10
    // becomes 30 / 10 = 3, and -25 / 10 becomes -3.
    const std::int64_t half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

// A match figure that is no number, or negative, would poison the lifetime statistics.
double match_figure(const char* what, double value) {
    if (std::isfinite(value) && value >= 0.0) return value;
    logf("Match result: {} {} is not a count, booking 0", what, value);
    return 0.0;
}

// Where real payments would go; none are connected, so no tokens change hands.
std::string pay(const TokenPack&) {
    return "Payments are not connected yet.";
}

}  // namespace

Economy::Economy() : Node("Economy") {
    set_process(false);
    set_physics_process(false);
}

std::int64_t Economy::base_price(const Record& item) {
    const std::int64_t rarity = std::clamp<std::int64_t>(rec_int(item, "rarity"), 0, 5);
    // Tokens times two factors in hundredths: ten-thousandths of a token.
    const std::int64_t scaled = Db::RARITY_PRICE[static_cast<std::size_t>(rarity)] *
                                factor(CATEGORY_MULT, rec_str(item, "cat")) *
                                factor(SUB_MULT, rec_str(item, "sub"));
    // Dividing by ten times the ten-thousandths gives whole tens. A rarity price of 500 for a skin
    // with no sub-category would be 500 * 160 * 100 = 8,000,000, then 80 tens, or 800 tokens.
    return round_div(scaled, 10 * 100 * 100) * 10;
}

std::int64_t Economy::deal_price(std::int64_t base) {
    // A base of 130 gives 130 * 75 = 9750, rounded to 10 tens, so 100 tokens.
    return round_div(base * (100 - FEATURED_DISCOUNT), 10 * 100) * 10;
}

std::int64_t Economy::price(const std::string& id) {
    const Record& item = Db::get().get_item(id);
    if (item.empty() || rec_bool(item, "free")) return 0;
    const std::int64_t base = base_price(item);
    return is_featured(id) ? deal_price(base) : base;
}

const std::vector<std::string>& Economy::featured() {
    const std::string today = Progress::today_key();
    if (today == day_key_ && !deals_.empty()) return deals_;
    const Db& db = Db::get();
    std::vector<std::string> pool;
    for (const std::string& id : db.order()) {
        const Record& item = db.get_item(id);
        // Common items are never deals, and match-only items are not for sale.
        if (!rec_bool(item, "free") && rec_str(item, "cat") != "internal" && rec_int(item, "rarity") >= 1)
            pool.push_back(id);
    }
    deals_.clear();
    day_key_ = today;
    // Seeding from the date makes the draw repeatable: the same day and the same catalogue order
    // give the same deals, also after a restart.
    Pcg32 rng(fnv1a64(today));
    // Duplicates are drawn again, so the count must not exceed the pool or the loop below would
    // never end.
    const std::size_t count = std::min<std::size_t>(FEATURED_COUNT, pool.size());
    while (deals_.size() < count) {
        const std::string& pick = pool[rng.next_u32() % pool.size()];
        if (std::find(deals_.begin(), deals_.end(), pick) == deals_.end()) deals_.push_back(pick);
    }
    return deals_;
}

bool Economy::is_featured(const std::string& id) {
    const auto& deals = featured();
    return std::find(deals.begin(), deals.end(), id) != deals.end();
}

std::int64_t Economy::placement_tokens(int place) {
    if (place == 2 || place == 3) return 80;
    if (place == 4 || place == 5) return 50;
    if (place >= 6 && place <= 10) return 25;
    return 0;  // the winner's bonus covers place 1
}

RewardBreakdown Economy::match_reward(int kills, int place, double seconds) {
    const double secs = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    RewardBreakdown r;
    r.participation = PARTICIPATION_TOKENS;
    r.kills = static_cast<std::int64_t>(kills) * KILL_TOKENS;
    r.win = place == 1 ? WIN_TOKENS : 0;
    r.place = placement_tokens(place);
    // Multiplied before dividing, so whole minutes come out exact.
    r.time = static_cast<std::int64_t>(std::floor(secs * PER_MINUTE_TOKENS / 60.0));
    // Three kills, second place and 90 seconds give 20 + 75 + 0 + 80 + 18 = 193.
    r.total = r.participation + r.kills + r.win + r.place + r.time;
    return r;
}

std::string Economy::buy(const std::string& id) {
    Save& save = Save::get();
    // Must come before the charge, because price returns 0 for an unknown id.
    if (!Db::get().has_item(id)) return "Unknown item";
    if (save.owns(id)) return "Already owned";
    if (!save.spend_tokens(price(id))) return "Not enough Battle Tokens";
    save.give(id);
    save.save_game();
    // Sent after the save, so listeners run when the tokens are spent and the item is given.
    purchased.emit(id);
    return "";
}

std::string Economy::buy_pack(const std::string& pack_id) {
    const auto it =
        std::find_if(Db::PACKS.begin(), Db::PACKS.end(), [&](const TokenPack& p) { return p.id == pack_id; });
    if (it == Db::PACKS.end()) return "Unknown pack";
    if (!test_mode()) return pay(*it);
    Save& save = Save::get();
    save.add_tokens(it->tokens);
    save.save_game();
    return "";
}

RewardBreakdown Economy::apply_match_result(int kills, int place, double seconds, double damage) {
    const RewardBreakdown r = book_match_result(kills, place, seconds, damage);
    Save::get().save_game();
    return r;
}

RewardBreakdown Economy::book_match_result(int kills, int place, double seconds, double damage) {
    // Checked before match_reward and the statistics, so both use the same figures.
    seconds = match_figure("seconds", seconds);
    damage = match_figure("damage", damage);
    const RewardBreakdown r = match_reward(kills, place, seconds);
    Save& save = Save::get();
    save.add_tokens(r.total);
    save.add_stat("matches", 1);
    save.add_stat("kills", kills);
    save.add_stat("damage", damage);
    save.add_stat("playtime", seconds);
    if (place == 1) save.add_stat("wins", 1);
    if (place >= 1) {
        Record& stats = save.data["stats"];
        // With nothing stored yet the comparison starts at 99, so a first placing of 40 is kept
        // and a later 12 replaces it. Place 0 must stay out, as it would beat every real placing.
        stats["best_place"] = std::min<std::int64_t>(rec_int(stats, "best_place", 99), place);
    }
    return r;
}

bool Economy::test_mode() const {
    const Account* account = Account::ptr();
    return account && account->is_admin();
}

}  // namespace zd::game

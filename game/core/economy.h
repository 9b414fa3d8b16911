#pragma once
// Battle Tokens: item prices, the six daily deals, match rewards, purchases and token packs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "game/core/reward_breakdown.h"
#include "game/core/service.h"

namespace zd::game {

class Economy : public Node, public GlobalService<Economy> {
public:
    static constexpr std::int64_t PARTICIPATION_TOKENS = 20;
    static constexpr std::int64_t KILL_TOKENS = 25;
    static constexpr std::int64_t WIN_TOKENS = 200;
    static constexpr std::int64_t PER_MINUTE_TOKENS = 12;
    static constexpr int FEATURED_COUNT = 6;
    // Price factors are whole hundredths, so that prices round the same on every machine.
    static constexpr std::int64_t FEATURED_DISCOUNT = 25;  // a daily deal's cut, in hundredths
    static constexpr std::array<std::pair<std::string_view, std::int64_t>, 12> CATEGORY_MULT = {{
        {"weapon", 100},
        {"ability", 80},
        {"skin", 160},
        {"hat", 50},
        {"back", 60},
        {"face", 40},
        {"trail", 60},
        {"emote", 40},
        {"run", 70},
        {"pet", 90},
        {"glider", 70},
        {"pickaxe", 60},
    }};  // any other category 100
    static constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> SUB_MULT = {{
        {"power", 135},
        {"evolved", 115},
        {"special", 110},
        {"standard", 75},
    }};  // any other sub-category 100

    Economy();

    // Tokens; 0 for an unknown or free item; today's deal price for a daily deal.
    std::int64_t price(const std::string& id);
    // The price before any deal: the rarity's base price times the category and sub-category
    // factors, rounded to tens (halves away from zero).
    static std::int64_t base_price(const Record& item);
    // A base price less the deal discount, rounded to tens the same way.
    static std::int64_t deal_price(std::int64_t base);

    // Today's deal ids (by the local date), drawn once a day.
    const std::vector<std::string>& featured();
    bool is_featured(const std::string& id);

    static std::int64_t placement_tokens(int place);
    static RewardBreakdown match_reward(int kills, int place, double seconds);

    // Message texts, "" on success.
    std::string buy(const std::string& id);
    std::string buy_pack(const std::string& pack_id);
    // Books a finished match into the profile and writes it. A place of 0 is no placing (the
    // practice range): no win, no placement tokens, the best placing unchanged.
    RewardBreakdown apply_match_result(int kills, int place, double seconds, double damage);
    // The same without writing the profile, for a caller that books more and then writes once.
    RewardBreakdown book_match_result(int kills, int place, double seconds, double damage);
    // An administrator gets token packs for free.
    bool test_mode() const;

    Signal<std::string> purchased;

private:
    std::string day_key_;
    std::vector<std::string> deals_;
};

}  // namespace zd::game

#pragma once
// The item catalogue: 163 entries built once when the service is created, shared and read-only
// afterwards. Every part that deals with items looks them up here by id. Also the fixed tables
// of rarities, shop tabs, sub-category titles, token packs and skin colour styles, and the
// appearance records of skins and of the local player's outfit.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/record.h"
#include "game/core/item_table.h"
#include "game/core/service.h"

namespace zd::game {

struct TokenPack {
    std::string_view id, name;
    std::int64_t tokens;
    double usd;  // price in US dollars
};

struct ShopTab {
    std::string_view id, name;
    std::vector<std::string_view> subs;
};

class Db : public Node, public GlobalService<Db> {
public:
    static constexpr std::array<std::string_view, 6> RARITY_NAMES = {"Common", "Uncommon",  "Rare",
                                                                     "Epic",   "Legendary", "Mythic"};
    static constexpr std::array<std::string_view, 6> RARITY_COLORS = {"#b8c2d0", "#6ddc6d", "#4aa8ff",
                                                                      "#b871ff", "#ffb02e", "#ff4fa3"};
    // Base price in tokens of a bought item, by rarity.
    static constexpr std::array<std::int64_t, 6> RARITY_PRICE = {300, 600, 1200, 2400, 4500, 8000};
    static constexpr std::array<TokenPack, 5> PACKS = {{
        {"pack_s", "Pocket Tokens", 1000, 0.99},
        {"pack_m", "Token Stack", 3200, 2.99},
        {"pack_l", "Token Crate", 5500, 4.99},
        {"pack_xl", "Token Vault", 12000, 9.99},
        {"pack_xxl", "Token Treasury", 26000, 19.99},
    }};
    // The colour styles a skin can be worn in; the profile keeps the choice per skin id.
    static constexpr std::array<std::string_view, 4> STYLE_NAMES = {"Classic", "Sunset", "Ocean", "Neon"};
    // The shop's tabs in display order. No entry has the sub "featured": the shop fills it with
    // the daily deals; the tab "tokens" lists PACKS.
    static const std::array<ShopTab, 7> SHOP_TABS;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> SUB_NAMES = {{
        {"standard", "Standard"},
        {"evolved", "Evolved"},
        {"tracker", "Tracking"},
        {"special", "Special"},
        {"power", "Power Cores"},
        {"mobility", "Mobility"},
        {"defense", "Defensive"},
        {"utility", "Utility"},
        {"skin", "Skins"},
        {"hat", "Hats"},
        {"back", "Back Bling"},
        {"face", "Faces"},
        {"trail", "Trails"},
        {"emote", "Emotes"},
        {"run", "Run Styles"},
        {"pet", "Companions"},
        {"featured", "Today's Featured"},
        {"glider", "Gliders"},
        {"pickaxe", "Pickaxes"},
    }};

    Db();

    const std::unordered_map<std::string, Record>& items() const { return table_.items(); }
    // Item ids in the order they were added: the display order of every item list.
    const std::vector<std::string>& order() const { return table_.order(); }

    // The entry with that id, or an empty record when the catalogue has none.
    const Record& get_item(const std::string& id) const;
    bool has_item(const std::string& id) const { return table_.find(id) != nullptr; }
    bool is_free(const std::string& id) const { return rec_bool(get_item(id), "free"); }
    // A back gadget: the entry, or its stats, says it is worn passively (no for an id it lacks).
    bool is_back_gadget(const std::string& id) const;
    // Entries whose `cat` (or `sub`) equals the argument, in `order`.
    std::vector<const Record*> of_cat(const std::string& cat) const;
    std::vector<const Record*> of_sub(const std::string& sub) const;

    // The rarity is clamped into 0..5.
    static Color rarity_color(int rarity);
    static std::string_view rarity_name(int rarity);

    // A new look for a skin worn in a colour style (0..3). An unknown id gives the base skin;
    // the custom skin takes the player's saved colours and styles. A colour that does not
    // parse falls back to the base look's colour (a broken glow is dropped).
    Record skin_look(const std::string& skin_id, int style = 0) const;
    // The equipped skin in its chosen style.
    Record player_look() const;
    // The equipped hat, back, face, trail and glider ("" where nothing is equipped).
    Record player_overrides() const;

private:
    void build();
    std::vector<const Record*> entries_where(const char* key, const std::string& value) const;

    ItemTable table_;
};

}  // namespace zd::game

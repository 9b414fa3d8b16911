/*
 * Pins the item catalogue: its entries and their order, the category lists, the tuning and
 * cosmetic rows, and the looks worked out from a skin, a style and the saved profile. Most tests
 * share a fixture that supplies `db` and `save`; they write into `save->data["look"]` and call
 * `db->skin_look`, which reads the change on its next call. Sizes and ids are written out as
 * literals, so adding or moving an entry usually means changing several expectations together. The
 * last two tests fill an `ItemTable` by hand and need no profile.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/core/db.h"
#include "game/core/item_table.h"
#include "profile_fixture.h"

namespace zd::game {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Keeps the order of the list, so the results can be matched against the catalogue's order.
std::vector<std::string> ids(const std::vector<const Record*>& entries) {
    std::vector<std::string> out;
    for (const Record* e : entries) out.push_back(rec_str(*e, "id"));
    return out;
}

class CatalogTest : public test::ProfileTest {};

TEST_F(CatalogTest, HoldsEveryEntryOnceWithFourteenFree) {
    EXPECT_EQ(db->order().size(), 163u);
    EXPECT_EQ(db->items().size(), 163u);
    std::vector<std::string> free;
    for (const std::string& id : db->order())
        if (db->is_free(id)) free.push_back(id);
    // `ElementsAre` also checks the sequence, so the free ids must be listed as the catalogue
    // orders them, not by category.
    EXPECT_THAT(free, ElementsAre("pistol", "dash", "skin_rookie", "emote_wave", "run_default",
                                  "emote_kneeslide", "emote_sad", "glider_default", "pickaxe_default",
                                  "pickaxe", "bandage", "medkit", "shield_small", "shield_potion"));
}

TEST_F(CatalogTest, BatchesFixTheOrder) {
    // Runs of one category along `order`: the batches, not a grouping by category.
    std::vector<std::pair<std::string, int>> runs;
    for (const std::string& id : db->order()) {
        const std::string cat = rec_str(db->get_item(id), "cat");
        // A new run opens whenever the category changes, so a category that comes back later gets
        // a second run.
        if (runs.empty() || runs.back().first != cat) runs.push_back({cat, 0});
        ++runs.back().second;
    }
    // Skins appear twice, 12 and then 21, because a second batch follows the first. The counts add
    // up to the 163 entries. An item added at the end of its category's first batch changes one
    // number here; one put elsewhere may split a run.
    const std::vector<std::pair<std::string, int>> expected = {
        {"weapon", 15}, {"ability", 8}, {"skin", 12},   {"hat", 9},   {"back", 5},
        {"face", 4},    {"trail", 5},   {"emote", 6},   {"run", 4},   {"skin", 21},
        {"hat", 11},    {"back", 7},    {"face", 6},    {"trail", 4}, {"emote", 11},
        {"run", 3},     {"glider", 6},  {"pickaxe", 6}, {"pet", 15},  {"internal", 5}};
    EXPECT_EQ(runs, expected);

    // The first and last id of each run.
    std::vector<std::string> ends;
    // Index of the current run's first id. Weapons fill 0 to 14, so the ends are "pistol" and
    // "core_strength", and abilities start at 15 with "dash".
    std::size_t at = 0;
    for (const auto& [cat, n] : runs) {
        ends.push_back(db->order()[at]);
        ends.push_back(db->order()[at + static_cast<std::size_t>(n) - 1]);
        at += static_cast<std::size_t>(n);
    }
    EXPECT_THAT(ends,
                ElementsAre("pistol", "core_strength", "dash", "magnet", "skin_rookie", "skin_aurora",
                            "hat_cap", "hat_crown", "back_pack", "back_wings", "face_shades", "face_mask",
                            "trail_spark", "trail_stars", "emote_wave", "emote_flip", "run_default",
                            "run_floaty", "skin_pirate", "skin_prism", "hat_pirate", "hat_flowers",
                            "back_dino_tail", "back_guitar", "face_eyepatch", "face_clown", "trail_bubbles",
                            "trail_petals", "emote_shrug", "emote_sad", "run_zombie", "run_superhero",
                            "glider_default", "glider_phoenix", "pickaxe_default", "pickaxe_scythe",
                            "pet_slime", "pet_phoenix", "pickaxe", "shield_potion"));
}

TEST_F(CatalogTest, ListsByCategoryAndSubCategoryWalkTheOrder) {
    EXPECT_THAT(ids(db->of_cat("internal")),
                ElementsAre("pickaxe", "bandage", "medkit", "shield_small", "shield_potion"));
    EXPECT_THAT(ids(db->of_sub("evolved")), ElementsAre("genesis"));
    EXPECT_THAT(ids(db->of_sub("power")), ElementsAre("core_flight", "core_speed", "core_strength"));
    // Both batches come back as one list in catalogue order: 9 + 11 = 20 hats, from the first of
    // the early batch to the last of the late one.
    const auto hats = ids(db->of_cat("hat"));
    ASSERT_EQ(hats.size(), 20u);
    EXPECT_EQ(hats.front(), "hat_cap");
    EXPECT_EQ(hats.back(), "hat_flowers");
    const auto skins = ids(db->of_cat("skin"));
    ASSERT_EQ(skins.size(), 33u);
    EXPECT_THAT(std::vector(skins.begin(), skins.begin() + 2), ElementsAre("skin_rookie", "skin_camper"));
    EXPECT_THAT(std::vector(skins.end() - 2, skins.end()), ElementsAre("skin_gold", "skin_prism"));
    const auto emotes = ids(db->of_cat("emote"));
    ASSERT_EQ(emotes.size(), 17u);
    EXPECT_EQ(emotes.front(), "emote_wave");
    EXPECT_EQ(emotes.back(), "emote_sad");
    // "featured" is neither a category nor a sub-category; asking for it gives an empty list.
    EXPECT_TRUE(db->of_cat("featured").empty());
    EXPECT_TRUE(db->of_sub("featured").empty());
}

TEST_F(CatalogTest, CategorySizesAndSubCategories) {
    const std::map<std::string, std::size_t> sizes = {
        {"weapon", 15}, {"ability", 8}, {"skin", 33},   {"hat", 20}, {"back", 12},
        {"face", 10},   {"trail", 9},   {"emote", 17},  {"run", 7},  {"glider", 6},
        {"pickaxe", 6}, {"pet", 15},    {"internal", 5}};
    for (const auto& [cat, n] : sizes) EXPECT_EQ(db->of_cat(cat).size(), n) << cat;
    const std::set<std::string> weapon_subs = {"standard", "evolved", "tracker", "special", "power"};
    const std::set<std::string> ability_subs = {"mobility", "defense", "utility"};
    for (const std::string& id : db->order()) {
        const Record& e = db->get_item(id);
        // Only weapons and abilities have real sub-categories. For the rest `sub` repeats the
        // category, which is why `of_sub("pet")` can list the pets further down.
        const std::string cat = rec_str(e, "cat"), sub = rec_str(e, "sub");
        if (cat == "weapon")
            EXPECT_TRUE(weapon_subs.contains(sub)) << id;
        else if (cat == "ability")
            EXPECT_TRUE(ability_subs.contains(sub)) << id;
        else
            EXPECT_EQ(sub, cat) << id;
        EXPECT_TRUE(e["free"].is_boolean()) << id;
        EXPECT_FALSE(rec_str(e, "name").empty()) << id;
        EXPECT_FALSE(rec_str(e, "desc").empty()) << id;
        // The default of -1 lies outside the range, so a row without a rarity fails the next
        // check.
        const std::int64_t rarity = rec_int(e, "rarity", -1);
        EXPECT_TRUE(rarity >= 0 && rarity <= 5) << id;
        // Other ids must begin with their category, as in "hat_cap". These four categories are
        // exempt from the rule.
        if (cat != "weapon" && cat != "ability" && cat != "internal" && cat != "pickaxe") {
            EXPECT_THAT(id, StartsWith(cat + "_"));
        }
    }
    EXPECT_THAT(ids(db->of_sub("tracker")), ElementsAre("hunter"));
    EXPECT_THAT(ids(db->of_sub("special")), ElementsAre("overwatch"));
}

TEST_F(CatalogTest, LookupsOfUnknownIdsAreEmpty) {
    // An unknown id gives an empty object, not null, so callers can read fields from it and get
    // their defaults. `has_item` tells the two cases apart.
    EXPECT_TRUE(db->get_item("no_such_item").empty());
    EXPECT_TRUE(db->get_item("no_such_item").is_object());
    EXPECT_FALSE(db->has_item("no_such_item"));
    EXPECT_FALSE(db->is_free("no_such_item"));
    EXPECT_TRUE(db->has_item("genesis"));
}

TEST_F(CatalogTest, RaritiesClamp) {
    // Rarities run from 0 to 5. The 7 is held at 5, and the -1 below at 0, "Common".
    EXPECT_EQ(Db::rarity_color(7), Color::from_hex("#ff4fa3"));
    EXPECT_EQ(Db::rarity_color(2), Color::from_hex("#4aa8ff"));
    EXPECT_EQ(Db::rarity_name(-1), "Common");
    EXPECT_EQ(Db::rarity_name(4), "Legendary");
}

TEST_F(CatalogTest, GameplayRowsCarryTheirTuning) {
    const Record& genesis = db->get_item("genesis");
    EXPECT_EQ(genesis["stats"]["levels"], Record::array({0, 100, 260, 500, 850, 1300}));
    EXPECT_EQ(genesis["tips"].size(), 3u);
    const Record& hunter = db->get_item("hunter");
    // These check that the key is absent, not that it is false or zero: a row must not be filled
    // up with keys it doesn't set.
    EXPECT_FALSE(hunter["stats"].contains("spread"));
    EXPECT_FALSE(hunter["stats"].contains("auto"));
    const Record& overwatch = db->get_item("overwatch");
    EXPECT_TRUE(rec_bool(overwatch["stats"], "passive"));
    EXPECT_FALSE(overwatch["stats"].contains("ammo"));
    EXPECT_FALSE(overwatch["stats"].contains("pose"));
    EXPECT_EQ(rec_num(db->get_item("shotgun")["stats"], "pellets"), 9);
    EXPECT_EQ(rec_str(db->get_item("shield_potion")["stats"], "kind"), "shield");
    EXPECT_EQ(rec_num(db->get_item("bandage")["stats"], "cap"), 75);
    EXPECT_EQ(rec_str(db->get_item("dash"), "sub"), "mobility");
}

TEST_F(CatalogTest, CosmeticRowsCarryTheirKeys) {
    const Record& glider = db->get_item("glider_phoenix");
    EXPECT_EQ(rec_str(glider, "style"), "phoenix");
    EXPECT_EQ(rec_str(glider, "color"), "#ff6a1a");
    EXPECT_EQ(rec_str(db->get_item("hat_crown"), "color"), "#ffc233");
    EXPECT_FALSE(db->get_item("hat_crown").contains("style"));
    int celebrations = 0;
    for (const Record* e : db->of_cat("emote")) {
        // Ordinary emotes leave the key out altogether instead of storing false, and `rec_bool`
        // reads the missing key as false.
        if (!rec_bool(*e, "celebration")) {
            EXPECT_FALSE(e->contains("celebration")) << rec_str(*e, "id");
            continue;
        }
        ++celebrations;
        EXPECT_THAT(rec_str(*e, "desc"), StartsWith("Goal celebration: "));
        // Among the celebrations, "emote_kneeslide" and no other is free.
        EXPECT_EQ(rec_bool(*e, "free"), rec_str(*e, "id") == "emote_kneeslide");
    }
    EXPECT_EQ(celebrations, 6);
    const auto pets = db->of_sub("pet");
    ASSERT_EQ(pets.size(), 15u);
    for (const Record* p : pets) {
        // Must hold before the next line reads the first tip.
        ASSERT_EQ((*p)["tips"].size(), 1u);
        EXPECT_THAT((*p)["tips"][0].get<std::string>(), StartsWith("Trait: "));
    }
    const Record& kitty = db->get_item("pet_kitty");
    EXPECT_EQ(rec_str(kitty, "trait"), "lucky");
    EXPECT_EQ(rec_str(kitty, "move"), "walk");
    EXPECT_EQ(rec_str(db->get_item("pet_slime"), "trait"), "");
}

TEST_F(CatalogTest, SkinLooksAreTheBaseLookWithTheRowLaidOver) {
    const Record& chef = db->get_item("skin_chef")["look"];
    EXPECT_EQ(chef["hat"], "hat_chef");
    EXPECT_EQ(chef["face"], "face_stache");
    EXPECT_EQ(chef["back"], "");
    EXPECT_EQ(chef["build"], "normal");
    const Record& knight = db->get_item("skin_knight")["look"];
    EXPECT_EQ(knight["head"], "#f2c9a0");
    EXPECT_EQ(knight["build"], "bulky");
    // "glow" and "rainbow" are present only where a skin sets them. The knight has neither, while
    // the cosmic skin carries an explicit false.
    EXPECT_FALSE(knight.contains("glow"));
    EXPECT_FALSE(knight.contains("rainbow"));
    EXPECT_EQ(db->get_item("skin_cosmic")["look"]["rainbow"], false);
    EXPECT_EQ(db->get_item("skin_prism")["look"]["rainbow"], true);
    EXPECT_EQ(db->get_item("skin_titan")["look"]["glow"], "#ffb02e");
    for (const Record* skin : db->of_cat("skin")) {
        const Record& look = (*skin)["look"];
        // Exactly one skin, "skin_rookie", is marked custom; it is the one that takes the player's
        // saved look.
        EXPECT_EQ(rec_bool(*skin, "custom"), rec_str(*skin, "id") == "skin_rookie");
        for (const char* slot : {"hat", "back", "face"}) {
            const std::string item = rec_str(look, slot);
            if (item.empty()) continue;
            // The slot names double as category names, so a look can't wear a hat in its face
            // slot. An id that isn't in the catalogue fails here too, because its record is empty.
            EXPECT_EQ(rec_str(db->get_item(item), "cat"), slot) << rec_str(*skin, "id") << " " << slot;
        }
        for (const char* key : {"head", "body", "pants", "shoes", "hair"})
            EXPECT_TRUE(Color::parse(rec_str(look, key))) << rec_str(*skin, "id") << " " << key;
    }
}

TEST_F(CatalogTest, ClassicStyleKeepsTheRowsColours) {
    // Style 0 is the plain one: the whole look must equal the row's, not just its colours.
    const Record look = db->skin_look("skin_titan", 0);
    EXPECT_EQ(look, db->get_item("skin_titan")["look"]);
    Record changed = db->skin_look("skin_titan", 2);
    changed["body"] = "#000000";
    EXPECT_EQ(rec_str(db->get_item("skin_titan")["look"], "body"), "#ffc233");
}

TEST_F(CatalogTest, CustomSkinTakesTheSavedLook) {
    save->data["look"]["body"] = "#112233";
    // Saved numbers may come back as floating point. Style numbers are cut to whole ones: 3.0
    // becomes 3, and 2.7 becomes 2, not 3.
    save->data["look"]["hair_style"] = 3.0;
    save->data["look"]["shirt_style"] = 2.7;
    const Record look = db->skin_look("skin_rookie");
    EXPECT_EQ(look["body"], "#112233");
    // The type needs its own check, since a JSON 3.0 compares equal to 3 and the next line would
    // pass for either.
    EXPECT_TRUE(look["hair_style"].is_number_integer());
    EXPECT_EQ(look["hair_style"], 3);
    EXPECT_EQ(look["shirt_style"], 2);
    EXPECT_EQ(look["hat"], "");
    EXPECT_EQ(look["build"], "normal");
    // An unknown skin, or an id that is no skin, falls back on the custom skin.
    EXPECT_EQ(db->skin_look("skin_nobody"), look);
    EXPECT_EQ(db->skin_look("pistol"), look);
}

TEST_F(CatalogTest, StylesTurnTheHues) {
    struct Case {
        int style;
        float shift;
        bool neon;
    };
    // Style 9 stands for numbers past the known ones: it turns the hue by half a circle like style
    // 3, but leaves the saturation alone.
    for (const Case& c :
         {Case{1, 0.08f, false}, Case{2, -0.35f, false}, Case{3, 0.5f, true}, Case{9, 0.5f, false}}) {
        const Record plain = db->skin_look("skin_void", 0);
        const Record styled = db->skin_look("skin_void", c.style);
        // The head colour is left out of the turn, so it stays the same in each style.
        EXPECT_EQ(styled["head"], plain["head"]) << c.style;
        for (const char* key : {"body", "pants", "shoes", "hair", "glow"}) {
            const Hsv a = Color::from_hex(plain[key].get<std::string>()).to_hsv();
            const Hsv b = Color::from_hex(styled[key].get<std::string>()).to_hsv();
            float want = a.h + c.shift;
            // Brings the hue back into 0 to 1. For example, 0.1 turned by -0.35 is -0.25, its
            // floor is -1, and the result is 0.75.
            want -= std::floor(want);
            float diff = std::fabs(b.h - want);
            // Hue is a circle, so the shorter way round counts: 0.998 and 0.003 are 0.995 apart by
            // subtraction but really only 0.005.
            diff = std::min(diff, 1.0f - diff);
            EXPECT_LT(diff, 0.01f) << c.style << " " << key;
            // Neon adds 0.3 to the saturation, up to 1; the other styles must keep it.
            if (c.neon)
                EXPECT_NEAR(b.s, std::min(1.0f, a.s + 0.3f), 0.01f) << key;
            else
                EXPECT_NEAR(b.s, a.s, 0.01f) << key;
        }
    }
    // A negative style counts as 0, the plain look.
    EXPECT_EQ(db->skin_look("skin_void", -2), db->skin_look("skin_void", 0));
    // A style recolours a glow that is there but never adds one: the knight has none and gets
    // none.
    EXPECT_FALSE(db->skin_look("skin_knight", 3).contains("glow"));
}

TEST_F(CatalogTest, SunsetWrapsTheHueAndNeonCapsSaturation) {
    // Sunset adds 0.08, so a hue of 0.95 passes 1 and comes out as 0.03. The tolerance allows for
    // rounding, since colours are stored as 8-bit hex.
    save->data["look"]["body"] = Color::from_hsv({0.95f, 0.5f, 0.6f}).to_hex();
    const Hsv sunset = Color::from_hex(db->skin_look("skin_rookie", 1)["body"].get<std::string>()).to_hsv();
    EXPECT_NEAR(sunset.h, 0.03f, 0.005f);
    // Neon would lift the saturation from 0.9 to 1.2, so it stops at 1. The brightness goes up as
    // well, from 0.5 to 0.65.
    save->data["look"]["body"] = Color::from_hsv({0.2f, 0.9f, 0.5f}).to_hex();
    const Hsv neon = Color::from_hex(db->skin_look("skin_rookie", 3)["body"].get<std::string>()).to_hsv();
    EXPECT_FLOAT_EQ(neon.s, 1.0f);
    EXPECT_NEAR(neon.v, 0.65f, 0.005f);
}

TEST_F(CatalogTest, BrokenColoursFallBackToTheDefaultColours) {
    const Record defaults = save->data["look"];
    std::vector<Record> clean;
    // The expected look for each style, taken while the save still holds its default colours. A
    // broken colour must lead to the same result, so the fallback has to happen before the style
    // is applied.
    for (int style = 0; style <= 3; ++style) clean.push_back(db->skin_look("skin_rookie", style));
    // The strings cover empty text, wrong lengths, a colour name and characters that are no hex
    // digits. The last two are no strings at all, as in a damaged save.
    for (const Record& bad : {Record(""), Record("#12"), Record("blue"), Record("#gggggg"), Record("#12345z"),
                              Record("3d8bff00ff0"), Record(42), Record(nullptr)}) {
        save->data["look"]["body"] = bad;
        save->data["look"]["hair"] = bad;
        for (int style = 0; style <= 3; ++style)
            EXPECT_EQ(db->skin_look("skin_rookie", style), clean[style]) << bad.dump() << " " << style;
        // Puts the whole look back, so each bad value is tested alone.
        save->data["look"] = defaults;
    }
    // Even a look that is no record at all must give the default one, here in style 2.
    save->data["look"] = "not a record";
    EXPECT_EQ(db->skin_look("skin_rookie", 2), clean[2]);
}

// `add` fills in what a row leaves out: `sub` takes the category and `free` becomes false. Values
// that the row gives are kept, as the second one shows.
TEST(ItemTable, FillsSubAndFree) {
    ItemTable table;
    table.add({{"id", "hat_x"}, {"cat", "hat"}});
    table.add({{"id", "gun_x"}, {"cat", "weapon"}, {"sub", "special"}, {"free", true}});
    EXPECT_EQ((*table.find("hat_x"))["sub"], "hat");
    EXPECT_EQ((*table.find("hat_x"))["free"], false);
    EXPECT_EQ((*table.find("gun_x"))["sub"], "special");
    EXPECT_EQ((*table.find("gun_x"))["free"], true);
    EXPECT_THAT(table.order(), ElementsAre("hat_x", "gun_x"));
    // Unlike `get_item`, the table itself answers an unknown id with a null pointer, so check
    // before dereferencing.
    EXPECT_EQ(table.find("nothing"), nullptr);
}

// A repeated id aborts instead of replacing the earlier row. The death test runs the second `add`
// in a child process and matches the message on its stderr.
TEST(ItemTableDeathTest, DuplicateIdStopsTheProgram) {
    ItemTable table;
    table.add({{"id", "hat_x"}, {"cat", "hat"}});
    EXPECT_DEATH(table.add({{"id", "hat_x"}, {"cat", "hat"}}), "duplicate item id hat_x");
}

}  // namespace
}  // namespace zd::game

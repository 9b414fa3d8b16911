// Cosmetic rows: hats, back items, faces, trails, emotes, run styles, gliders and pickaxes.
// Each category's table holds both of its batches; the first `first_batch` rows belong to the
// first cosmetics batch, the rest to the second.
#include <array>
#include <span>
#include <string_view>

#include "game/core/db_rows.h"

namespace zd::game::catalog {
namespace {

// Turns constant tables of wearables, trails and animations into catalogue records and adds them
// to the ItemTable it is handed. Rows pass through `add_rows` to `cosmetic_entry`, which stamps
// the category on the record, so a row does not name its own. Six categories are listed in BATCHED
// and split at `first_batch` between `build_cosmetics` and `build_more_cosmetics`; gliders and
// pickaxes go in whole through `build_tools`. No state is kept between calls. The order of the
// builder calls, then of the rows, becomes the display order of the item lists.
struct CosmeticRow {
    std::string_view id, name, desc;
    // Index into the rarity tables of Db, 0 (Common) to 5 (Mythic). It also selects the base
    // price: a row with 4 is Legendary, with a base price of 4500 tokens.
    int rarity;
    std::string_view color = "";  // "" leaves the key out
    // Shape name, set only by the glider and pickaxe rows. As with the colour, an empty one leaves
    // the key out.
    std::string_view style = "";
    bool free = false;
    // Marks goal celebrations among the emotes. It is independent of `free`: the knee slide has
    // both.
    bool celebration = false;
};

// The array size must follow the rows. One row too many fails to compile, but a size set too high
// compiles and fills the tail with rows whose id is empty. The first batch ends at `hat_crown`,
// the ninth row; a hat inserted above it pushes the crown into the second batch unless the 9 in
// BATCHED grows too.
constexpr std::array<CosmeticRow, 20> HATS = {{
    {"hat_cap", "Field Cap", "A red cap with the brim worn soft.", 0, "#e24a4a"},
    {"hat_headband", "Ninja Headband", "Tied tight, tails trailing behind you.", 1, "#e24a4a"},
    {"hat_antenna", "Bug Antennae", "Two springy feelers that bob when you run.", 1, "#6ddc6d"},
    {"hat_horns", "Battle Horns", "A pair of curved horns. Charge first.", 1, "#e8dcc0"},
    {"hat_helmet", "Iron Helm", "Heavy iron with a slit to see through.", 2, "#9aa5b5"},
    {"hat_top", "Top Hat", "Tall, black and far too formal for a storm.", 2, "#1a1a22"},
    {"hat_bubble", "Bubble Helmet", "A glass dome with its own air supply.", 3, "#bfe8ff"},
    {"hat_halo", "Halo", "A golden ring that floats above your head.", 3, "#ffe14a"},
    {"hat_crown", "Golden Crown", "For whoever is left standing.", 4, "#ffc233"},
    {"hat_pirate", "Captain's Hat", "A tricorn that has seen a few mutinies.", 1, "#2a2a30"},
    {"hat_cowboy", "Ten-Gallon", "Wide brim, shades your eyes at high noon.", 1, "#8a5a2b"},
    {"hat_chef", "Chef's Toque", "Tall, white and freshly starched.", 0, "#f4f4f2"},
    {"hat_racing", "Racing Helmet", "Full-face and built for top speed.", 1, "#3d8bff"},
    {"hat_wizard", "Wizard Hat", "Pointed, floppy and faintly magical.", 2, "#4a3aa8"},
    {"hat_viking", "Viking Helm", "Iron cap with a pair of proud horns.", 2, "#9aa5b5"},
    {"hat_kabuto", "Kabuto", "A lacquered war helmet with a crest.", 2, "#8a2b2b"},
    {"hat_party", "Party Hat", "A paper cone for every victory party.", 0, "#ff4fa3"},
    {"hat_bunny", "Bunny Ears", "Tall soft ears that flop when you land.", 1, "#f4e8ee"},
    {"hat_catears", "Cat Ears", "Pointed ears that twitch at footsteps.", 1, "#3a3a44"},
    {"hat_flowers", "Flower Crown", "Fresh pink blooms woven in a ring.", 2, "#ff8ac8"},
}};

// `back_wings` is the fifth row and closes the first batch; the seven rows from `back_dino_tail`
// on are the second.
constexpr std::array<CosmeticRow, 12> BACKS = {{
    {"back_pack", "Scout Pack", "A canvas pack with room for snacks.", 0, "#8a6a3a"},
    {"back_tail", "Fox Tail", "Big, bushy and orange.", 1, "#ff8a3d"},
    {"back_cape", "Hero Cape", "Billows nicely on the way down from the bus.", 2, "#d63b3b"},
    {"back_jetpack", "Rocket Pack", "Twin thrusters, purely for show.", 3, "#c7cdd8"},
    {"back_wings", "Prism Wings", "Crystal wings that catch the light.", 3, "#7ad7ff"},
    {"back_dino_tail", "Dino Tail", "A thick green tail that sways as you walk.", 1, "#5bb04a"},
    {"back_angel", "Angel Wings", "Feathered wings, bright white.", 4, "#ffffff"},
    {"back_devil_wings", "Bat Wings", "Leathery wings in deep crimson.", 4, "#7a1a2a"},
    {"back_katana", "Katana", "A sheathed blade across your back.", 2, "#aab4c4"},
    {"back_surfboard", "Surfboard", "For when the storm brings waves.", 1, "#20e6c8"},
    {"back_balloon", "Party Balloons", "A bunch of balloons tied to your belt.", 1, "#ff5d5d"},
    {"back_guitar", "Electric Guitar", "A pink axe slung for the encore.", 2, "#ff3ea5"},
}};

constexpr std::array<CosmeticRow, 10> FACES = {{
    {"face_shades", "Cool Shades", "Dark lenses. Too cool to squint.", 0, "#101015"},
    {"face_stache", "Grand Mustache", "A proud handlebar, waxed at the tips.", 1, "#3b2a1e"},
    {"face_visor", "Neon Visor", "A glowing band across the eyes.", 1, "#20e6c8"},
    {"face_mask", "Shadow Mask", "Covers everything below the eyes.", 2, "#191a22"},
    {"face_eyepatch", "Eye Patch", "One eye is all you need to aim.", 1, "#101015"},
    {"face_beard", "Full Beard", "Thick, long and well kept.", 1, "#7a5a3a"},
    {"face_fangs", "Vampire Fangs", "Two sharp points for a sharp grin.", 1, "#ffffff"},
    {"face_goggles", "Aviator Goggles", "Brass-rimmed goggles for the skydive.", 1, "#c98a3a"},
    {"face_monocle", "Monocle", "A gold-rimmed lens for distinguished aim.", 2, "#ffd24a"},
    {"face_clown", "Clown Nose", "Round, red and very squeezable.", 0, "#ff3a3a"},
}};

constexpr std::array<CosmeticRow, 9> TRAILS = {{
    {"trail_spark", "Spark Trail", "Yellow sparks fly off your heels.", 1, "#ffe14a"},
    {"trail_ghost", "Ghost Trail", "Pale wisps drift behind you.", 2, "#c9d6ff"},
    {"trail_flame", "Flame Trail", "Leaves a line of fire in your wake.", 2, "#ff7a2e"},
    {"trail_rainbow", "Rainbow Trail", "Every colour, every step.", 3, "#ff4fa3"},
    {"trail_stars", "Stardust Trail", "Glittering stars that slowly fade.", 4, "#ffffff"},
    {"trail_bubbles", "Bubble Trail", "A stream of soap bubbles that pop behind you.", 1, "#bfe8ff"},
    {"trail_hearts", "Heart Trail", "Little pink hearts wherever you go.", 2, "#ff4fa3"},
    {"trail_lightning", "Lightning Trail", "Crackling bolts snap at your feet.", 3, "#ffe14a"},
    {"trail_petals", "Petal Trail", "Pink petals scatter with every stride.", 2, "#ffb0d0"},
}};

// Emotes have no colour or style, and rows are filled by position, so a row that sets a flag
// writes two empty strings to reach it. `"", "", true` makes a free emote; `"", "", false, true`
// makes a celebration that is not free.
constexpr std::array<CosmeticRow, 17> EMOTES = {{
    {"emote_wave", "Friendly Wave", "A big wave hello.", 0, "", "", true},
    {"emote_dance", "Boogie", "Busts out some moves.", 1},
    {"emote_flex", "Flex", "Shows off both biceps.", 1},
    {"emote_spin", "Twirl", "A graceful spin on one foot.", 2},
    {"emote_robot", "Robo Groove", "Stiff arms, jerky steps, pure style.", 2},
    {"emote_flip", "Backflip", "A clean backflip, stuck landing.", 3},
    {"emote_shrug", "Shrug", "Whatever happened, it wasn't you.", 0},
    {"emote_kick", "Ball Juggle", "Keeps an invisible ball in the air.", 1},
    {"emote_salute", "Salute", "A crisp salute to a worthy rival.", 1},
    {"emote_headbang", "Headbang", "Rocks out to a song only you can hear.", 2},
    {"emote_kneeslide", "Knee Slide", "Goal celebration: slide in on both knees.", 0, "", "", true, true},
    {"emote_skyjump", "Sky Jump", "Goal celebration: leap high with a fist in the air.", 3, "", "", false,
     true},
    {"emote_airplane", "Airplane", "Goal celebration: arms out, banking past the crowd.", 1, "", "", false,
     true},
    {"emote_heart", "Heart Hands", "Goal celebration: a heart for the fans.", 1, "", "", false, true},
    {"emote_calm", "Calm Down", "Goal celebration: hush the other side.", 2, "", "", false, true},
    {"emote_bow", "Take a Bow", "Goal celebration: a deep, slow bow.", 2, "", "", false, true},
    {"emote_sad", "Heartbreak", "Clutches a broken heart.", 0, "", "", true},
}};

// `run_default` is the one free run style and sits in the first batch.
constexpr std::array<CosmeticRow, 7> RUNS = {{
    {"run_default", "Standard Run", "Arms pumping, eyes forward.", 0, "", "", true},
    {"run_sprinter", "Pumper", "High knees and hard-driving arms.", 1},
    {"run_ninja", "Shinobi Sprint", "Leaning low, arms swept back.", 2},
    {"run_floaty", "Featherstep", "Light, bouncing strides that barely touch down.", 3},
    {"run_zombie", "Shambler", "Arms out, dragging one foot.", 1},
    {"run_robot", "Servo Stride", "Stiff, mechanical, perfectly timed.", 2},
    {"run_superhero", "Hero Dash", "Chest out, one fist forward.", 3},
}};

// Not split into batches, so a new row can go anywhere without a count to adjust apart from the
// array size.
constexpr std::array<CosmeticRow, 6> GLIDERS = {{
    {"glider_default", "Classic Glider", "A dome canopy in your shirt's colour.", 0, "#ff5d8f", "dome", true},
    {"glider_umbrella", "Rainbow Brolly", "Floats down under a striped umbrella.", 1, "#ffd24a", "umbrella"},
    {"glider_wing", "Delta Wing", "A sleek triangle built for speed.", 2, "#4aa8ff", "wing"},
    {"glider_balloon", "Hot Air Balloon", "Takes the scenic route down.", 2, "#ff8a3d", "balloon"},
    {"glider_cloud", "Cloud Rider", "A fluffy cloud that carries you softly.", 3, "#ffffff", "cloud"},
    {"glider_phoenix", "Phoenix Wings", "Blazing wings that trail embers.", 4, "#ff6a1a", "phoenix"},
}};

// These are looks under the category `pickaxe`. The item whose id is plain `pickaxe` is a
// different one, added with the internal rows, so the two ids must stay distinct.
constexpr std::array<CosmeticRow, 6> PICKAXES = {{
    {"pickaxe_default", "Standard Pickaxe", "Steel head, wooden handle, gets the job done.", 0, "#9aa5b5",
     "pickaxe", true},
    {"pickaxe_axe", "Lumber Axe", "A woodcutter's axe for the trees.", 1, "#c0c8d4", "axe"},
    {"pickaxe_hammer", "Sledge", "A heavy hammer that flattens crates.", 2, "#8a94a4", "hammer"},
    {"pickaxe_candy", "Candy Cane", "Sweet, striped and surprisingly sturdy.", 2, "#ff4f6a", "candy"},
    {"pickaxe_saber", "Photon Blade", "A humming blade of light.", 3, "#4affe8", "saber"},
    {"pickaxe_scythe", "Reaper's Scythe", "A long curved blade with a violet edge.", 4, "#b871ff", "scythe"},
}};

// Ties a category name to its table and its split point. The span only refers to the rows; the
// tables are constants with static storage, so it cannot outlive them.
struct Category {
    std::string_view cat;
    std::span<const CosmeticRow> rows;
    // Must lie between 0 and the number of rows, because `first` and `subspan` have undefined
    // behaviour beyond that. A value equal to the size leaves the second batch empty. For hats, 9
    // of 20 rows go first and 11 follow.
    std::size_t first_batch;  // rows that the first cosmetics batch adds
};

// In the order each batch adds them.
constexpr std::array<Category, 6> BATCHED = {{
    {"hat", HATS, 9},
    {"back", BACKS, 5},
    {"face", FACES, 4},
    {"trail", TRAILS, 5},
    {"emote", EMOTES, 6},
    {"run", RUNS, 4},
}};

// Builds a record that holds the five common keys, then the optional ones that the row sets.
Record cosmetic_entry(const CosmeticRow& row, std::string_view cat) {
    Record e = {{"id", row.id}, {"name", row.name}, {"desc", row.desc}, {"cat", cat}, {"rarity", row.rarity}};
    // The optional keys are written only when they carry something, so a reader must allow for
    // their absence. `emote_dance` ends up with the five common keys alone, while `glider_default`
    // also gets `color`, `style` and `free`.
    if (!row.color.empty()) e["color"] = row.color;
    if (!row.style.empty()) e["style"] = row.style;
    if (row.free) e["free"] = true;
    if (row.celebration) e["celebration"] = true;
    return e;
}

// Keeps the table's row order, which the catalogue then shows. Moving a row therefore moves the
// item in its list.
void add_rows(ItemTable& table, std::span<const CosmeticRow> rows, std::string_view cat) {
    for (const CosmeticRow& row : rows) table.add(cosmetic_entry(row, cat));
}

}  // namespace

// Adds the leading rows of each category, 33 in all: 9 hats, 5 backs, 4 faces, 5 trails, 6 emotes
// and 4 run styles.
void build_cosmetics(ItemTable& table) {
    for (const Category& c : BATCHED) add_rows(table, c.rows.first(c.first_batch), c.cat);
}

// Adds exactly the rows that `build_cosmetics` leaves, since both cut at the same `first_batch`:
// 42 rows, 11 of them hats. Run it after the first batch, or the later rows of a category will be
// listed before the earlier ones.
void build_more_cosmetics(ItemTable& table) {
    for (const Category& c : BATCHED) add_rows(table, c.rows.subspan(c.first_batch), c.cat);
}

void build_tools(ItemTable& table) {
    add_rows(table, GLIDERS, "glider");
    add_rows(table, PICKAXES, "pickaxe");
}

}  // namespace zd::game::catalog

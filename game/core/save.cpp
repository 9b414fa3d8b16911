/*
 * Keeps the player's profile as one open record in memory and moves it to and from a JSON file.
 * load_game takes a lock, lays the file's values over the defaults and then repairs what is out of
 * range or not owned. The accessors work on `data` alone; changes reach the disk through
 * save_game, which reset also calls. A write block set while loading makes save_game refuse when
 * another copy holds the profile, or when the file could not be read or backed up. The sign-in
 * token is kept in a separate credentials store and joins the record in memory.
 */
#include "game/core/save.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/record_io.h"
#include "engine/os/env.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/soccer_db.h"

namespace zd::game {

// setting() and set_setting() refuse keys outside this list. A key added here also needs a value
// in default_data(), which setting() falls back on.
const std::array<std::string_view, 17> Save::SETTING_KEYS = {
    "volume", "sens", "fov", "mode", "touch_mode", "aim_assist", "invert_y", "deadzone",
    "pad_sens", "vibration", "quality", "player_name", "touch_scale", "show_fps", "left_handed",
    "fullscreen", "keys"};
const std::array<std::string_view, 10> Save::EQUIP_SLOTS = {
    "skin", "hat", "back", "face", "trail", "emote", "run", "pet", "glider", "pickaxe"};
// Covers what default_data() equips and puts into the first loadout. sanitise() grants these again
// on loading, so those defaults pass the ownership checks.
const std::array<std::string_view, 5> Save::STARTER_ITEMS = {
    "pistol", "dash", "skin_rookie", "emote_wave", "run_default"};

namespace {

// An explicit path wins over ZD_SAVE, which wins over the user's data directory.
std::string resolve_path(std::string path) {
    if (!path.empty()) return path;
    if (auto p = os::env("ZD_SAVE")) return *p;
    return os::user_data_dir() + "/save.json";
}

// `number` counts from 1 for the shown name, while loadout indices count from 0. An empty string
// marks a free slot.
Record make_loadout(int number) {
    return {{"name", fmt::format("Loadout {}", number)},
            {"weapons", Record::array({"", "", ""})},
            {"abilities", Record::array({"", ""})}};
}

// A number clamped into [lo, hi] and truncated toward zero; `def` when not a finite number.
std::int64_t whole_clamped(const Record& v, std::int64_t lo, std::int64_t hi, std::int64_t def) {
    if (!v.is_number()) return def;
    const double d = v.get<double>();
    // NaN needs its own test because clamp lets it through and converting it to an integer is
    // undefined. An infinity is simply clamped to the nearer limit.
    if (std::isnan(d)) return def;
    const double c = std::clamp(d, static_cast<double>(lo), static_cast<double>(hi));
    // The second clamp, in whole numbers, covers limits that a double cannot hold exactly. In the
    // range 1 to 5, 2.9 gives 2 and 9 gives 5.
    return std::clamp(static_cast<std::int64_t>(c), lo, hi);
}

// JSON keeps integers and fractions as different types, so a plain type comparison would reject a
// volume of 1 where the default is 0.8.
bool same_kind(const Record& a, const Record& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

}  // namespace

// Members are initialised in the order of their declaration, so `path_` has to be declared before
// `credentials_`, which is built from it. `data` holds the defaults until load_game runs.
Save::Save(std::string path) : Node("Save"), path_(resolve_path(std::move(path))), credentials_(path_) {
    set_process(false);
    set_physics_process(false);
    data = default_data();
}

// These values also act as the schema for loading: merge() drops a stored value whose kind differs
// from the default here. Changing the kind of a default therefore discards what existing profiles
// hold under that key.
Record Save::default_data() {
    Record d = Record::object();
    d["version"] = VERSION;
    d["tokens"] = 500;
    Record owned = Record::object();
    for (auto id : STARTER_ITEMS) owned[std::string(id)] = true;
    d["owned"] = owned;
    d["equipped"] = {{"skin", "skin_rookie"}, {"hat", ""},   {"back", ""},   {"face", ""},
                     {"trail", ""},           {"emote", "emote_wave"},       {"run", "run_default"},
                     {"pet", ""},             {"glider", ""}, {"pickaxe", ""}};
    d["look"] = {{"head", "#f2c9a0"}, {"body", "#3d8bff"}, {"pants", "#2b3a55"}, {"shoes", "#e8e8ee"},
                 {"hair", "#3b2a1e"}, {"hair_style", 1},   {"shirt_style", 0}};
    Record loadouts = Record::array();
    for (int i = 1; i <= LOADOUT_COUNT; ++i) loadouts.push_back(make_loadout(i));
    loadouts[0]["weapons"][0] = "pistol";
    loadouts[0]["abilities"][0] = "dash";
    d["loadouts"] = loadouts;
    d["active_loadout"] = 0;
    d["stats"] = {{"matches", 0}, {"wins", 0},          {"kills", 0},     {"damage", 0.0},
                  {"playtime", 0.0}, {"tokens_earned", 0}, {"best_place", 99}};
    d["mastery"] = Record::object();
    d["settings"] = {{"volume", 0.8},       {"sens", 1.0},        {"fov", 75.0},
                     {"mode", "br"},        {"touch_mode", "auto"}, {"aim_assist", 0.5},
                     {"invert_y", false},   {"deadzone", 0.2},    {"pad_sens", 1.0},
                     {"vibration", true},   {"quality", "auto"},  {"player_name", "Player"},
                     {"touch_scale", 1.0},  {"show_fps", false},  {"left_handed", false},
                     {"fullscreen", false}, {"keys", Record::object()}};
    d["progress"] = {{"xp", 0},
                     {"claimed_tiers", Record::array()},
                     {"quests", Record::object()},
                     {"quest_day", ""},
                     {"quest_progress", Record::object()},
                     {"quests_claimed", Record::object()}};
    d["ability_levels"] = Record::object();
    d["skin_styles"] = Record::object();
    d["account"] = {{"username", ""}, {"token", ""}, {"admin", false}};
    d["ranked"] = {{"rp", 0}, {"best", 0}, {"wins", 0}, {"losses", 0}, {"streak", 0}};
    d["soccer"] = {{"variant", "classic"},
                   {"team_size", 3},
                   {"abilities", Record::array({"power_shot", "bicycle_kick"})},
                   {"goals", 0}};
    return d;
}

// Lays `from` over `into`, descending into objects present in both. Keys that `into` lacks are
// added, so entries unknown to the defaults survive a load and the next save. A value of another
// kind is ignored: a volume of "loud" leaves 0.8 in place.
void Save::merge(Record& into, const Record& from) {
    auto& entries = record_entries(into);
    // Room for every key of `from`, so the views in `index` stay valid while keys are added.
    entries.reserve(entries.size() + from.size());
    std::map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    for (auto it = from.begin(); it != from.end(); ++it) {
        const std::string& key = it.key();
        const Record& value = it.value();
        auto found = index.find(key);
        if (found == index.end()) {
            entries.emplace_back(key, value);
            index.emplace(entries.back().first, entries.size() - 1);
            continue;
        }
        Record& dst = entries[found->second].second;
        if (dst.is_object() && value.is_object()) {
            // These two are open sets of the player's own entries, so the stored set replaces the
            // default one whole.
            if (key == "owned" || key == "mastery") dst = value;
            else merge(dst, value);
        } else if (same_kind(dst, value)) {
            // Arrays are replaced whole as well, with their contents unchecked; the loadout and
            // soccer repairs deal with those afterwards.
            dst = value;
        }
    }
}

// Starts from the defaults again, so nothing of the previous `data` survives, and the write block
// is decided anew.
void Save::load_game() {
    data = default_data();
    write_blocked_ = false;
    std::string why;
    if (lock_.acquire(os::write_target(path_) + ".lock", &why)) {
        // Leftover temporaries are removed only under the lock, since without it they could belong
        // to a write that another copy has in progress.
        os::remove_temporaries(path_);
        os::remove_temporaries(credentials_.path());
    } else {
        logf("The profile {} is in use ({}); this copy of the game will not write it.", path_, why);
        write_blocked_ = true;
    }
    const os::FileText file = os::read_regular_file(path_, MAX_FILE_BYTES);
    if (file.status == os::ReadStatus::Refused) {
        // Not a first start: whatever is there may still be the player's profile.
        logf("Could not read save file {} ({}); it stays untouched for this run.", path_, file.why);
        write_blocked_ = true;
    } else if (file.status == os::ReadStatus::Ok) {
        // Preset for text that is valid JSON but holds something else, such as a list.
        why = "not a JSON object";
        const Record parsed = parse_record(file.text, &why);
        if (parsed.is_object()) {
            // The order matters: sanitise() indexes straight into sections such as "ranked" and
            // "equipped", which merge() has kept as objects.
            merge(data, parsed);
            sanitise();
        } else {
            logf("Save file {}: {}", path_, why);
            if (os::keep_copy(path_ + ".corrupt", file.text, MAX_BACKUPS, &why)) {
                log_line("Save file corrupt, starting fresh (backup kept).");
            } else {
                // The file itself is then the only copy: it must outlive this run.
                logf("Save file corrupt, starting fresh; no backup could be made ({}), so {} stays untouched for this run.",
                     why, path_);
                write_blocked_ = true;
            }
        }
    }

    Record& account = data["account"];
    if (!account.is_object()) account = Record::object();
    // A token still in the file takes precedence over the stored one, because save_game leaves it
    // there when the credentials could not take it.
    const std::string file_token = rec_str(account, "token");
    // A copy without the lock keeps the file's token in memory only.
    if (!file_token.empty()) {
        if (lock_.held()) credentials_.set_token(file_token);
    } else {
        account["token"] = credentials_.token();
    }

    // Listeners hear of a refused or corrupt file too, although `data` then holds defaults.
    if (file.status != os::ReadStatus::Missing) changed.emit();
}

// Returns false when writing is blocked or fails; `data` stays unchanged either way, so a later
// call can try again.
bool Save::save_game() {
    if (write_blocked_) {
        logf("Could not write save file: {}", path_);
        return false;
    }
    // Works on a copy, so the token can leave the file while the running game keeps it in `data`.
    Record doc = data;
    if (auto it = doc.find("account"); it != doc.end() && it->is_object()) {
        // The token leaves the file only once the credentials hold it.
        const std::string token = rec_str(*it, "token");
        if (credentials_.set_token(token) || token.empty()) it->erase("token");
        else logf("The sign-in token stays in {} until the credentials can be stored.", path_);
    }
    std::string why;
    if (!os::write_file_atomic(path_, dump_record(doc, 1, '\t') + "\n", &why)) {
        logf("Could not write save file: {} ({})", path_, why);
        return false;
    }
    // Counts completed writes; refused and failed ones have returned above.
    ++writes_;
    return true;
}

// Lifts a block caused by an unreadable file. Without the lock the block stays, so the reset then
// affects this copy's memory and not the file.
void Save::reset() {
    data = default_data();
    if (lock_.held()) credentials_.set_token("");  // else it would sign the other copy out
    write_blocked_ = !lock_.held();  // the player asked: an unreadable file is replaced
    save_game();
    changed.emit();
}

// Repairs what a comparison of kinds cannot judge: ranges, list contents and ownership. The
// starter items must be back before the loadouts and equipped slots are checked, or a profile
// lacking "pistol" in its owned items would lose it from its slots as well.
void Save::sanitise() {
    data["tokens"] = whole_clamped(data["tokens"], 0, MAX_TOKENS, 500);
    Record& owned = data["owned"];
    if (!owned.is_object()) owned = Record::object();
    for (auto id : STARTER_ITEMS) owned[std::string(id)] = true;
    sanitise_loadouts();
    sanitise_soccer();
    Record& ranked = data["ranked"];
    ranked["rp"] = whole_clamped(ranked["rp"], 0, MAX_TOKENS, 0);
    data["active_loadout"] = whole_clamped(data["active_loadout"], 0, LOADOUT_COUNT - 1, 0);
    for (auto it = data["equipped"].begin(); it != data["equipped"].end(); ++it) {
        if (!it->is_string()) {
            *it = "";
            continue;
        }
        const std::string id = it->get<std::string>();
        // An item the player does not own leaves the slot empty instead of being replaced by a
        // default.
        if (!id.empty() && !owns(id)) *it = "";
    }
}

// Loadouts are added until there are LOADOUT_COUNT, and surplus ones stay. Inside a loadout the
// lists get their exact length: weapons of "pistol" and 7 become "pistol" and two empty slots.
void Save::sanitise_loadouts() {
    Record& loadouts = data["loadouts"];
    if (!loadouts.is_array()) loadouts = Record::array();
    for (std::size_t i = 0; i < loadouts.size(); ++i)
        if (!loadouts[i].is_object()) loadouts[i] = make_loadout(static_cast<int>(i) + 1);
    while (loadouts.size() < LOADOUT_COUNT) loadouts.push_back(make_loadout(static_cast<int>(loadouts.size()) + 1));
    for (Record& lo : loadouts) {
        if (!lo["name"].is_string()) lo["name"] = "";
        const std::pair<const char*, std::size_t> lists[] = {{"weapons", 3}, {"abilities", 2}};
        for (auto [key, size] : lists) {
            Record& list = lo[key];
            if (!list.is_array()) list = Record::array();
            while (list.size() < size) list.push_back("");
            for (Record& id : list) {
                if (!id.is_string()) id = "";
                else if (!id.get<std::string>().empty() && !owns(id.get<std::string>())) id = "";
            }
            if (list.size() > size) list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
        }
    }
}

void Save::sanitise_soccer() {
    Record& soccer = data["soccer"];
    if (!soccer["variant"].is_string() || !SoccerDb::is_variant(soccer["variant"].get<std::string>()))
        soccer["variant"] = "classic";
    soccer["team_size"] = whole_clamped(soccer["team_size"], 1, 5, 3);
    Record& abilities = soccer["abilities"];
    if (!abilities.is_array()) abilities = Record::array();
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const Record& a = abilities[i];
        // The replacement depends on the position: the first entry gets the first default and
        // later ones the second. The min keeps the index inside the defaults for lists longer than
        // two, whose tail is cut below.
        if (!a.is_string() || !SoccerDb::is_ability(a.get<std::string>()))
            abilities[i] = std::string(SoccerDb::DEFAULT_ABILITIES[std::min<std::size_t>(i, 1)]);
    }
    while (abilities.size() < 2) abilities.push_back(std::string(SoccerDb::DEFAULT_ABILITIES[abilities.size()]));
    if (abilities.size() > 2) abilities.erase(abilities.begin() + 2, abilities.end());
}

std::int64_t Save::tokens() const { return rec_int(data, "tokens", 0); }

// A negative amount stops at 0 instead of being refused: 30 tokens and -50 leave 0. Earnings count
// the full positive amount, even when the balance is held at MAX_TOKENS.
void Save::add_tokens(std::int64_t n) {
    const std::int64_t balance = tokens();
    data["tokens"] = std::clamp<std::int64_t>(balance + n, 0, MAX_TOKENS);
    if (n > 0) {
        Record& stats = data["stats"];
        stats["tokens_earned"] = rec_int(stats, "tokens_earned", 0) + n;
    }
    changed.emit();
}

// Takes the whole price or nothing. With 100 tokens, a price of 120 returns false without a
// signal, and a price of 100 leaves 0.
bool Save::spend_tokens(std::int64_t n) {
    const std::int64_t balance = tokens();
    if (n > balance) return false;
    data["tokens"] = balance - n;
    changed.emit();
    return true;
}

// An empty id counts as owned so that free slots pass the checks. In the owned record the key
// alone decides, whatever its value. Free items are recognised only while the catalogue exists, so
// a load before that would clear them from loadouts and equipped slots.
bool Save::owns(const std::string& id) const {
    if (id.empty()) return true;
    if (const Record* owned = rec_find(data, "owned"); owned && owned->is_object() && owned->contains(id))
        return true;
    if (const Db* db = Db::ptr()) return db->is_free(id);
    return false;
}

void Save::give(const std::string& id) {
    data["owned"][id] = true;
    changed.emit();
}

std::string Save::equipped(const std::string& slot) const {
    if (std::find(EQUIP_SLOTS.begin(), EQUIP_SLOTS.end(), slot) == EQUIP_SLOTS.end()) return "";
    const Record* eq = rec_find(data, "equipped");
    return eq ? rec_str(*eq, slot) : "";
}

// Stores the id as given; ownership is checked by sanitise() on the next load.
void Save::equip(const std::string& slot, const std::string& id) {
    data["equipped"][slot] = id;
    changed.emit();
}

// A negative index means the active loadout. The reference points into `data`, so it must not be
// kept across load_game or reset, which replace the record.
Record& Save::loadout(int index) {
    if (index < 0) index = active_loadout();
    Record& loadouts = data["loadouts"];
    if (index >= static_cast<int>(loadouts.size())) {
        logf("No loadout {}; there are {}.", index, loadouts.size());
        // Static because a reference is returned. The record is emptied for each bad index, so
        // nothing written to it lasts or reaches the profile.
        static Record empty;
        empty = Record::object();
        return empty;
    }
    return loadouts[static_cast<std::size_t>(index)];
}

// Clamped on reading too, since `data` can be changed without going through set_active_loadout.
int Save::active_loadout() const {
    return static_cast<int>(std::clamp<std::int64_t>(rec_int(data, "active_loadout", 0), 0, LOADOUT_COUNT - 1));
}

void Save::set_active_loadout(int index) {
    data["active_loadout"] = std::clamp(index, 0, LOADOUT_COUNT - 1);
    changed.emit();
}

void Save::set_loadout_slot(const std::string& kind, int slot, const std::string& id, int index) {
    const int size = kind == "weapons" ? 3 : (kind == "abilities" ? 2 : 0);
    if (size == 0 || slot < 0 || slot >= size) {
        logf("Refused loadout slot {} {}.", kind, slot);
        return;
    }
    Record& lo = loadout(index);
    // Also catches the empty record that loadout() returns for a bad index. The contains test
    // comes first because indexing with a missing key would add it.
    if (!lo.is_object() || !lo.contains(kind) || !lo[kind].is_array() || static_cast<int>(lo[kind].size()) < size) {
        logf("Refused loadout slot {} {}.", kind, slot);
        return;
    }
    Record& list = lo[kind];
    // An id fills at most one slot of a list, so assigning it elsewhere moves it: "pistol" from
    // slot 0 to slot 2 leaves slot 0 empty. Clearing has to precede the assignment, or it would
    // wipe the new entry too.
    if (!id.empty())
        for (Record& entry : list)
            if (entry.is_string() && entry.get<std::string>() == id) entry = "";
    list[static_cast<std::size_t>(slot)] = id;
    changed.emit();
}

void Save::set_look(const std::string& key, const Record& value) {
    data["look"][key] = value;
    changed.emit();
}

// A NaN would stick, since any later sum with it is NaN again. The total is stored as a
// floating-point number even where the default is whole, which same_kind() accepts on loading. No
// signal is sent.
void Save::add_stat(const std::string& key, double amount) {
    if (!std::isfinite(amount)) {
        logf("Ignored a statistic {} that is no number.", key);
        return;
    }
    Record& stats = data["stats"];
    stats[key] = rec_num(stats, key, 0.0) + amount;
}

double Save::mastery(const std::string& id) const {
    const Record* m = rec_find(data, "mastery");
    return m ? rec_num(*m, id, 0.0) : 0.0;
}

// Has the same finite check as add_stat and sends no signal either. An id without an entry starts
// from 0.
void Save::add_mastery(const std::string& id, double amount) {
    if (!std::isfinite(amount)) {
        logf("Ignored mastery for {} that is no number.", id);
        return;
    }
    Record& m = data["mastery"];
    m[id] = rec_num(m, id, 0.0) + amount;
}

bool Save::is_setting_key(const std::string& key) {
    return std::find(SETTING_KEYS.begin(), SETTING_KEYS.end(), key) != SETTING_KEYS.end();
}

// Returns a copy, so changing the result does not change the setting. An unknown key gives null; a
// known key missing from the profile gives its default.
Record Save::setting(const std::string& key) const {
    if (!is_setting_key(key)) {
        logf("Unknown setting {}.", key);
        return nullptr;
    }
    const Record* settings = rec_find(data, "settings");
    if (settings)
        if (const Record* v = rec_find(*settings, key)) return *v;
    return default_data()["settings"][key];
}

// The value's kind is not checked here. If it differs from the default's, the setting holds for
// this run and falls back to the default on the next load, when merge() drops it.
void Save::set_setting(const std::string& key, const Record& value) {
    if (!is_setting_key(key)) {
        logf("Unknown setting {}; not stored.", key);
        return;
    }
    data["settings"][key] = value;
    changed.emit();
}

}  // namespace zd::game

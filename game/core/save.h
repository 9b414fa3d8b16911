#pragma once
// The player's profile: one JSON document loaded at start-up, changed in memory, and written
// whole (through a temporary file and a rename) when the operation that completes a change
// asks for it. The sign-in token is kept in the credential store, never in the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"
#include "engine/os/files.h"
#include "game/core/credential_store.h"
#include "game/core/service.h"

namespace zd::game {

class Save : public Node, public GlobalService<Save> {
public:
    static constexpr int VERSION = 1;
    static constexpr int LOADOUT_COUNT = 3;
    static constexpr std::int64_t MAX_TOKENS = 9007199254740991;  // exact in every JSON reader
    // A profile file larger than this is not read (one that owns every item is some kilobytes).
    static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
    // Backups of files that did not parse: .corrupt, then .corrupt.2 and on; none is replaced.
    static constexpr int MAX_BACKUPS = 20;
    static const std::array<std::string_view, 17> SETTING_KEYS;
    static const std::array<std::string_view, 10> EQUIP_SLOTS;
    static const std::array<std::string_view, 5> STARTER_ITEMS;

    // `path` empty: ZD_SAVE, else save.json in the per-user data folder.
    explicit Save(std::string path = "");

    const std::string& path() const { return path_; }

    void load_game();
    // Writes the whole document; false (with the warning) when the file could not be written.
    bool save_game();
    // Writes of the file so far (tests count them).
    int writes() const { return writes_; }
    void reset();
    static Record default_data();

    Record data;
    Signal<> changed;

    std::int64_t tokens() const;
    void add_tokens(std::int64_t n);
    bool spend_tokens(std::int64_t n);

    bool owns(const std::string& id) const;
    void give(const std::string& id);

    std::string equipped(const std::string& slot) const;
    void equip(const std::string& slot, const std::string& id);

    // The loadout record itself; a negative index means the active one. An index past the
    // last loadout is refused with a warning and gives an empty record.
    Record& loadout(int index = -1);
    int active_loadout() const;
    void set_active_loadout(int index);
    // `kind` "weapons" (slots 0..2) or "abilities" (slots 0..1).
    void set_loadout_slot(const std::string& kind, int slot, const std::string& id, int index = -1);

    void set_look(const std::string& key, const Record& value);
    // Stores a colour as "#rrggbb" (lower case, no alpha).
    void set_look(const std::string& key, const Color& colour) { set_look(key, Record(colour.to_hex())); }

    void add_stat(const std::string& key, double amount);
    double mastery(const std::string& id) const;
    void add_mastery(const std::string& id, double amount);

    // One of SETTING_KEYS; any other key is refused with a warning (null value).
    Record setting(const std::string& key) const;
    void set_setting(const std::string& key, const Record& value);

    // The profile file exists but could not be read or backed up, or another copy of the game
    // holds the profile: the file is left untouched for this run.
    bool write_blocked() const { return write_blocked_; }

private:
    static void merge(Record& into, const Record& from);
    void sanitise();
    void sanitise_loadouts();
    void sanitise_soccer();
    static bool is_setting_key(const std::string& key);

    std::string path_;
    CredentialStore credentials_;
    os::FileLock lock_;  // held from the load on: one copy of the game writes a profile
    bool write_blocked_ = false;
    int writes_ = 0;
};

}  // namespace zd::game

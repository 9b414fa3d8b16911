// Mutated profiles, generated from a seeded Pcg32 so every run meets the same ones: wrong kinds
// at every key, byte flips, truncations, deep nesting, long and broken text. For each the load
// must neither crash nor hang, leave a profile that every reader can use, write it back as
// valid JSON and read that back unchanged; a file that does not parse must be kept as a backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/record_io.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"
#include "engine/core/utf8.h"
#include "engine/os/files.h"
#include "game/core/db.h"
#include "game/core/save.h"
#include "support/temp_dir.h"

namespace zd::game {
namespace {

namespace fs = std::filesystem;

// A profile that has been played: every kind of value the store keeps.
Record played_profile() {
    Record p = Save::default_data();
    p["tokens"] = 1234;
    for (const char* id : {"hat_cap", "rocket", "skin_ninja", "glider_wings"}) p["owned"][id] = true;
    p["equipped"]["hat"] = "hat_cap";
    p["loadouts"][1]["weapons"] = Record::array({"rocket", "pistol", ""});
    p["mastery"]["arc"] = 12.5;
    p["settings"]["player_name"] = "Zo\xC3\xAB \xE2\x9C\x93";
    p["progress"]["claimed_tiers"] = Record::array({1, 2, 3});
    // Each inner list is a pair that begins with a text, so the braces build objects, not arrays:
    // quests holds q1, which holds goal and kind.
    p["progress"]["quests"] = {{"q1", {{"goal", 3}, {"kind", "kills"}}}};
    p["ability_levels"]["dash"] = 2;
    p["account"] = {{"username", "kai"}, {"admin", false}, {"clan", "Owls"}};
    p["last_address"] = "10.0.0.2:9080";
    return p;
}

// Every place in the record, as JSON pointers (the root too).
void pointers(const Record& r, const std::string& at, std::vector<std::string>& out) {
    // The parent goes in before its children, so the root's empty pointer is entry 0 and callers
    // skip it by drawing from 1. {"a": [1]} gives the root, "/a" and "/a/0". Keys are joined
    // unescaped, which is right only for keys without / or ~.
    out.push_back(at);
    if (r.is_object())
        for (auto it = r.begin(); it != r.end(); ++it) pointers(it.value(), at + "/" + it.key(), out);
    else if (r.is_array())
        for (std::size_t i = 0; i < r.size(); ++i) pointers(r[i], at + "/" + std::to_string(i), out);
}

class SaveFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.root()->add<Db>();
        save = tree.root()->add<Save>(dir.file("save.json"));
        base = played_profile();
        base_text = dump_record(base, 1, '\t');
    }

    // Loads `text` as the profile and checks what the store made of it; problems are kept
    // (diagnostics are swallowed while the cases run, and so would failures be).
    void check(const std::string& what, const std::string& text) {
        ++cases;
        // Files of the previous case go first, so a backup found later belongs to this one. The
        // lock stays because the same Save lives through all cases of a test.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename() != "save.json.lock") fs::remove_all(e.path());
        std::ofstream(save->path(), std::ios::binary) << text;
        save->load_game();
        // Returns nothing, so a check can leave with return fail(...). A case reports its first
        // problem only, and at most 20 problems are kept.
        auto fail = [&](const std::string& problem) {
            if (problems.size() < 20) problems.push_back(what + ": " + problem);
        };
        if (save->write_blocked()) return fail("the write is blocked");
        const std::string sane = sanity();
        if (!sane.empty()) return fail(sane);
        // JSON that is no object counts as not parsed: a root of -1 or a list needs a backup just
        // like cut text, while a root of {"k": 1} does not.
        const bool parsed = parse_record(text).is_object();
        if (!parsed && !backed_up(text)) return fail("no backup of a file that did not parse");
        // A copy, since the second load fills save->data again. The repaired profile may differ
        // from the input, but one more write and read must not change it further.
        const Record loaded = save->data;
        if (!save->save_game()) return fail("the write failed");
        const std::string written = os::read_file(save->path()).value_or("");
        if (!utf8_valid(written)) return fail("the written file is not valid UTF-8");
        if (!parse_record(written).is_object()) return fail("the written file does not parse");
        save->load_game();
        if (save->data != loaded) return fail("reading the written file back changed the profile");
    }

    // What every reader of the profile relies on.
    std::string sanity() {
        const Record& d = save->data;
        if (!d.is_object()) return "no record";
        const Record& tokens = d["tokens"];
        if (!tokens.is_number_integer() || save->tokens() < 0 || save->tokens() > Save::MAX_TOKENS) return "balance";
        for (auto id : Save::STARTER_ITEMS)
            if (!save->owns(std::string(id))) return "starter item";
        const Record& loadouts = d["loadouts"];
        // More loadouts than LOADOUT_COUNT are accepted, but the loop below holds the extra ones
        // to the same rules.
        if (!loadouts.is_array() || loadouts.size() < Save::LOADOUT_COUNT) return "loadouts";
        for (const Record& lo : loadouts) {
            if (!lo.is_object() || !lo["name"].is_string()) return "loadout record";
            for (auto [key, size] : {std::pair<const char*, std::size_t>{"weapons", 3}, {"abilities", 2}}) {
                const Record& list = lo[key];
                if (!list.is_array() || list.size() != size) return "loadout list";
                // The kind is tested first because get<std::string>() throws on a value of another
                // kind.
                for (const Record& id : list)
                    if (!id.is_string() || !save->owns(id.get<std::string>())) return "loadout id";
            }
        }
        const int active = save->active_loadout();
        // The fallback -1 cannot equal an index already known to be 0 or more, so a profile
        // without a usable stored number fails here.
        if (active < 0 || active >= Save::LOADOUT_COUNT || rec_int(d, "active_loadout", -1) != active) return "active loadout";
        for (auto slot : Save::EQUIP_SLOTS)
            if (!save->owns(save->equipped(std::string(slot)))) return "equipped";
        const Record& soccer = d["soccer"];
        if (!soccer["variant"].is_string() || !soccer["abilities"].is_array() || soccer["abilities"].size() != 2) return "soccer";
        // The results are dropped: these calls only have to get through on whatever the load left.
        for (auto key : Save::SETTING_KEYS) save->setting(std::string(key));
        save->mastery("arc");
        if (!d["account"].is_object()) return "account";
        return "";
    }

    bool backed_up(const std::string& text) const {
        // A prefix test, as backups after the first carry a number (.corrupt, .corrupt.2). The
        // content has to match byte for byte.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("save.json.corrupt", 0) == 0 && os::read_file(e.path().string()) == text)
                return true;
        return false;
    }

    // Runs `cases_of` with diagnostics swallowed, then reports what went wrong.
    void run(const std::function<void()>& cases_of) {
        ::testing::internal::CaptureStdout();
        cases_of();
        ::testing::internal::GetCapturedStdout();
        for (const std::string& p : problems) ADD_FAILURE() << p;
        // Without this, a test that built no case would pass without checking anything.
        EXPECT_GT(cases, 0);
    }

    // On Linux this folder is held in memory, which suits the many small writes. It is declared
    // before tree, so the Save in the tree is destroyed while its folder still exists.
    test::TempDir dir{"/dev/shm"};
    SceneTree tree;
    Save* save = nullptr;
    Record base;
    std::string base_text;
    std::vector<std::string> problems;
    int cases = 0;
    // Each test gets its own fixture and so restarts the same sequence. An extra draw shifts the
    // later cases of that test but none in the others.
    Pcg32 rng{20261231};
};

TEST_F(SaveFuzzTest, WrongKindsAtEveryKey) {
    const Record kinds[] = {nullptr, true, -1, 2.5, 1e300, 18446744073709551615u, "x", Record::array({1, "a"}),
                            Record{{"k", 1}}};
    std::vector<std::string> places;
    pointers(base, "", places);
    run([&] {
        for (const std::string& at : places)
            for (const Record& kind : kinds) {
                Record r = base;
                // The empty pointer stands for the whole document, so the first place swaps the
                // complete profile for the value.
                r[Record::json_pointer(at)] = kind;
                check(at + " = " + kind.dump(), dump_record(r));
            }
    });
}

TEST_F(SaveFuzzTest, ByteFlipsInsertionsAndCuts) {
    const char interesting[] = {'{', '}', '[', ']', '"', ',', ':', '\\', '0', '-', 'e', '\0', '\x80', '\xff'};
    run([&] {
        for (int n = 0; n < 400; ++n) {
            std::string t = base_text;
            const int edits = rng.range_int(1, 8);
            // An erase may empty the text; without the check the next draw would get an upper
            // bound of -1.
            for (int e = 0; e < edits && !t.empty(); ++e) {
                const auto at = static_cast<std::size_t>(rng.range_int(0, static_cast<int>(t.size()) - 1));
                switch (rng.range_int(0, 3)) {
                    // Flips one bit: '{' is 0x7B, and with bit 0 flipped it becomes 0x7A, 'z'.
                    case 0: t[at] = static_cast<char>(t[at] ^ (1 << rng.range_int(0, 7))); break;
                    // The array has 14 characters and no terminator, so sizeof minus 1 is the last
                    // index, 13.
                    case 1: t[at] = interesting[rng.range_int(0, sizeof interesting - 1)]; break;
                    case 2: t.insert(at, 1, interesting[rng.range_int(0, sizeof interesting - 1)]); break;
                    default: t.erase(at, static_cast<std::size_t>(rng.range_int(1, 16))); break;
                }
            }
            check("edit " + std::to_string(n), t);
        }
    });
}

TEST_F(SaveFuzzTest, Truncations) {
    run([&] {
        for (std::size_t len = 0; len <= base_text.size(); len += 7) check("first " + std::to_string(len) + " bytes", base_text.substr(0, len));
    });
}

TEST_F(SaveFuzzTest, DeepNesting) {
    std::vector<std::string> places;
    pointers(base, "", places);
    run([&] {
        // The profile's own levels add to the nest: under a top-level key, MAX_RECORD_DEPTH - 2
        // makes MAX_RECORD_DEPTH - 1 levels in all, and MAX_RECORD_DEPTH already makes one more
        // than the cap. check() asks the parser which of these texts must leave a backup.
        for (int depth : {MAX_RECORD_DEPTH - 2, MAX_RECORD_DEPTH, MAX_RECORD_DEPTH + 1, 1000, 52500}) {
            for (int n = 0; n < 12; ++n) {
                const std::string& at = places[static_cast<std::size_t>(rng.range_int(1, static_cast<int>(places.size()) - 1))];
                Record r = base;
                const bool objects = rng.range_int(0, 1) == 1;
                const std::string open = objects ? "{\"a\":" : "[", close = objects ? "}" : "]";
                // The nest is spliced into the dumped text, so this loop never has to build or
                // dump a deep Record itself. The four characters replaced are the marker and its
                // quotes; the base must not contain the marker anywhere else.
                r[Record::json_pointer(at)] = "@@";
                std::string text = dump_record(r);
                std::string nested;
                for (int i = 0; i < depth; ++i) nested += open;
                nested += "1";
                for (int i = 0; i < depth; ++i) nested += close;
                text.replace(text.find("\"@@\""), 4, nested);
                check(at + " nested " + std::to_string(depth), text);
            }
        }
    });
}

TEST_F(SaveFuzzTest, LongAndBrokenText) {
    // These go between quotes unescaped, so the parser meets them raw. The 3000 backslashes form
    // 1500 escaped pairs, so the closing quote still ends the text, and the explicit length 3
    // keeps the zero byte.
    const std::string texts[] = {
        std::string(200000, 'x'), "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xFF\xFE", std::string("a\0b", 3),
        "\\ud800", "\\udc00\\ud800", "\\u0000", "\t\n\r", std::string(3000, '\\'), "1e999",
    };
    // Kept as text, since 1e999 overflows a double and no number in a Record could be dumped that
    // way.
    const char* numbers[] = {"1e999", "-1e999", "1e-999", "123456789012345678901234567890", "-0", "0.0000000000000000000001"};
    std::vector<std::string> places;
    pointers(base, "", places);
    run([&] {
        for (int n = 0; n < 150; ++n) {
            const std::string& at = places[static_cast<std::size_t>(rng.range_int(1, static_cast<int>(places.size()) - 1))];
            Record r = base;
            r[Record::json_pointer(at)] = "@@";
            std::string text = dump_record(r);
            const bool as_number = rng.range_int(0, 2) == 0;
            const std::string value = as_number ? std::string(numbers[rng.range_int(0, 5)])
                                                : "\"" + texts[rng.range_int(0, 11)] + "\"";
            text.replace(text.find("\"@@\""), 4, value);
            check(at + " = " + value.substr(0, 24), text);
            if (n % 10 == 0) check("long key at " + at, "{\"" + texts[rng.range_int(0, 11)] + "\": 1, \"tokens\": 7}");
        }
        check("ten thousand digits", "{\"tokens\": " + std::string(10000, '9') + "}");
    });
}

}  // namespace
}  // namespace zd::game

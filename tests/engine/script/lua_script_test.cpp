#include "engine/script/lua_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/scene_tree.h"
#include "support/temp_dir.h"

namespace zd::script {
namespace {

using ::testing::HasSubstr;

// Runs one script on a headless tree until it ends (or 100 frames pass).
class LuaScriptTest : public ::testing::Test {
protected:
    LuaScriptTest() {
        script = tree.root()->add<LuaScript>();
        script->finished.connect(script, [this](bool ok, const std::string& err) { result = ok ? "ok" : err; });
        script->expose("next_frame", [this](Call& c) {
            const auto target = tree.frame_count() + 1;
            c.wait_until([this, target] { return tree.frame_count() >= target; });
        });
    }
    // The outcome: "ok", the error of the run, or "load: " and the error of loading.
    std::string run(const std::string& source) {
        const std::string path = dir.file("case.lua");
        std::ofstream(path) << source;
        std::string error;
        if (!script->load(path, error)) return "load: " + error;
        script->start();
        for (int i = 0; i < 100 && !result; ++i) tree.step();
        return result.value_or("still running");
    }

    test::TempDir dir;
    SceneTree tree;
    LuaScript* script = nullptr;
    std::optional<std::string> result;
};

TEST_F(LuaScriptTest, OnlyTheLibrariesAutomationNeedsAreThere) {
    struct Case {
        const char* name;
        const char* body;
    };
    const Case refused[] = {
        {"shell commands", "os.execute('touch pwned')"},
        {"exit skipping every save", "os.exit(0)"},
        {"files", "io.open('/etc/passwd')"},
        {"native code", "package.loadlib('libc.so.6', 'system')"},
        {"modules", "require('socket')"},
        {"code from a file", "dofile('/dev/null')"},
        {"code from a file, later", "loadfile('/dev/null')"},
        {"code from text", "load('return 1')"},
        {"the debug library", "debug.sethook()"},
        {"removing files", "os.remove('x')"},
        {"renaming files", "os.rename('x', 'y')"},
    };
    for (const Case& c : refused) {
        result.reset();
        const std::string out = run(std::string("function run()\n  ") + c.body + "\nend\n");
        EXPECT_THAT(out, HasSubstr("nil value")) << c.name;
    }
    result.reset();
    EXPECT_EQ(run("function run()\n"
                  "  assert(string.format('%d', 3) == '3' and math.floor(2.5) == 2)\n"
                  "  assert(#table.pack(1, 2) == 2 and utf8.char(233) == '\\u{e9}')\n"
                  "  assert(tostring(pcall(error, 'x')) == 'false' and select('#', 1, 2) == 2)\n"
                  "  assert(os.getenv('HOME') ~= nil and os.clock() >= 0 and os.date('%Y') ~= nil)\n"
                  "end\n"),
              "ok");
}

TEST_F(LuaScriptTest, ARunawayLoopEndsWithAClearError) {
    script->set_limits(0.2, LuaScript::MEMORY_CAP);
    EXPECT_THAT(run("function run()\n  next_frame()\n  while true do end\nend\n"),
                HasSubstr("ran for more than 0.2 s without waiting"));
}

TEST_F(LuaScriptTest, ARunawayTopLevelFailsToLoad) {
    script->set_limits(0.2, LuaScript::MEMORY_CAP);
    const std::string out = run("while true do end\n");
    EXPECT_THAT(out, HasSubstr("load: "));
    EXPECT_THAT(out, HasSubstr("ran for more than 0.2 s without waiting"));
}

TEST_F(LuaScriptTest, MemoryPastTheCapEndsTheScript) {
    struct Case {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"a growing table", "local t = {}\n  for i = 1, 1e9 do t[i] = i end"},
        {"one huge text", "local s = string.rep('x', 1 << 30)"},
        {"texts joined", "local s = 'x'\n  while true do s = s .. s end"},
    };
    for (const Case& c : cases) {
        result.reset();
        script->set_limits(LuaScript::SECONDS_WITHOUT_WAITING, 8u << 20);
        EXPECT_EQ(run(std::string("function run()\n  ") + c.body + "\nend\n"), "used more than 8 MB of memory") << c.name;
    }
}

// A script that catches the error of a spent limit still ends: neither pcall nor xpcall keeps
// a runaway loop or a growing text going.
TEST_F(LuaScriptTest, CatchingTheErrorOfASpentLimitDoesNotKeepTheScriptGoing) {
    struct Case {
        const char* name;
        double seconds;
        std::size_t memory;
        const char* body;
        const char* says;
    };
    const Case cases[] = {
        {"a loop in pcall", 0.2, LuaScript::MEMORY_CAP,
         "while true do pcall(function() while true do end end) end", "ran for more than 0.2 s without waiting"},
        {"a loop in xpcall", 0.2, LuaScript::MEMORY_CAP,
         "while true do xpcall(function() while true do end end, function(e) return e end) end",
         "ran for more than 0.2 s without waiting"},
        {"nested pcalls", 0.2, LuaScript::MEMORY_CAP,
         "while true do pcall(pcall, function() while true do end end) end", "ran for more than 0.2 s without waiting"},
        {"a growing text in pcall", LuaScript::SECONDS_WITHOUT_WAITING, 8u << 20,
         "while true do pcall(function() local s = 'x' while true do s = s .. s end end) end",
         "used more than 8 MB of memory"},
    };
    for (const Case& c : cases) {
        result.reset();
        script->set_limits(c.seconds, c.memory);
        EXPECT_THAT(run(std::string("function run()\n  next_frame()\n  ") + c.body + "\nend\n"), HasSubstr(c.says))
            << c.name;
    }
}

// Lua runs finalizers with hooks off, so a __gc that loops would hang the game with no error.
TEST_F(LuaScriptTest, AMetatableWithAFinalizerIsRefused) {
    script->set_limits(0.2, LuaScript::MEMORY_CAP);
    const char* refused[] = {
        "setmetatable({}, {__gc = function() while true do end end})\n  collectgarbage()",
        "setmetatable({}, {__gc = false})",  // a finalizer set into it later would still run
    };
    for (const char* body : refused) {
        result.reset();
        EXPECT_THAT(run(std::string("function run()\n  ") + body + "\nend\n"),
                    HasSubstr("setmetatable: a metatable with __gc is refused"))
            << body;
    }
    result.reset();
    EXPECT_EQ(run("function run()\n"
                  "  local mt = {}\n"
                  "  local t = setmetatable({}, mt)\n"
                  "  mt.__gc = function() while true do end end  -- too late: t is not finalized\n"
                  "  t = nil\n"
                  "  collectgarbage()\n"
                  "  local v = setmetatable({}, {__index = function(_, k) return k .. '!' end})\n"
                  "  assert(v.hi == 'hi!')\n"
                  "  local locked = setmetatable({}, {__metatable = 'locked'})\n"
                  "  assert(not pcall(setmetatable, locked, {}))\n"
                  "end\n"),
              "ok");
}

// Lua text that makes a table nested `depth` deep around the number 1.
std::string nested_table(int depth) {
    return "(function() local t = 1 for i = 1, " + std::to_string(depth) + " do t = {t} end return t end)()";
}

TEST_F(LuaScriptTest, TablesFromTheScriptAreCheckedForDepth) {
    std::vector<Record> taken;
    script->expose("take", [&](Call& c) { taken.push_back(c.record(1)); });
    ::testing::internal::CaptureStdout();
    const std::string out = run("function run()\n  take(" + nested_table(20) + ")\n  take(" + nested_table(MAX_TABLE_DEPTH) +
                                ")\n  take(" + nested_table(MAX_TABLE_DEPTH + 1) + ")\n  take(" + nested_table(5000) + ")\nend\n");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ok");
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].dump(), std::string(20, '[') + "1" + std::string(20, ']'));
    EXPECT_TRUE(taken[1].is_array());
    EXPECT_TRUE(taken[2].is_discarded());
    EXPECT_TRUE(taken[3].is_discarded());
    EXPECT_THAT(log, HasSubstr("refused a table nested deeper than 32 levels"));
}

TEST_F(LuaScriptTest, RecordsHandedToTheScriptAreCheckedForDepth) {
    auto nested = [](int depth) {
        Record r = "bottom";
        for (int i = 0; i < depth; ++i) r = Record{{"in", r}};
        return r;
    };
    script->expose("give", [&](Call& c) { c.ret(nested(static_cast<int>(c.num(1)))); });
    ::testing::internal::CaptureStdout();
    const std::string out = run(
        "local function depth(t)\n  local n = 0\n  while type(t) == 'table' do n = n + 1; t = t['in'] end\n  return n, t\nend\n"
        "function run()\n"
        "  local n, bottom = depth(give(50))\n  assert(n == 50 and bottom == 'bottom', 'fifty levels: ' .. n)\n"
        "  n, bottom = depth(give(" + std::to_string(MAX_RECORD_DEPTH + 30) + "))\n"
        "  assert(n == " + std::to_string(MAX_RECORD_DEPTH) + " and bottom == nil, 'cut at the cap: ' .. n)\n"
        "end\n");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ok");
    EXPECT_THAT(log, HasSubstr("left out the parts of a record nested deeper than 64 levels"));
}

TEST_F(LuaScriptTest, TextFromTheScriptIsValidUtf8) {
    Record taken;
    script->expose("take", [&](Call& c) { taken = c.record(1); });
    EXPECT_EQ(run("function run()\n  take({['k\\xff'] = 'a\\xed\\xa0\\x80\\0b'})\nend\n"), "ok");
    EXPECT_EQ(taken, Record::parse("{\"k\\ufffd\": \"a\\ufffd\\ufffd\\ufffd\\u0000b\"}"));
}

}  // namespace
}  // namespace zd::script

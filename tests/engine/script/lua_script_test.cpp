/*
 * Runs small Lua programs through a LuaScript and compares how they end with an expected text. The
 * fixture writes the source to a file, loads it, starts it and steps a headless tree until the
 * finished signal stores an outcome, so load errors, run errors and success come back as one
 * string. Limits set on the script and functions exposed to it stay in force for later runs in the
 * same test, so they are set up before run(). The stored outcome also stays, and a test that runs
 * several scripts resets it between them.
 */
#include "engine/script/lua_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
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
        // The handler is what ends the loop in run(): `result` stays empty until the script
        // finishes, then holds "ok" or the error text.
        script->finished.connect(script, [this](bool ok, const std::string& err) { result = ok ? "ok" : err; });
        script->expose("next_frame", [this](Call& c) {
            // The target is worked out at the call and captured by value, because the predicate is
            // tested after this callback has returned. Called at frame 7, it waits for frame 8, so
            // the script gives up control for at least one step.
            const auto target = tree.frame_count() + 1;
            c.wait_until([this, target] { return tree.frame_count() >= target; });
        });
    }
    // The outcome: "ok", the error of the run, or "load: " and the error of loading.
    std::string run(const std::string& source) {
        const std::string path = dir.file("case.lua");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before load() reads it. Opening it also truncates the file, so the source of an
        // earlier run is gone.
        std::ofstream(path) << source;
        std::string error;
        // A failed load returns here without starting the script and leaves `result` untouched.
        // The prefix lets a test tell an error of loading from an error of running.
        if (!script->load(path, error)) return "load: " + error;
        script->start();
        // An outcome left from an earlier run would end this loop before its first step and be
        // returned as if it were new, hence the result.reset() in tests that call run() more than
        // once.
        for (int i = 0; i < 100 && !result; ++i) tree.step();
        // No test expects this text, so a script still suspended after 100 steps fails its test
        // instead of blocking it.
        return result.value_or("still running");
    }

    // Members are destroyed in reverse order, so the tree goes before the directory that holds the
    // script's file. `script` is a plain pointer to a node added under the tree's root, and the
    // fixture does not delete it.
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
        // The body sits inside run(), so its names are looked up when the script runs, not while
        // it loads. Lua puts the chunk name and line before the message, which is why a part of
        // the text is compared.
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

// The script waits once before it loops, so the limit has to hold in a resumed script too, not
// just in its first stretch.
TEST_F(LuaScriptTest, ARunawayLoopEndsWithAClearError) {
    script->set_limits(0.2, LuaScript::MEMORY_CAP);
    EXPECT_THAT(run("function run()\n  next_frame()\n  while true do end\nend\n"),
                HasSubstr("ran for more than 0.2 s without waiting"));
}

// Top-level code runs inside load(), before start(), so the time limit must already cover loading.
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
    // The cases reach the cap in different ways: many growing reallocations, a single request for
    // 1 GiB, and doubling, where the text alone is 2^23 = 8388608 bytes after 23 joins, the whole
    // cap.
    const Case cases[] = {
        {"a growing table", "local t = {}\n  for i = 1, 1e9 do t[i] = i end"},
        {"one huge text", "local s = string.rep('x', 1 << 30)"},
        {"texts joined", "local s = 'x'\n  while true do s = s .. s end"},
    };
    for (const Case& c : cases) {
        result.reset();
        script->set_limits(LuaScript::SECONDS_WITHOUT_WAITING, 8u << 20);
        // The whole text is compared, so this error carries no script position in front, unlike
        // ordinary Lua errors.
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
    // In each case an outer loop starts the work again as soon as the error is caught. Raising the
    // error once is not enough: the loop never waits, so tree.step() would not return. With nested
    // pcalls the inner one turns the error into plain return values and the outer one sees a
    // success. In the memory case `s` becomes garbage after each catch, so memory in use can drop
    // below the cap again, and the run must end all the same.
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
    // Lua marks an object for finalization when setmetatable finds a __gc field that is not nil,
    // whatever its value. That is why false is refused as well as a function.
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
    // A __gc added after setmetatable does not mark the object, so collectgarbage() returns
    // without running the loop. The rest checks that the replaced setmetatable still honours
    // __index and the __metatable lock.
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

// Pattern searches run in C, out of the instruction count's reach: one whose backtracking
// would not end in good time is refused before it starts.
TEST_F(LuaScriptTest, APatternSearchThatWouldNotEndInTimeIsRefused) {
    struct Case {
        const char* name;
        const char* body;
        const char* says;
    };
    // A short pattern can cost a lot: on 20000 x's, 'x*y' runs to the end from each start and
    // backs off again, about 20000 * 20001 / 2 = 200 million steps. '%b()' on 30000 open brackets
    // also scans to the end from each start. Two refusals do not depend on that estimate: more
    // than 8 repetitions, where `?` counts too even on a text of one character, and a text of
    // 1048577 bytes, one past 1 MiB.
    const Case cases[] = {
        {"backtracking find", "local s = ('x'):rep(2000)\n  s:find(('.-'):rep(5) .. 'y')", "string.find: refused a pattern whose search"},
        {"a long text for match", "local s = ('x'):rep(20000)\n  s:match('x*y')", "string.match: refused a pattern whose search"},
        {"gmatch", "for _ in ('x'):rep(20000):gmatch('x*y') do end", "string.gmatch: refused a pattern whose search"},
        {"gsub", "string.gsub(('x'):rep(20000), 'x-y', '')", "string.gsub: refused a pattern whose search"},
        {"a balance on every start", "('('):rep(30000):find('%b()')", "string.find: refused a pattern whose search"},
        {"a repeated capture", "(('a'):rep(3000) .. 'b'):find('(a*)%1%1c')", "string.find: refused a pattern whose search"},
        {"too many repetitions", "('x'):rep(2000):find(('.-'):rep(30) .. 'y')", "refused a pattern with more than 8 repetitions"},
        {"nine optional items", "('a'):match(('a?'):rep(9))", "refused a pattern with more than 8 repetitions"},
        {"a text over 1 MiB", "('x'):rep((1 << 20) + 1):match('y')", "refused a pattern search in a text longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        result.reset();
        EXPECT_THAT(run(std::string("function run()\n  ") + c.body + "\nend\n"), HasSubstr(c.says)) << c.name;
    }
}

// Each search stays under the step bound, but thousands of them between two checks of the
// instruction count would run for minutes: every search checks the time first.
TEST_F(LuaScriptTest, ManyCostlySearchesInARowStillStopAtTheTimeLimit) {
    script->set_limits(0.2, LuaScript::MEMORY_CAP);
    const auto began = std::chrono::steady_clock::now();
    // One search here costs about 1500 * 1501 / 2, or 1.1 million steps, few enough to be allowed.
    EXPECT_THAT(run("function run()\n  local s = ('x'):rep(1500)\n  while true do s:find('x*y') end\nend\n"),
                HasSubstr("ran for more than 0.2 s without waiting"));
    // The message names the limit, not the time really spent, so the elapsed time is measured as
    // well. Three seconds is fifteen times the limit.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 3.0);
}

// The checks on patterns must not change results for normal use. The gsub text has 800000 bytes,
// under the 1 MiB bound, and shrinks to 3 * 200000. The text of 2^21 x's is over that bound, yet
// both finds on it are allowed: one is plain, the other has no magic characters, so neither can
// backtrack.
TEST_F(LuaScriptTest, OrdinaryPatternSearchesWorkAsInLua) {
    // Positions count from 1, so 'y' follows 2^21 x's at 2^21 + 1. An empty pattern matches 'abc'
    // at 4 places, before each letter and at the end. The last three checks expect Lua's own error
    // texts; 33 captures is one more than Lua allows.
    EXPECT_EQ(run("function run()\n"
                  "  local k, v = ('key = some value'):match('^(%w+)%s*=%s*(.-)$')\n"
                  "  assert(k == 'key' and v == 'some value', 'key/value')\n"
                  "  local joined, n = ('ab  '):rep(200000):gsub('%s+', '_')\n"
                  "  assert(n == 200000 and #joined == 600000, 'gsub over a long text: ' .. n)\n"
                  "  local big = ('x'):rep(1 << 21) .. 'y.'\n"
                  "  assert(big:find('y.', 1, true) == (1 << 21) + 1, 'plain find')\n"
                  "  assert(big:find('xy') == (1 << 21), 'a find with no magic characters')\n"
                  "  local words = {}\n"
                  "  for w in ('one two  three'):gmatch('%a+') do words[#words + 1] = w end\n"
                  "  assert(#words == 3 and words[3] == 'three', 'gmatch')\n"
                  "  assert(('f(a(b)c)d'):match('%b()') == '(a(b)c)', 'balance')\n"
                  "  assert(('THE (quick) fox'):find('%f[%a]%a+', 5) == 6, 'frontier')\n"
                  "  assert(('hello hello'):match('(%w+) %1') == 'hello', 'back reference')\n"
                  "  local a, b = ('abc'):match('()b()')\n"
                  "  assert(a == 2 and b == 3, 'position captures')\n"
                  "  assert(('aXbX'):find('%u', -1) == 4 and ('abc'):match('.', 10) == nil, 'start positions')\n"
                  "  local r, m = ('aaa'):gsub('a', {a = 'b'}, 2)\n"
                  "  assert(r == 'bba' and m == 2, 'gsub with a table and a limit')\n"
                  "  assert(('x=1, y=2'):gsub('(%w+)=(%w+)', '%2=%1') == '1=x, 2=y', 'gsub captures')\n"
                  "  assert(select(2, ('abc'):gsub('', '-')) == 4, 'empty matches')\n"
                  "  assert(('^a'):gmatch('^a')() == '^a', 'gmatch reads ^ as a character')\n"
                  "  local ok, err = pcall(string.find, 'x', '%')\n"
                  "  assert(not ok and err:find('malformed pattern', 1, true), err)\n"
                  "  ok, err = pcall(string.gsub, 'x', 'x', true)\n"
                  "  assert(not ok and err:find('bad argument #3', 1, true), err)\n"
                  "  ok, err = pcall(string.match, ('x'):rep(33), ('(x)'):rep(33))\n"
                  "  assert(not ok and err:find('too many captures', 1, true), err)\n"
                  "end\n"),
              "ok");
}

// Lua text that makes a table nested `depth` deep around the number 1.
std::string nested_table(int depth) {
    // The nesting is built by a loop at run time because Lua's parser limits how deep a literal
    // may nest, far below 5000. Depth 2 gives {{1}}.
    return "(function() local t = 1 for i = 1, " + std::to_string(depth) + " do t = {t} end return t end)()";
}

// A table at the cap of 32 is taken and one level more is refused as a whole: the host gets a
// discarded record while the script carries on and ends "ok". Depth 5000 shows that the check
// copes with nesting far past the cap.
TEST_F(LuaScriptTest, TablesFromTheScriptAreCheckedForDepth) {
    std::vector<Record> taken;
    script->expose("take", [&](Call& c) { taken.push_back(c.record(1)); });
    ::testing::internal::CaptureStdout();
    const std::string out = run("function run()\n  take(" + nested_table(20) + ")\n  take(" + nested_table(MAX_TABLE_DEPTH) +
                                ")\n  take(" + nested_table(MAX_TABLE_DEPTH + 1) + ")\n  take(" + nested_table(5000) + ")\nend\n");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ok");
    // The size is asserted because the lines below index into `taken`.
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].dump(), std::string(20, '[') + "1" + std::string(20, ']'));
    EXPECT_TRUE(taken[1].is_array());
    EXPECT_TRUE(taken[2].is_discarded());
    EXPECT_TRUE(taken[3].is_discarded());
    EXPECT_THAT(log, HasSubstr("refused a table nested deeper than 32 levels"));
}

// In this direction a record that is too deep is cut, not refused. With 64 + 30 = 94 levels the
// script counts 64 tables, and the last has no 'in' field, so `bottom` is nil. The helper writes
// t['in'] because `in` is a reserved word in Lua.
TEST_F(LuaScriptTest, RecordsHandedToTheScriptAreCheckedForDepth) {
    auto nested = [](int depth) {
        Record r = "bottom";
        // Each pass wraps the record once more: depth 2 gives {"in": {"in": "bottom"}}.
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

// Keys are repaired as well as values. The bytes ED A0 80 would encode a surrogate, which UTF-8
// forbids, and each of the three is replaced by its own U+FFFD. The zero byte is valid and stays,
// so the text is not cut there.
TEST_F(LuaScriptTest, TextFromTheScriptIsValidUtf8) {
    Record taken;
    script->expose("take", [&](Call& c) { taken = c.record(1); });
    EXPECT_EQ(run("function run()\n  take({['k\\xff'] = 'a\\xed\\xa0\\x80\\0b'})\nend\n"), "ok");
    EXPECT_EQ(taken, Record::parse("{\"k\\ufffd\": \"a\\ufffd\\ufffd\\ufffd\\u0000b\"}"));
}

}  // namespace
}  // namespace zd::script

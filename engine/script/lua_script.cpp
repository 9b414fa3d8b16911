/*
 * Runs a script's run() function as a coroutine, under limits on memory and on time between waits.
 * load() executes the file's top level, start() begins the coroutine, and process() resumes it
 * once the condition left by a waiting host function holds, until end() emits the result. Host
 * functions are reached through dispatch(). The limits work together: allocate() notes a refused
 * allocation, count_hook() turns it or a timeout into a Lua error, and failure() words it.
 */
#include "engine/script/lua_script.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/script/pattern_budget.h"

namespace zd::script {
namespace {

constexpr int SLOTS_PER_LEVEL = 4;       // what one level of a table conversion pushes, with room
constexpr int INSTRUCTIONS_PER_CHECK = 10000;

// Text from a script is repaired at this edge, so nothing it hands over is broken UTF-8.
std::string text_at(lua_State* L, int idx) {
    // Callers make sure the value is a string first: lua_tolstring would convert a number in place
    // and give null for other types.
    std::size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return utf8_repair(std::string_view(s, len));
}

// Pushes one value; false when a part was left out (too deep, or no room on the stack).
bool push_record(lua_State* L, const Record& r, int depth = 1) {
    // Only tables reserve stack room; a plain value uses what the table around it reserved. On
    // refusal a nil is still pushed, so the caller finds exactly one value.
    if ((r.is_array() || r.is_object()) && (depth > MAX_RECORD_DEPTH || !lua_checkstack(L, SLOTS_PER_LEVEL))) {
        lua_pushnil(L);
        return false;
    }
    bool whole = true;
    if (r.is_boolean()) {
        lua_pushboolean(L, r.get<bool>());
    } else if (r.is_number_unsigned()) {
        // Tested before the signed case, whose check accepts unsigned values too. Past
        // LUA_MAXINTEGER the number becomes a float, as a cast would wrap it negative.
        const auto u = r.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(LUA_MAXINTEGER)) lua_pushinteger(L, static_cast<lua_Integer>(u));
        else lua_pushnumber(L, static_cast<double>(u));
    } else if (r.is_number_integer()) {
        lua_pushinteger(L, r.get<lua_Integer>());
    } else if (r.is_number()) {
        lua_pushnumber(L, r.get<double>());
    } else if (r.is_string()) {
        const auto& s = r.get_ref<const std::string&>();
        lua_pushlstring(L, s.data(), s.size());
    } else if (r.is_array()) {
        lua_createtable(L, static_cast<int>(r.size()), 0);
        lua_Integer i = 1;
        for (const auto& v : r) {
            // The call stands left of && so that it runs even after an earlier part failed.
            // Swapped, it would be skipped, and lua_rawseti would take the table itself for the
            // value.
            whole = push_record(L, v, depth + 1) && whole;
            lua_rawseti(L, -2, i++);
        }
    } else if (r.is_object()) {
        lua_createtable(L, 0, static_cast<int>(r.size()));
        for (auto it = r.begin(); it != r.end(); ++it) {
            lua_pushlstring(L, it.key().data(), it.key().size());
            whole = push_record(L, it.value(), depth + 1) && whole;
            lua_rawset(L, -3);
        }
    } else {
        // A null becomes nil, so inside a table its entry is simply absent.
        lua_pushnil(L);
    }
    return whole;
}

// The value as a record; `too_deep` is set when a table nests past MAX_TABLE_DEPTH (or the
// stack has no room for it).
Record to_record(lua_State* L, int idx, bool& too_deep, int depth = 1) {
    // Made absolute because the pushes below would shift a relative index.
    idx = lua_absindex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN: return static_cast<bool>(lua_toboolean(L, idx));
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return static_cast<std::int64_t>(lua_tointeger(L, idx));
            return lua_tonumber(L, idx);
        case LUA_TSTRING: return text_at(L, idx);
        case LUA_TTABLE: {
            if (depth > MAX_TABLE_DEPTH || !lua_checkstack(L, SLOTS_PER_LEVEL)) {
                too_deep = true;
                return nullptr;
            }
            const lua_Unsigned n = lua_rawlen(L, idx);
            // A table with a sequence part becomes an array and its other keys are dropped: {10,
            // 20, x = 1} gives [10, 20]. An empty table becomes an object.
            if (n > 0) {
                Record arr = Record::array();
                for (lua_Unsigned i = 1; i <= n && !too_deep; ++i) {
                    lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
                    arr.push_back(to_record(L, -1, too_deep, depth + 1));
                    lua_pop(L, 1);
                }
                return arr;
            }
            Record obj = Record::object();
            lua_pushnil(L);
            while (!too_deep && lua_next(L, idx) != 0) {
                // Other keys are skipped, so {[5] = 1}, whose length is 0, gives an empty object.
                // The type test also keeps text_at from turning a number key into a string during
                // the walk, which would confuse lua_next.
                if (lua_type(L, -2) == LUA_TSTRING) obj[text_at(L, -2)] = to_record(L, -1, too_deep, depth + 1);
                lua_pop(L, 1);
            }
            if (too_deep) lua_pop(L, 2);  // the key and value the walk stopped on
            return obj;
        }
        default: return nullptr;
    }
}

// Lua's reading of a start position: 1-based, negative from the end, clamped to 1.
std::size_t start_offset(lua_Integer pos, std::size_t len) {
    // With a length of 5, position 2 gives offset 1, -2 gives 3 and -9 gives 0. A position past
    // the end is not clamped; the caller deals with it.
    if (pos > 0) return static_cast<std::size_t>(pos) - 1;
    if (pos == 0 || pos < -static_cast<lua_Integer>(len)) return 0;
    return len - static_cast<std::size_t>(-pos);
}

// The values index PATTERN_NAMES and travel as a closure's upvalue, so both lists must keep the
// same order.
enum PatternFunction : int { FIND, MATCH, GMATCH, GSUB };
const char* const PATTERN_NAMES[] = {"find", "match", "gmatch", "gsub"};

int panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    logf("Automation script: unprotected error: {}", msg ? msg : "?");
    return 0;  // Lua aborts the program
}

}  // namespace

int Call::argc() const { return lua_gettop(L_); }
bool Call::is_number(int i) const { return lua_type(L_, i) == LUA_TNUMBER; }
// Accepts numeric strings, unlike is_number(): "12" gives 12 here. Infinity and NaN give the
// default.
double Call::num(int i, double def) const {
    if (!lua_isnumber(L_, i)) return def;
    const double d = lua_tonumber(L_, i);
    return std::isfinite(d) ? d : def;
}
std::string Call::str(int i, const std::string& def) const {
    return lua_type(L_, i) == LUA_TSTRING ? text_at(L_, i) : def;
}
bool Call::boolean(int i, bool def) const {
    return lua_isboolean(L_, i) ? lua_toboolean(L_, i) != 0 : def;
}
// A missing argument gives a null record and a refused one a discarded record, so the host
// function can tell them apart.
Record Call::record(int i) const {
    if (i > argc()) return Record();
    bool too_deep = false;
    Record r = to_record(L_, i, too_deep);
    if (!too_deep) return r;
    logf("Automation script: refused a table nested deeper than {} levels.", MAX_TABLE_DEPTH);
    return Record(Record::value_t::discarded);
}
void Call::ret(double v) { lua_pushnumber(L_, v); ++results_; }
void Call::ret(const std::string& v) { lua_pushlstring(L_, v.data(), v.size()); ++results_; }
void Call::ret(bool v) { lua_pushboolean(L_, v); ++results_; }
void Call::ret(const Record& v) {
    // One value is pushed even when parts are left out, so the count rises either way.
    if (!push_record(L_, v))
        logf("Automation script: left out the parts of a record nested deeper than {} levels.", MAX_RECORD_DEPTH);
    ++results_;
}
void Call::ret_nil() { lua_pushnil(L_); ++results_; }

LuaScript::LuaScript() : Node("AutomationScript") {
    set_physics_process(false);
    set_process_mode(ProcessMode::Always);
    // The user data given here is how the hook finds its way back to this object. lua_newstate
    // already allocates through it, so the counters are in use from this call on.
    L_ = lua_newstate(&LuaScript::allocate, this);
    lua_atpanic(L_, panic);
    // Only these libraries are opened. Without the coroutine library a script cannot make threads
    // of its own, so its code runs on the main state or on the coroutine from start().
    const luaL_Reg libs[] = {{LUA_GNAME, luaopen_base},
                             {LUA_STRLIBNAME, luaopen_string},
                             {LUA_TABLIBNAME, luaopen_table},
                             {LUA_MATHLIBNAME, luaopen_math},
                             {LUA_UTF8LIBNAME, luaopen_utf8},
                             {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& lib : libs) {
        luaL_requiref(L_, lib.name, lib.func, 1);
        lua_pop(L_, 1);
    }
    // Of os, the clock, the date and the environment stay.
    lua_getglobal(L_, LUA_OSLIBNAME);
    for (const char* name : {"execute", "exit", "remove", "rename", "tmpname", "setlocale"}) {
        lua_pushnil(L_);
        lua_setfield(L_, -2, name);
    }
    lua_pop(L_, 1);
    for (const char* loader : {"dofile", "loadfile", "load"}) {
        lua_pushnil(L_);
        lua_setglobal(L_, loader);
    }
    lua_getglobal(L_, "setmetatable");
    lua_pushcclosure(L_, &LuaScript::checked_setmetatable, 1);
    lua_setglobal(L_, "setmetatable");
    lua_getglobal(L_, LUA_STRLIBNAME);
    // Upvalue 1 is the original function and upvalue 2 says which one it is, as bounded_pattern()
    // expects. Method calls such as s:find() are covered too, since strings look their methods up
    // in this table.
    for (int fn : {FIND, MATCH, GMATCH, GSUB}) {
        lua_getfield(L_, -1, PATTERN_NAMES[fn]);
        lua_pushinteger(L_, fn);
        lua_pushcclosure(L_, &LuaScript::bounded_pattern, 2);
        lua_setfield(L_, -2, PATTERN_NAMES[fn]);
    }
    lua_pop(L_, 1);
    // A coroutine inherits the hook when it is created, so start() need not set it again.
    lua_sethook(L_, &LuaScript::count_hook, LUA_MASKCOUNT, INSTRUCTIONS_PER_CHECK);
}

LuaScript::~LuaScript() {
    // Closing frees every block through allocate(), which still needs this object's counters.
    if (L_) lua_close(L_);
}

void LuaScript::set_limits(double seconds_without_waiting, std::size_t memory_cap) {
    seconds_without_waiting_ = seconds_without_waiting;
    memory_cap_ = memory_cap;
}

// Lua's single entry for allocating, resizing and freeing. Only growth can be refused: with a cap
// of 100 and 90 in use, growing a block from 20 to 40 would make 110 and fails. Growth inside a
// host function is let through. Lua may collect garbage and retry after a refusal, but
// over_memory_ stays set, so the next check ends the script anyway.
void* LuaScript::allocate(void* ud, void* block, std::size_t old_size, std::size_t new_size) {
    auto* self = static_cast<LuaScript*>(ud);
    const std::size_t old = block ? old_size : 0;  // without a block, old_size names a type
    if (new_size == 0) {
        std::free(block);
        self->memory_used_ -= old;
        return nullptr;
    }
    if (new_size > old && !self->in_host_ && self->memory_used_ - old + new_size > self->memory_cap_) {
        self->over_memory_ = true;
        return nullptr;
    }
    void* grown = std::realloc(block, new_size);
    // A failed realloc leaves the old block alive, so the count must not change then.
    if (grown) self->memory_used_ = self->memory_used_ - old + new_size;
    return grown;
}

void LuaScript::count_hook(lua_State* L, lua_Debug*) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto* self = static_cast<LuaScript*>(ud);
    // Measured from the last resume, so time spent waiting does not count.
    const std::chrono::duration<double> ran = std::chrono::steady_clock::now() - self->running_since_;
    if (!self->over_memory_ && ran.count() <= self->seconds_without_waiting_) return;
    // From here on every instruction fails: a pcall that catches the error returns into code
    // that fails at once, so the error reaches the top however the script wraps its loop.
    lua_sethook(L, &LuaScript::count_hook, LUA_MASKCOUNT, 1);
    if (self->over_memory_) luaL_error(L, "out of memory");
    // luaL_error has no %g of its own and leaves by a long jump, which would skip the destructor
    // of a std::string; hence a plain buffer.
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", self->seconds_without_waiting_);
    luaL_error(L, "ran for more than %s s without waiting", limit);
}

// Calls the function in upvalue 1 with this call's arguments and gives back what it returns.
static int call_original(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int LuaScript::checked_setmetatable(lua_State* L) {
    // Only a __gc present now makes Lua finalize the table, so one added later never runs.
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL)
            return luaL_error(L, "setmetatable: a metatable with __gc is refused (a finalizer runs without the time limit)");
        lua_pop(L, 1);
    }
    return call_original(L);
}

// Rehearses a search under a step budget before letting the original function do it, because one
// call into the pattern matcher runs as a single instruction and the count hook cannot interrupt
// it.
int LuaScript::bounded_pattern(lua_State* L) {
    // Many calls in a row would otherwise stay between two checks of the instruction count.
    count_hook(L, nullptr);
    const auto fn = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    const char* name = PATTERN_NAMES[fn];
    std::size_t subject_len = 0, pattern_len = 0;
    const char* subject = luaL_checklstring(L, 1, &subject_len);
    const char* pattern = luaL_checklstring(L, 2, &pattern_len);
    lua_Integer init = 1;
    // A pattern can match once before each byte and once at the end: "abc" allows 4.
    long long max_subs = static_cast<long long>(subject_len) + 1;
    if (fn == GSUB) {
        const int tr = lua_type(L, 3);
        luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                         "string/function/table");
        max_subs = luaL_optinteger(L, 4, max_subs);
    } else {
        init = luaL_optinteger(L, 3, 1);
    }
    // A plain search does no pattern matching, so none of the limits below apply to it.
    if (fn == FIND && (lua_toboolean(L, 4) || no_specials(pattern, pattern_len))) return call_original(L);
    if (subject_len > MAX_PATTERN_TEXT)
        return luaL_error(L, "string.%s: refused a pattern search in a text longer than %d bytes", name,
                          static_cast<int>(MAX_PATTERN_TEXT));
    const std::string_view pat(pattern, pattern_len);
    if (pattern_repeats(pat, fn != GMATCH) > MAX_PATTERN_REPEATS)
        return luaL_error(L, "string.%s: refused a pattern with more than %d repetitions", name, MAX_PATTERN_REPEATS);
    std::size_t start = start_offset(init, subject_len);
    // For a text of 3 bytes, position 4 gives offset 3, where an empty match is still possible;
    // position 5 gives 4, which is past the end.
    if (start > subject_len) {
        if (fn != GMATCH) return call_original(L);  // it finds nothing at once
        start = subject_len + 1;  // gmatch then walks nothing
    }
    const std::string_view text(subject, subject_len);
    const DryRun outcome = fn == FIND || fn == MATCH ? dry_run_find(text, pat, start, PATTERN_STEPS)
                                                     : dry_run_all(text, pat, start, fn == GSUB, max_subs, PATTERN_STEPS);
    if (outcome == DryRun::too_long)
        return luaL_error(L, "string.%s: refused a pattern whose search in this text would take too long", name);
    return call_original(L);
}

void LuaScript::expose(const std::string& name, Function fn) {
    // Lua keeps the bare address of the function, so each one is allocated separately and stays
    // put when the vector grows.
    functions_.push_back(std::make_unique<Function>(std::move(fn)));
    lua_pushlightuserdata(L_, this);
    lua_pushlightuserdata(L_, functions_.back().get());
    lua_pushcclosure(L_, &LuaScript::dispatch, 2);
    lua_setglobal(L_, name.c_str());
}

// Lua leaves a C function by a long jump on an error or a yield, so every C++ object of the
// call is gone before either.
int LuaScript::dispatch(lua_State* L) {
    auto* self = static_cast<LuaScript*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* fn = static_cast<Function*>(lua_touserdata(L, lua_upvalueindex(2)));
    const int base = lua_gettop(L);
    bool failed = false;
    int results = 0;
    {
        Call call(L, [self](std::function<bool()> ready) {
            self->wait_ = std::move(ready);
            self->pending_wait_ = true;
        });
        // While this is set allocate() does not enforce the cap: a refusal would raise a Lua error
        // and jump past the C++ objects of the call.
        self->in_host_ = true;
        (*fn)(call);
        // The message is copied into Lua while the call object still exists, after any results
        // already pushed are dropped.
        if (!call.error().empty()) {
            lua_settop(L, base);
            lua_pushlstring(L, call.error().data(), call.error().size());
            failed = true;
        }
        self->in_host_ = false;
        results = call.results();
    }
    if (failed) return lua_error(L);
    // A yield is impossible while load() runs the top level, or inside a callback that string.gsub
    // calls. The wait is then dropped and the function returns at once.
    if (self->pending_wait_ && lua_isyieldable(L)) {
        self->pending_wait_ = false;
        return lua_yield(L, results);
    }
    self->pending_wait_ = false;
    self->wait_ = nullptr;
    return results;
}

std::string LuaScript::failure(lua_State* L) {
    // Checked first, since the error on the stack may be worded differently. The shift turns bytes
    // into units of 1048576: 67108864 gives 64.
    if (over_memory_) return fmt::format("used more than {} MB of memory", memory_cap_ >> 20);
    const char* msg = lua_tostring(L, -1);
    return msg ? msg : "error";
}

bool LuaScript::load(const std::string& path, std::string& error) {
    path_ = path;
    // Mode "t" accepts source text only and refuses precompiled chunks.
    if (luaL_loadfilex(L_, path.c_str(), "t") != LUA_OK) {
        error = failure(L_);
        lua_pop(L_, 1);
        return false;
    }
    // The hook measures from this moment, so it has to be set before any script code runs.
    running_since_ = std::chrono::steady_clock::now();
    if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
        error = failure(L_);
        lua_pop(L_, 1);
        return false;
    }
    lua_getglobal(L_, "run");
    const bool has_run = lua_isfunction(L_, -1);
    lua_pop(L_, 1);
    if (!has_run) {
        error = "the script defines no function run()";
        return false;
    }
    return true;
}

void LuaScript::start() {
    co_ = lua_newthread(L_);
    luaL_ref(L_, LUA_REGISTRYINDEX);  // keep the coroutine alive
    lua_getglobal(co_, "run");
    // Set before resuming, because run() may finish at once and end() then clears it.
    running_ = true;
    resume(0);
}

void LuaScript::resume(int nargs) {
    // Cleared before the script continues, as a host function may set a new condition during the
    // resume.
    wait_ = nullptr;
    int nres = 0;
    running_since_ = std::chrono::steady_clock::now();
    const int status = lua_resume(co_, L_, nargs, &nres);
    if (status == LUA_YIELD) {
        // What a waiting host function pushed is dropped here, and the script is resumed without
        // arguments, so such a call returns nothing to it.
        lua_pop(co_, nres);
        return;
    }
    if (status == LUA_OK) {
        end(true, "");
        return;
    }
    end(false, failure(co_));
}

void LuaScript::end(bool ok, const std::string& error) {
    // The state is settled before the signal, so a listener already finds the script stopped.
    running_ = false;
    wait_ = nullptr;
    finished.emit(ok, error);
}

void LuaScript::process(double) {
    if (!running_) return;
    // Without a condition the script goes on at the next call.
    if (wait_ && !wait_()) return;
    resume(0);
}

}  // namespace zd::script

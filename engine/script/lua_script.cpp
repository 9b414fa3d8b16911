#include "engine/script/lua_script.h"

#include <lua.hpp>

#include <cmath>

#include "engine/core/utf8.h"

namespace zd::script {
namespace {

// Text from a script is repaired at this edge, so nothing it hands over is broken UTF-8.
std::string text_at(lua_State* L, int idx) {
    std::size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return utf8_repair(std::string_view(s, len));
}

void push_record(lua_State* L, const Record& r) {
    if (r.is_boolean()) {
        lua_pushboolean(L, r.get<bool>());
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
            push_record(L, v);
            lua_rawseti(L, -2, i++);
        }
    } else if (r.is_object()) {
        lua_createtable(L, 0, static_cast<int>(r.size()));
        for (auto it = r.begin(); it != r.end(); ++it) {
            push_record(L, it.value());
            lua_setfield(L, -2, it.key().c_str());
        }
    } else {
        lua_pushnil(L);
    }
}

Record to_record(lua_State* L, int idx, int depth = 0) {
    idx = lua_absindex(L, idx);
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN: return static_cast<bool>(lua_toboolean(L, idx));
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return static_cast<std::int64_t>(lua_tointeger(L, idx));
            return lua_tonumber(L, idx);
        case LUA_TSTRING: return text_at(L, idx);
        case LUA_TTABLE: {
            if (depth > 32) return nullptr;
            const lua_Unsigned n = lua_rawlen(L, idx);
            if (n > 0) {
                Record arr = Record::array();
                for (lua_Unsigned i = 1; i <= n; ++i) {
                    lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
                    arr.push_back(to_record(L, -1, depth + 1));
                    lua_pop(L, 1);
                }
                return arr;
            }
            Record obj = Record::object();
            lua_pushnil(L);
            while (lua_next(L, idx) != 0) {
                if (lua_type(L, -2) == LUA_TSTRING) obj[text_at(L, -2)] = to_record(L, -1, depth + 1);
                lua_pop(L, 1);
            }
            return obj;
        }
        default: return nullptr;
    }
}

}  // namespace

int Call::argc() const { return lua_gettop(L_); }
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
Record Call::record(int i) const { return i <= argc() ? to_record(L_, i) : Record(); }
void Call::ret(double v) { lua_pushnumber(L_, v); ++results_; }
void Call::ret(const std::string& v) { lua_pushlstring(L_, v.data(), v.size()); ++results_; }
void Call::ret(bool v) { lua_pushboolean(L_, v); ++results_; }
void Call::ret(const Record& v) { push_record(L_, v); ++results_; }
void Call::ret_nil() { lua_pushnil(L_); ++results_; }

LuaScript::LuaScript() : Node("AutomationScript") {
    set_physics_process(false);
    set_process_mode(ProcessMode::Always);
    L_ = luaL_newstate();
    luaL_openlibs(L_);
}

LuaScript::~LuaScript() {
    if (L_) lua_close(L_);
}

void LuaScript::expose(const std::string& name, Function fn) {
    functions_.push_back(std::make_unique<Function>(std::move(fn)));
    lua_pushlightuserdata(L_, this);
    lua_pushlightuserdata(L_, functions_.back().get());
    lua_pushcclosure(L_, &LuaScript::dispatch, 2);
    lua_setglobal(L_, name.c_str());
}

int LuaScript::dispatch(lua_State* L) {
    auto* self = static_cast<LuaScript*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* fn = static_cast<Function*>(lua_touserdata(L, lua_upvalueindex(2)));
    const int base = lua_gettop(L);
    Call call(L, [self](std::function<bool()> ready) {
        self->wait_ = std::move(ready);
        self->pending_wait_ = true;
    });
    (*fn)(call);
    if (!call.error().empty()) {
        lua_settop(L, base);
        return luaL_error(L, "%s", call.error().c_str());
    }
    if (self->pending_wait_ && lua_isyieldable(L)) {
        self->pending_wait_ = false;
        return lua_yield(L, call.results());
    }
    self->pending_wait_ = false;
    self->wait_ = nullptr;
    return call.results();
}

bool LuaScript::load(const std::string& path, std::string& error) {
    path_ = path;
    if (luaL_loadfile(L_, path.c_str()) != LUA_OK) {
        error = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "cannot load";
        lua_pop(L_, 1);
        return false;
    }
    if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
        error = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "error";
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
    running_ = true;
    resume(0);
}

void LuaScript::resume(int nargs) {
    wait_ = nullptr;
    int nres = 0;
    const int status = lua_resume(co_, L_, nargs, &nres);
    if (status == LUA_YIELD) {
        lua_pop(co_, nres);
        return;
    }
    if (status == LUA_OK) {
        end(true, "");
        return;
    }
    const char* msg = lua_tostring(co_, -1);
    end(false, msg ? msg : "error");
}

void LuaScript::end(bool ok, const std::string& error) {
    running_ = false;
    wait_ = nullptr;
    finished.emit(ok, error);
}

void LuaScript::process(double) {
    if (!running_) return;
    if (wait_ && !wait_()) return;
    resume(0);
}

}  // namespace zd::script

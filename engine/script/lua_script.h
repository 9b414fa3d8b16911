#pragma once
// Runs an automation script: a Lua 5.4 file that defines a global function `run`, called once
// as a coroutine. The host offers functions to the script; a function may suspend the script
// until a condition holds (waits are coroutine yields, checked once a frame).
//
// A script gets Lua's base functions (without loading code from files or text), string,
// table, math, utf8, and of os the clock, the date and getenv: nothing that runs commands,
// touches files, loads native code or exits the program. It ends with an error when it runs longer than `seconds_without_waiting`
// between two waits, or when its memory passes `memory_cap`.
//
// Two things in Lua run where the instruction count cannot stop them, so they are refused:
// a metatable with `__gc` (finalizers run with hooks off), and a pattern search (find, match,
// gmatch, gsub) whose backtracking would pass PATTERN_STEPS, or whose pattern holds more than
// MAX_PATTERN_REPEATS repetitions, or whose text is longer than MAX_PATTERN_TEXT. A plain find
// is always allowed.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/record_io.h"
#include "engine/core/signal.h"

struct lua_State;
struct lua_Debug;

namespace zd::script {

// Tables a script hands over may nest this deep; a value kept in a record (a setting in the
// profile) then still lies within what reading the record back accepts.
inline constexpr int MAX_TABLE_DEPTH = MAX_RECORD_DEPTH / 2;

// One call from the script into the host.
class Call {
public:
    Call(lua_State* L, std::function<void(std::function<bool()>)> waiter)
        : L_(L), waiter_(std::move(waiter)) {}

    int argc() const;
    bool is_number(int i) const;  // a number, not a text that reads as one
    double num(int i, double def = 0.0) const;
    std::string str(int i, const std::string& def = "") const;
    bool boolean(int i, bool def = false) const;
    // A table, number, text or boolean as a record; a table nested deeper than
    // MAX_TABLE_DEPTH is refused with a warning (a discarded record).
    Record record(int i) const;

    void ret(double v);
    void ret(const std::string& v);
    void ret(bool v);
    // Parts nested deeper than MAX_RECORD_DEPTH are left out, with a warning.
    void ret(const Record& v);
    void ret_nil();
    int results() const { return results_; }

    // Suspends the script after this call until `ready()` gives true.
    void wait_until(std::function<bool()> ready) { waiter_(std::move(ready)); }
    // Stops the script with an error naming `message`.
    void fail(const std::string& message) { error_ = message; }
    const std::string& error() const { return error_; }

private:
    lua_State* L_;
    std::function<void(std::function<bool()>)> waiter_;
    int results_ = 0;
    std::string error_;
};

using Function = std::function<void(Call&)>;

class LuaScript : public Node {
public:
    static constexpr double SECONDS_WITHOUT_WAITING = 5.0;
    static constexpr std::size_t MEMORY_CAP = 64u << 20;
    static constexpr int MAX_PATTERN_REPEATS = 8;
    static constexpr std::size_t MAX_PATTERN_TEXT = 1u << 20;
    static constexpr long long PATTERN_STEPS = 10'000'000;

    LuaScript();
    ~LuaScript() override;

    // Before load().
    void set_limits(double seconds_without_waiting, std::size_t memory_cap);
    // Makes `fn` callable from the script as the global `name`. Before load().
    void expose(const std::string& name, Function fn);
    // Loads and runs the file's top level. False, with the reason in `error`, when it cannot.
    bool load(const std::string& path, std::string& error);
    // Starts `run` as a coroutine; it runs until its first wait now.
    void start();

    bool running() const { return running_; }
    // Raised once when `run` ends: true when it returned, false with the error text.
    Signal<bool, const std::string&> finished;

    void process(double dt) override;

private:
    static int dispatch(lua_State* L);
    static void* allocate(void* self, void* block, std::size_t old_size, std::size_t new_size);
    static void count_hook(lua_State* L, lua_Debug* ar);
    static int checked_setmetatable(lua_State* L);
    static int bounded_pattern(lua_State* L);
    void resume(int nargs);
    void end(bool ok, const std::string& error);
    // The error text of a failed run or load, naming the limit it passed.
    std::string failure(lua_State* L);

    lua_State* L_ = nullptr;
    lua_State* co_ = nullptr;
    std::vector<std::unique_ptr<Function>> functions_;
    std::function<bool()> wait_;
    std::string path_;
    bool running_ = false;
    bool pending_wait_ = false;

    double seconds_without_waiting_ = SECONDS_WITHOUT_WAITING;
    std::size_t memory_cap_ = MEMORY_CAP;
    std::size_t memory_used_ = 0;
    bool over_memory_ = false;
    bool in_host_ = false;  // a host function runs: what it hands the script is not refused
    std::chrono::steady_clock::time_point running_since_;
};

}  // namespace zd::script

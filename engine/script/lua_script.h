#pragma once
// Runs an automation script: a Lua 5.4 file that defines a global function `run`, called once
// as a coroutine. The host offers functions to the script; a function may suspend the script
// until a condition holds (waits are coroutine yields, checked once a frame).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/record.h"
#include "engine/core/signal.h"

struct lua_State;

namespace zd::script {

// One call from the script into the host.
class Call {
public:
    Call(lua_State* L, std::function<void(std::function<bool()>)> waiter)
        : L_(L), waiter_(std::move(waiter)) {}

    int argc() const;
    double num(int i, double def = 0.0) const;
    std::string str(int i, const std::string& def = "") const;
    bool boolean(int i, bool def = false) const;
    Record record(int i) const;  // a table, number, text or boolean as a record

    void ret(double v);
    void ret(const std::string& v);
    void ret(bool v);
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
    LuaScript();
    ~LuaScript() override;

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
    void resume(int nargs);
    void end(bool ok, const std::string& error);

    lua_State* L_ = nullptr;
    lua_State* co_ = nullptr;
    std::vector<std::unique_ptr<Function>> functions_;
    std::function<bool()> wait_;
    std::string path_;
    bool running_ = false;
    bool pending_wait_ = false;
};

}  // namespace zd::script

#pragma once
// Typed signals. Each connection names the object that owns it; a connection whose owner is
// gone is dropped the next time the signal fires, so a freed listener is never called.
// Emitting copies nothing: connections made during an emit wait in a list of their own, and
// those cut during an emit are only marked, until the outermost emit ends.
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace zd {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // Connects `slot`, owned by `owner` (never null). Returns a token for disconnect().
    int connect(const Object* owner, Slot slot) {
        const int token = next_token_++;
        (emitting_ ? joined_ : connections_).push_back({owner->id(), token, std::move(slot)});
        return token;
    }

    void disconnect(int token) {
        cut_if([token](const Connection& c) { return c.token == token; });
    }

    // Drops every connection owned by `owner`.
    void disconnect_all(const Object* owner) {
        const ObjectId id = owner->id();
        cut_if([id](const Connection& c) { return c.owner == id; });
    }

    // Calls every live connection in connection order. Connections made during the emit are
    // called from the next emit on.
    void emit(Args... args) {
        ++emitting_;
        const std::size_t n = connections_.size();  // the list does not grow during the emit
        for (std::size_t i = 0; i < n; ++i) {
            Connection& c = connections_[i];
            if (c.token == 0) continue;
            if (!Object::alive(c.owner)) {
                c.token = 0;
                cut_ = true;
                continue;
            }
            c.slot(args...);
        }
        if (--emitting_ == 0) settle();
    }

    std::size_t connection_count() const {
        auto live = [](const Connection& c) { return c.token != 0 && Object::alive(c.owner); };
        return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), live) +
                                        std::count_if(joined_.begin(), joined_.end(), live));
    }

private:
    struct Connection {
        ObjectId owner;
        int token;  // 0 once cut
        Slot slot;
    };

    template <class Pred>
    void cut_if(Pred pred) {
        std::erase_if(joined_, pred);
        if (!emitting_) {
            std::erase_if(connections_, pred);
            return;
        }
        for (Connection& c : connections_)
            if (c.token != 0 && pred(c)) {
                c.token = 0;  // the running emit skips it; its slot stays alive until then
                cut_ = true;
            }
    }

    void settle() {
        if (cut_) {
            std::erase_if(connections_, [](const Connection& c) { return c.token == 0; });
            cut_ = false;
        }
        if (joined_.empty()) return;
        for (Connection& c : joined_) connections_.push_back(std::move(c));
        joined_.clear();
    }

    std::vector<Connection> connections_;
    std::vector<Connection> joined_;  // made during an emit
    int next_token_ = 1;
    int emitting_ = 0;
    bool cut_ = false;
};

}  // namespace zd

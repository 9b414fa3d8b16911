#pragma once
// Typed signals. Each connection names the object that owns it; a connection whose owner is
// gone is dropped the next time the signal fires, so a freed listener is never called.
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
        connections_.push_back({owner->id(), token, std::move(slot)});
        return token;
    }

    void disconnect(int token) {
        std::erase_if(connections_, [token](const Connection& c) { return c.token == token; });
    }

    // Drops every connection owned by `owner`.
    void disconnect_all(const Object* owner) {
        const ObjectId id = owner->id();
        std::erase_if(connections_, [id](const Connection& c) { return c.owner == id; });
    }

    // Calls every live connection in connection order. Connections made during the emit are
    // called from the next emit on.
    void emit(Args... args) {
        std::erase_if(connections_, [](const Connection& c) { return !Object::alive(c.owner); });
        const auto snapshot = connections_;
        for (const Connection& c : snapshot) {
            if (!Object::alive(c.owner)) continue;
            if (!still_connected(c.token)) continue;
            c.slot(args...);
        }
    }

    std::size_t connection_count() const {
        return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
            [](const Connection& c) { return Object::alive(c.owner); }));
    }

private:
    struct Connection {
        ObjectId owner;
        int token;
        Slot slot;
    };

    bool still_connected(int token) const {
        return std::any_of(connections_.begin(), connections_.end(),
                           [token](const Connection& c) { return c.token == token; });
    }

    std::vector<Connection> connections_;
    int next_token_ = 1;
};

}  // namespace zd

#include "game/core/item_table.h"

#include <cstdio>
#include <cstdlib>

namespace zd::game {

void ItemTable::add(Record entry) {
    const std::string id = rec_str(entry, "id");
    if (items_.contains(id)) {
        // An assertion that holds in every build: the tables are wrong, not the player's data.
        std::fprintf(stderr, "duplicate item id %s\n", id.c_str());
        std::abort();
    }
    if (!entry.contains("sub")) entry["sub"] = rec_str(entry, "cat");
    if (!entry.contains("free")) entry["free"] = false;
    order_.push_back(id);
    items_.emplace(id, std::move(entry));
}

void ItemTable::clear() {
    items_.clear();
    order_.clear();
}

const Record* ItemTable::find(const std::string& id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

}  // namespace zd::game

#pragma once
// The catalogue's storage: entries by id, and the ids in the order they were added (the display
// order of every item list).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/record.h"

namespace zd::game {

class ItemTable {
public:
    // Stores the entry under its `id`, giving it `sub` = `cat` and `free` = false when it lacks
    // them. A repeated id is a programming error: it stops the program with
    // "duplicate item id <id>".
    void add(Record entry);
    void clear();

    // The entry, or null when the table has no such id.
    const Record* find(const std::string& id) const;
    const std::vector<std::string>& order() const { return order_; }
    const std::unordered_map<std::string, Record>& items() const { return items_; }
    std::size_t size() const { return order_.size(); }

private:
    std::unordered_map<std::string, Record> items_;
    std::vector<std::string> order_;
};

}  // namespace zd::game

#pragma once
// The item catalogue. Every part that deals with items looks them up here by id.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/record.h"
#include "game/core/service.h"

namespace zd::game {

class Db : public Node, public GlobalService<Db> {
public:
    Db();

    // The entry with that id, or an empty record when the catalogue has none.
    const Record& get_item(const std::string& id) const;
    bool has_item(const std::string& id) const;
    bool is_free(const std::string& id) const { return rec_bool(get_item(id), "free"); }

    const std::vector<Record>& items() const { return items_; }

private:
    std::vector<Record> items_;
};

}  // namespace zd::game

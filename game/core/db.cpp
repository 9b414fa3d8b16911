#include "game/core/db.h"

namespace zd::game {

Db::Db() : Node("Db") {
    set_process(false);
    set_physics_process(false);
}

const Record& Db::get_item(const std::string& id) const {
    static const Record empty = Record::object();
    for (const Record& item : items_)
        if (rec_str(item, "id") == id) return item;
    return empty;
}

bool Db::has_item(const std::string& id) const { return !get_item(id).empty(); }

}  // namespace zd::game

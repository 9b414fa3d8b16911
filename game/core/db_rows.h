#pragma once
// The catalogue's batches of rows. Db adds them in the order declared here; within a batch the
// rows go in in their table's order, and that order is the display order of every item list.
#include "engine/core/record.h"
#include "game/core/item_table.h"

namespace zd::game::catalog {

void build_weapons(ItemTable& table);     // 15 guns, special weapons and power cores
void build_abilities(ItemTable& table);   // 8
void build_skins(ItemTable& table);       // skin_rookie and the first 11 skins
void build_cosmetics(ItemTable& table);   // first hats, back items, faces, trails, emotes, runs
void build_more_skins(ItemTable& table);  // the second 21 skins
void build_more_cosmetics(ItemTable& table);
void build_tools(ItemTable& table);     // 6 gliders, 6 pickaxes
void build_pets(ItemTable& table);      // 15
void build_internal(ItemTable& table);  // the match-only pickaxe, heal and shield items

// The look of skin_rookie, which every other skin lays its own keys over.
Record base_look();

}  // namespace zd::game::catalog

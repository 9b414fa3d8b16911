#pragma once
// What a fighter asks of the match it plays in. The running match implements it and hands
// itself to `Game::match_link` while it is in the scene; without a match (menu previews, bare
// tests) the link is null and a fighter has no ground to ask, no loot to spill and no network id.
namespace zd::game {

class Fighter;
class Terrain;

class MatchLink {
public:
    // The ground: the island, or the ball-arena pitch; null while there is none.
    virtual const Terrain* terrain() const = 0;
    // The local player's fighter, when there is one (distant bodies lose detail).
    virtual const Fighter* local_player() const = 0;
    // Spills the fighter's carried items as loot; its death calls this before it tells its weapons.
    virtual void drop_items_of(Fighter& f) = 0;
    // The fighter's battle-royale network id, or -1 when the match has no replicator.
    virtual int net_id_of(const Fighter& f) const = 0;

protected:
    ~MatchLink() = default;
};

}  // namespace zd::game

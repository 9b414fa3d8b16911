#pragma once
// Something that takes over a fighter's ground movement while it runs (the grapple, the
// powers, the soccer car). The fighter remembers it by a weak handle to the object that owns
// it, so an owner that is gone simply counts as none.
namespace zd::game {

class Fighter;

class MovementOverride {
public:
    // Moves the fighter this step (sets its velocity) and gives true, or gives false to let the
    // fighter's normal ground step run.
    virtual bool move(Fighter& f, double dt, bool in_control) = 0;

protected:
    ~MovementOverride() = default;
};

}  // namespace zd::game

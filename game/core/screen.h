#pragma once
// What every screen of the screen table is: a node made fresh at each switch, handed the
// switch's arguments in `args` before it joins the scene, so it reads them while it builds.
#include "engine/core/record.h"

namespace zd::game {

class Screen {
public:
    virtual ~Screen() = default;
    Record args = Record::object();
};

}  // namespace zd::game

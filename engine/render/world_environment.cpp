/*
 * Keeps both kinds of processing off, since the node only carries data.
 */
#include "engine/render/world_environment.h"

namespace zd {

WorldEnvironment::WorldEnvironment() : Node("WorldEnvironment") {
    set_process(false);
    set_physics_process(false);
}

}  // namespace zd

#include "island_fixture.h"

namespace zd::game::testing {

const Terrain& island() {
    static Terrain* t = [] {
        auto* terrain = new Terrain();
        terrain->generate_now(Terrain::Jobs::Workers);
        return terrain;
    }();
    return *t;
}

}  // namespace zd::game::testing

#pragma once
// The look of the world around the geometry: a procedural sky, ambient light, distance fog, glow
// of bright colours and the tone mapping. The first WorldEnvironment in the drawn tree is used;
// without one the background is clear (transparent in off-screen images) and nothing glows.
#include "engine/core/color.h"
#include "engine/core/node.h"

namespace zd {

enum class ToneMap { Linear, Filmic };

struct Environment {
    // Sky: a gradient from the horizon up to the zenith, and below the horizon to the ground.
    bool sky_enabled = true;
    Color sky_top{0.22f, 0.42f, 0.78f, 1};
    Color sky_horizon{0.66f, 0.78f, 0.9f, 1};
    Color ground_horizon{0.6f, 0.62f, 0.6f, 1};
    Color ground_bottom{0.25f, 0.24f, 0.22f, 1};
    float sky_energy = 1.0f;
    float sun_disc_size = 1.5f;  // degrees; drawn towards the first directional light; 0 = none
    Color background{0, 0, 0, 1};  // when the sky is off

    Color ambient_color{0.55f, 0.6f, 0.7f, 1};
    float ambient_energy = 0.5f;

    bool fog_enabled = false;
    Color fog_color{0.7f, 0.78f, 0.88f, 1};
    float fog_density = 0.002f;  // exponential, per metre
    bool fog_sky = false;        // fog also veils the sky above the horizon (below it, always)

    bool glow_enabled = false;
    float glow_threshold = 1.0f;  // brightness above which a colour glows
    float glow_intensity = 0.8f;
    float glow_bloom = 0.0f;      // part of the whole image that glows regardless

    ToneMap tonemap = ToneMap::Filmic;
    float exposure = 1.0f;
    float tonemap_white = 6.0f;  // brightness that maps to white (filmic)
};

class WorldEnvironment : public Node {
public:
    WorldEnvironment();
    Environment environment;
};

}  // namespace zd

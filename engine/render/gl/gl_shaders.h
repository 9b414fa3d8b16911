#pragma once
// GLSL sources of the GL back end. Surface programs are made from one template with defines
// (lighting, billboards, vertex colours, texture, blending) and, for shader materials, the
// material's own code.
#include <string>

namespace zd::glsl {

// `defines` is a block of #define lines; `user` the shader material's code (or empty).
std::string surface_vertex(const std::string& defines, const std::string& user);
std::string surface_fragment(const std::string& defines, const std::string& user);
std::string depth_fragment();

extern const char* const FULLSCREEN_VS;  // a triangle covering the screen, v_uv 0..1
extern const std::string SKY_FS;    // the sky behind the geometry
extern const char* const BRIGHT_FS;      // glow: the part of the image above the threshold
extern const char* const DOWNSAMPLE_FS;  // glow: half size, blurred
extern const char* const TENT_FS;        // glow: a level blurred, texel for texel
extern const char* const SPREAD_FS;      // glow: the blurred level read up a level, added
// Glow added, exposure, tone mapping, sRGB. Each choice leaves the code of the others out (a
// software renderer runs every branch); `same_size`: the scene is as large as the target.
std::string composite_fragment(bool glow, bool filmic, bool same_size);
extern const char* const TEXT_VS;
extern const char* const TEXT_FS;

}  // namespace zd::glsl

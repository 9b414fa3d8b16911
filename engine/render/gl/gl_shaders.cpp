/*
 * Joins pieces of GLSL text into complete shader sources, which callers get as plain strings to
 * compile. A surface stage is the version line, the defines, shared declarations, the stage's
 * inputs and outputs, the material's code and last a fixed main that calls it. Each piece uses
 * names from those before it, so the order matters. The sky, glow, composite and text shaders are
 * programs of their own.
 */
#include "engine/render/gl/gl_shaders.h"

namespace zd::glsl {
namespace {

// The sky's colour in the unit direction `d`, shared by the sky pass and by surfaces that give
// way to it, so the two come out alike.
const char* const SKY_COLOR = R"(
uniform vec3 u_sky_top, u_sky_horizon, u_sky_ground_horizon, u_sky_ground_bottom;
uniform vec3 u_sky_sun_dir;
uniform vec3 u_sky_sun_color;
uniform float u_sky_sun_cos;
uniform vec4 u_sky_fog;
uniform vec4 u_sky_ground_fog;  // the fog's colour and density below the horizon
uniform float u_sky_eye_height;
vec3 sky_color(vec3 d) {
    vec3 c = d.y >= 0.0 ? mix(u_sky_horizon, u_sky_top, pow(d.y, 0.5))
                        : mix(u_sky_ground_horizon, u_sky_ground_bottom, pow(-d.y, 0.5));
    // Below the horizon the sky stands for level ground at height 0 reaching to the horizon:
    // it is fogged as that ground would be where the view meets it, so it meets fogged
    // geometry without a band and turns into the fog's colour at the horizon.
    if (d.y < 0.0 && u_sky_ground_fog.a > 0.0)
        c = mix(c, u_sky_ground_fog.rgb, 1.0 - exp(-u_sky_ground_fog.a * max(u_sky_eye_height, 1.0) / max(-d.y, 1e-4)));
    float sd = dot(d, -u_sky_sun_dir);
    if (u_sky_sun_cos < 1.0 && sd > u_sky_sun_cos)
        c += u_sky_sun_color * 16.0 * smoothstep(u_sky_sun_cos, mix(u_sky_sun_cos, 1.0, 0.3), sd);
    else if (u_sky_sun_cos < 1.0) c += u_sky_sun_color * 0.25 * pow(max(sd, 0.0), 32.0);
    if (u_sky_fog.a > 0.0) c = mix(c, u_sky_fog.rgb, pow(1.0 - abs(d.y), 8.0));
    return c;
}
)";

// Goes into both surface stages. view_dir is a plain global that the fragment main fills before it
// calls fragment(), so material code may read it there; the vertex main never sets it. to_linear
// picks its branch per channel: 0.5 takes the power curve and gives about 0.214.
const char* const COMMON = R"(
struct Vertex { vec3 position; vec3 normal; vec2 uv; vec4 color; };
struct Surface { vec3 albedo; float alpha; vec3 emission; float metallic; float roughness; vec3 normal; float sky; };
uniform vec3 u_camera_pos;
uniform float u_time;
vec3 view_dir;
vec3 to_linear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
)";

// The locations must match the vertex arrays the caller sets up; i_m0 to i_m3 are the columns of
// the model matrix. The outputs must agree with FS_HEAD in name, type and flat qualifier, or the
// program does not link.
const char* const VS_HEAD = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 i_m0;
layout(location = 5) in vec4 i_m1;
layout(location = 6) in vec4 i_m2;
layout(location = 7) in vec4 i_m3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_emission_metallic;
layout(location = 10) in float i_roughness;
uniform mat4 u_view_proj;
uniform mat3 u_camera_basis;
out vec3 v_world_pos;
out vec3 v_normal;
out vec3 v_local_pos;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_emission_metallic;
flat out float v_roughness;
)";

// sc2 holds the squared axis scales. Both billboard modes drop the instance's rotation but keep
// its scale; mode 2 turns only about y and faces +z when the camera is straight above or below.
// Otherwise the normal is divided by the squared scale because the matrix multiplies the scale
// back in: at scale 2, x / 4 * 2 = x / 2, as the inverse transpose gives. BILLBOARD is tested with
// #if, and GLSL does not take an unknown name as 0, so the defines must give it a value.
const char* const VS_MAIN = R"(
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    Vertex v = Vertex(a_position, a_normal, a_uv, a_color);
#ifdef HAS_VERTEX
    vertex(v);
#endif
    v_local_pos = v.position;
    vec3 sc2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vec3 wp, wn;
#if BILLBOARD == 1
    wp = m[3].xyz + u_camera_basis * (v.position * sqrt(sc2));
    wn = u_camera_basis * v.normal;
#elif BILLBOARD == 2
    vec3 toc = u_camera_pos - m[3].xyz;
    toc.y = 0.0;
    vec3 z = dot(toc, toc) > 1e-8 ? normalize(toc) : vec3(0.0, 0.0, 1.0);
    mat3 b = mat3(cross(vec3(0.0, 1.0, 0.0), z), vec3(0.0, 1.0, 0.0), z);
    wp = m[3].xyz + b * (v.position * sqrt(sc2));
    wn = b * v.normal;
#else
    wp = (m * vec4(v.position, 1.0)).xyz;
    // The inverse transpose for a rotation with per-axis scale.
    wn = mat3(m) * (v.normal / max(sc2, vec3(1e-12)));
#endif
    v_world_pos = wp;
    v_normal = dot(wn, wn) > 1e-20 ? normalize(wn) : vec3(0.0, 1.0, 0.0);
    v_uv = v.uv;
    vec4 vc = v.color;
#ifdef VC_SRGB
    vc.rgb = to_linear(vc.rgb);
#endif
#if defined(VERTEX_COLOR) || defined(CUSTOM)
    v_color = vc * i_color;
#else
    v_color = i_color;
#endif
    v_emission_metallic = i_emission_metallic;
    v_roughness = i_roughness;
    gl_Position = u_view_proj * vec4(wp, 1.0);
}
)";

// The array sizes are hard limits: the counts the caller sets must stay within 2 suns, 16 point
// lights and 3 cascades. In u_point, xyz is the position and w the distance at which the light
// reaches zero; in u_fog, a is the density.
const char* const FS_HEAD = R"(
in vec3 v_world_pos;
in vec3 v_normal;
in vec3 v_local_pos;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_emission_metallic;
flat in float v_roughness;
out vec4 o_color;
uniform vec3 u_ambient;
uniform int u_sun_count;
uniform vec3 u_sun_dir[2];
uniform vec3 u_sun_color[2];
uniform int u_point_count;
uniform vec4 u_point[16];
uniform vec3 u_point_color[16];
uniform sampler2DShadow u_shadow_map;  // the cascades' tiles side by side
uniform int u_shadow_cascades;         // 0: no shadows
uniform mat4 u_shadow_matrix[3];
uniform float u_shadow_far[3];
uniform float u_shadow_texel[3];
uniform float u_shadow_bias[3];
uniform float u_shadow_fade_from;
uniform float u_shadow_fade_to;
uniform vec4 u_fog;
uniform int u_sky_on;  // 1 when a sky is drawn behind the geometry
)";

// The fragment() used when a material has no code of its own. Texture colour is decoded from sRGB
// here, so the sampler must return it still encoded; alpha is taken as it is. The normal and sky
// share keep the values main gave them.
const char* const FS_STANDARD = R"(
uniform sampler2D u_texture;
// The material's values come with each instance: its albedo (linear) is in v_color.
void fragment(inout Surface s) {
    vec4 a = v_color;
#ifdef TEXTURE
    vec4 t = texture(u_texture, v_uv);
    a *= vec4(to_linear(t.rgb), t.a);
#endif
    s.albedo = a.rgb;
    s.alpha = a.a;
    s.emission = v_emission_metallic.rgb;
    s.metallic = v_emission_metallic.a;
    s.roughness = v_roughness;
}
)";

// main fills every Surface field before fragment(), so material code may set only some. light()
// multiplies by PI, which cancels the diffuse division: a white matt surface facing a light of 1
// returns about 1. In sun_shadow the tile coordinate is squeezed into the row of tiles: x 0.5 in
// cascade 1 of 3 becomes (0.5 + 1) / 3 = 0.5. Point lights fall off squared, to 0.25 at half their
// range. Additive surfaces fade to black in fog, since the surface behind brings the fog's colour.
// The sky is mixed in after the fog because sky_color has its own.
const char* const FS_MAIN = R"(
const float PI = 3.14159265;

vec3 light(Surface s, vec3 n, vec3 l, vec3 radiance) {
    float ndl = dot(n, l);
    if (ndl <= 0.0) return vec3(0.0);
    vec3 h = normalize(view_dir + l);
    float ndv = max(dot(n, view_dir), 1e-3), ndh = max(dot(n, h), 0.0), vdh = max(dot(view_dir, h), 0.0);
    float r = clamp(s.roughness, 0.05, 1.0);
    float a2 = r * r * r * r;
    float dd = ndh * ndh * (a2 - 1.0) + 1.0;
    float d = a2 / (PI * dd * dd);
    float k = (r + 1.0) * (r + 1.0) / 8.0;
    float g = ndv / (ndv * (1.0 - k) + k) * ndl / (ndl * (1.0 - k) + k);
    vec3 f0 = mix(vec3(0.04), s.albedo, s.metallic);
    float m = 1.0 - vdh, m2 = m * m;
    vec3 f = f0 + (1.0 - f0) * (m2 * m2 * m);
    vec3 specular = d * g * f / max(4.0 * ndv * ndl, 1e-3);
    vec3 kd = (1.0 - f) * (1.0 - s.metallic);
    return (kd * s.albedo / PI + specular) * radiance * PI * ndl;
}

float sun_shadow(vec3 n) {
    if (u_shadow_cascades == 0) return 1.0;
    float dist = length(v_world_pos - u_camera_pos);
    if (dist > u_shadow_fade_to) return 1.0;
    // The first cascade that reaches this far; each holds the view out to its distance.
    int k = dist > u_shadow_far[0] ? (dist > u_shadow_far[1] ? 2 : 1) : 0;
    float tiles = float(u_shadow_cascades);
    float t = 1.0 / float(textureSize(u_shadow_map, 0).y);
    vec4 p = u_shadow_matrix[k] * vec4(v_world_pos + n * u_shadow_texel[k], 1.0);
    vec3 c = p.xyz * 0.5 + 0.5;  // orthographic: w is 1
    // Outside its tile (with room for the taps) nothing is known: lit.
    if (c.x <= 2.0 * t || c.x >= 1.0 - 2.0 * t || c.y <= 2.0 * t || c.y >= 1.0 - 2.0 * t || c.z >= 1.0) return 1.0;
    c.x = (c.x + float(k)) / tiles;
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(i % 2 == 0 ? -0.5 : 0.5, i < 2 ? -0.5 : 0.5) * t * 1.5;
        lit += texture(u_shadow_map, vec3(c.x + o.x / tiles, c.y + o.y, c.z - u_shadow_bias[k]));
    }
    lit *= 0.25;
    float fade = clamp((dist - u_shadow_fade_from) / max(u_shadow_fade_to - u_shadow_fade_from, 1e-3), 0.0, 1.0);
    return mix(lit, 1.0, fade);
}

vec3 shade(Surface s) {
    vec3 n = s.normal;
    vec3 c = u_ambient * s.albedo * (0.75 + 0.25 * n.y) * (1.0 - 0.6 * s.metallic);
    for (int i = 0; i < u_sun_count; ++i) {
        vec3 radiance = u_sun_color[i];
#ifndef NO_SHADOWS
        if (i == 0) radiance *= sun_shadow(n);
#endif
        c += light(s, n, -u_sun_dir[i], radiance);
    }
    for (int i = 0; i < u_point_count; ++i) {
        vec3 d = u_point[i].xyz - v_world_pos;
        float dist = length(d);
        float att = clamp(1.0 - dist / u_point[i].w, 0.0, 1.0);
        if (att <= 0.0) continue;
        c += light(s, n, d / max(dist, 1e-4), u_point_color[i] * att * att);
    }
    return c;
}

void main() {
    view_dir = normalize(u_camera_pos - v_world_pos);
    Surface s;
    s.albedo = vec3(1.0);
    s.alpha = 1.0;
    s.emission = vec3(0.0);
    s.metallic = 0.0;
    s.roughness = 1.0;
    s.normal = normalize(v_normal) * (gl_FrontFacing ? 1.0 : -1.0);
    s.sky = 0.0;
    fragment(s);
#ifdef UNSHADED
    vec3 col = s.albedo + s.emission;
#else
    s.normal = normalize(s.normal);
    vec3 col = shade(s) + s.emission;
#endif
#ifndef NO_FOG
    if (u_fog.a > 0.0) {
        float f = 1.0 - exp(-u_fog.a * length(u_camera_pos - v_world_pos));
#ifdef BLEND_ADD
        col *= 1.0 - f;
#else
        col = mix(col, u_fog.rgb, f);
#endif
    }
#endif
#ifndef BLEND_ADD
    // A surface that gives way to the sky shows the sky's own colour there, opaque, so its edge
    // against the sky cannot be seen.
#ifndef NO_SKY
    float sky = u_sky_on == 1 ? clamp(s.sky, 0.0, 1.0) : 0.0;
    if (sky > 0.0) {
        col = mix(col, sky_color(-view_dir), sky);
        s.alpha = mix(s.alpha, 1.0, sky);
    }
#endif
#endif
#ifdef TRANSPARENT
    o_color = vec4(col, clamp(s.alpha, 0.0, 1.0));
#else
    o_color = vec4(col, 1.0);
#endif
}
)";

}  // namespace

// The version line has to come first. The material's code sits between head and main so that it
// can use the declarations and main can call its vertex(); that call exists only when the defines
// contain HAS_VERTEX.
std::string surface_vertex(const std::string& defines, const std::string& user) {
    std::string s = "#version 330 core\n" + defines + COMMON + VS_HEAD;
    // The #line directives make compiler messages count the material's own lines from 1, as source
    // string 1, then go back to string 0. The newline after the code keeps the second directive on
    // a line of its own even if the code does not end with one.
    if (!user.empty()) s += "#line 1 1\n" + user + "\n#line 1 0\n";
    return s + VS_MAIN;
}

// Puts SKY_COLOR ahead of the material's code and of main, which calls sky_color unless NO_SKY or
// BLEND_ADD is defined.
std::string surface_fragment(const std::string& defines, const std::string& user) {
    std::string s = "#version 330 core\n" + defines + COMMON + FS_HEAD + SKY_COLOR;
    // main calls fragment() in every variant, so exactly one definition must be present: the
    // standard one or the material's.
    if (user.empty()) s += FS_STANDARD;
    else s += "#line 1 1\n" + user + "\n#line 1 0\n";
    return s + FS_MAIN;
}

// The rasteriser's depth is written without any shader output, so an empty main is enough for a
// pass that has no colour buffer.
std::string depth_fragment() { return "#version 330 core\nvoid main() {}\n"; }

// Needs no vertex buffer: drawing three vertices gives the corners (-1, -1), (3, -1) and (-1, 3),
// and clipping leaves v_uv at 0..1 on screen. z equals w, so the depth is 1 everywhere. The
// header's extern declaration gives this constant external linkage; without that include it would
// be private to this file.
const char* const FULLSCREEN_VS = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel back into a point at clip depth 1 and uses that point itself as the direction,
// so the matrix must be made from a view without the camera's translation.
const char* const SKY_MAIN = R"(
in vec2 v_uv;
out vec4 o_color;
uniform mat4 u_inv_view_proj;
void main() {
    vec4 w = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    o_color = vec4(sky_color(normalize(w.xyz / w.w)), 1.0);
}
)";

// Joined at start-up, unlike the literals, so static initialisers in other files must not rely on
// it.
const std::string SKY_FS = std::string("#version 330 core\n") + SKY_COLOR + SKY_MAIN;

// Scales the whole colour by the share of its brightest channel above the threshold, which keeps
// the hue: with threshold 1 and no bloom, (4, 2, 0) is scaled by 0.75 to (3, 1.5, 0). u_bloom adds
// a share of every pixel whatever its brightness. The 1e-4 avoids dividing by zero on black.
const char* const BRIGHT_FS = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_src;
uniform float u_threshold;
uniform float u_bloom;
void main() {
    vec3 c = texture(u_src, v_uv).rgb;
    float l = max(c.r, max(c.g, c.b));
    float w = max(l - u_threshold, 0.0) / max(l, 1e-4);
    o_color = vec4(c * (w + u_bloom), 1.0);
}
)";

// At exactly half size each tap falls on the corner between four source texels, so linear
// filtering averages them and five taps cover a 4 x 4 block. The weights 4 + 1 + 1 + 1 + 1 make 8,
// hence the division, which keeps the brightness.
const char* const DOWNSAMPLE_FS = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_src;
uniform vec2 u_texel;  // of the source
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 4.0;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, -1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(-1.0, 1.0)).rgb;
    c += texture(u_src, v_uv + u_texel * vec2(1.0, 1.0)).rgb;
    o_color = vec4(c / 8.0, 1.0);
}
)";

// A 3 x 3 tent over a level, texel for texel. Bilinear taps a whole texel apart all weigh their
// texels alike, so the tent of the level, read bilinearly one level up, is the same as nine
// bilinear taps there, for a quarter of the reads.
const char* const TENT_FS = R"(#version 330 core
out vec4 o_color;
uniform sampler2D u_src;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 hi = textureSize(u_src, 0) - 1;
#define AT(x, y) texelFetch(u_src, clamp(p + ivec2(x, y), ivec2(0), hi), 0).rgb
    vec3 c = AT(0, 0) * 4.0;
    c += (AT(1, 0) + AT(-1, 0) + AT(0, 1) + AT(0, -1)) * 2.0;
    c += AT(1, 1) + AT(-1, -1) + AT(1, -1) + AT(-1, 1);
    o_color = vec4(c / 16.0, 1.0);
}
)";

// Only enlarges by linear filtering; adding to the level above has to come from the blend state.
const char* const SPREAD_FS = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_src;
void main() {
    o_color = vec4(texture(u_src, v_uv).rgb, 1.0);
}
)";

// Glow joins in linear light before the exposure, so both are scaled alike. The filmic curve maps
// 0 to 0 (0.002 / 0.06 - 0.01 / 0.30), and the white scale brings its white point to 1. Alpha is
// raised to the brightest glow channel, so glow over an empty background still shows in an image
// with alpha. The sRGB encoding happens here, so the target must not encode again. SAME_SIZE reads
// by pixel position, which needs a viewport starting at 0, 0.
const char* const COMPOSITE_BODY = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_intensity;
uniform float u_exposure;
uniform float u_white_scale;  // 1 / hable(white), the curve's value at the white point
vec3 hable(vec3 x) {
    const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
vec3 to_srgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
#ifdef SAME_SIZE
    vec4 s = texelFetch(u_scene, ivec2(gl_FragCoord.xy), 0);
#else
    vec4 s = texture(u_scene, v_uv);
#endif
    vec3 c = s.rgb;
    vec3 g = vec3(0.0);
#ifdef GLOW
    g = texture(u_glow, v_uv).rgb * u_glow_intensity;
#endif
    c += g;
    c *= u_exposure;
#ifdef FILMIC
    c = hable(c * 1.6) * u_white_scale;
#endif
    float a = clamp(max(s.a, max(g.r, max(g.g, g.b))), 0.0, 1.0);
    o_color = vec4(to_srgb(c), a);
}
)";

// The defines must follow the version line and precede the body that tests them. A variant without
// glow does not use u_glow or its intensity, so those uniforms may have no location.
std::string composite_fragment(bool glow, bool filmic, bool same_size) {
    std::string s = "#version 330 core\n";
    if (glow) s += "#define GLOW\n";
    if (filmic) s += "#define FILMIC\n";
    if (same_size) s += "#define SAME_SIZE\n";
    return s + COMPOSITE_BODY;
}

// Positions are already in world space, as there is no model matrix. The attribute order differs
// from the surface shaders' (uv at 1, colour at 2), so text needs its own vertex array.
const char* const TEXT_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// The atlas holds coverage in its red channel. Discarding nearly empty pixels keeps the blank
// parts of a glyph's quad from writing depth. The colour is not multiplied by alpha, so blending
// has to do it.
const char* const TEXT_FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_atlas;
void main() {
    float a = texture(u_atlas, v_uv).r * v_color.a;
    if (a <= 0.002) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace zd::glsl

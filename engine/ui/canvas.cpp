/*
 * Turns shapes and text into one stream of vertices in screen pixels, with indices grouped into
 * batches by texture. A shape call fades its colour by the opacity, maps its points through the
 * current transform, picks the texture, emits vertices and hands index triples to tri, which
 * applies the clip. The texture must be chosen before tri runs, because tri adds to the last
 * batch. Filled convex shapes and strokes share two screen-space helpers that build the soft edge.
 * Transform and clip are stacks, while opacity is a plain value that stays until set again or
 * cleared.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zd::ui {
namespace {

constexpr float PI = 3.14159265358979f;
// Left, top, right and bottom in screen pixels, the layout clip_ keeps throughout.
constexpr glm::vec4 NO_CLIP{-1e9f, -1e9f, 1e9f, 1e9f};

// A quarter turn: (1, 0) becomes (0, -1). On an outline with positive signed area this points
// outward.
glm::vec2 perp(glm::vec2 d) {
    return {d.y, -d.x};
}

// Points that coincide give (1, 0) instead of a division by zero, which would spread NaN into the
// vertices.
glm::vec2 safe_dir(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec2(1, 0);
}

// Shoelace sum. The square (0,0), (1,0), (1,1), (0,1) gives +1, so positive means clockwise on a
// screen with y down; the reverse order gives -1.
float signed_area(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Twice the signed area of triangle abc, with the same sign convention as signed_area; zero when
// the points are in line.
float cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Convex outlines turn the same way at each corner. Nearly straight corners have no reliable sign
// and are passed over; fewer than four points cannot turn both ways.
bool is_convex(const std::vector<glm::vec2>& p) {
    if (p.size() < 4) return true;
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (std::abs(c) < 1e-6f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Sides for an arc of `span` radians, with the radius in screen pixels. A quarter turn at radius
// 20 takes 15 + 8 = 23 sides for the full circle, then 23 / 4 rounded up, so 6. The span counts
// for at most four turns, which bounds the result at 384.
int auto_segments(float radius, float span) {
    // Below four pixels of radius eight sides stray from the circle by under a fifth of a pixel,
    // inside the edge's one-pixel fringe.
    const int least = radius < 4.0f ? 8 : 12;
    const int full = std::clamp(static_cast<int>(radius * 0.75f) + 8, least, 96);
    const float turns = std::min(std::abs(span) / (2 * PI), 4.0f);
    return std::max(2, static_cast<int>(std::ceil(full * turns)));
}

// Drops points that repeat the one before (a pill's flat side of zero length), which would
// leave the corner without a direction.
std::vector<glm::vec2> without_repeats(const std::vector<glm::vec2>& pts, bool closed) {
    // Each point is compared with the last one kept, not with its neighbour in the input, so a run
    // of tiny steps collapses until it has moved more than 0.01. A closed outline also loses
    // trailing points that meet the first, since the wrap-around edge would have no length.
    std::vector<glm::vec2> out;
    out.reserve(pts.size());
    for (glm::vec2 p : pts)
        if (out.empty() || glm::length(p - out.back()) > 0.01f) out.push_back(p);
    if (closed)
        while (out.size() > 1 && glm::length(out.back() - out.front()) <= 0.01f) out.pop_back();
    return out;
}

bool finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// Cuts off one corner at a time whose triangle holds no other point, until three corners remain.
// The result refers to positions in `pts` even when the working order was reversed. Five points in
// a simple polygon give two ears and the last triangle; fewer than three give nothing.
std::vector<int> triangulate(const std::vector<glm::vec2>& pts) {
    std::vector<int> out;
    const int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) idx[i] = i;
    // Work on a counter-clockwise order in the y-up sense (positive shoelace area).
    if (signed_area(pts) < 0) std::reverse(idx.begin(), idx.end());
    // Edges count as inside, so a point lying on the candidate's border blocks that ear.
    const auto inside = [&](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    // Each pass removes exactly one index, by clipping or by the fallback, so the loop ends well
    // within this bound.
    int guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const glm::vec2 a = pts[ia], b = pts[ib], c = pts[ic];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool ear = true;
            for (int j = 0; j < m && ear; ++j) {
                const int k = idx[j];
                if (k == ia || k == ib || k == ic) continue;
                // Another point at the same position as a corner must not block the ear, or
                // outlines that touch themselves could stall.
                if (pts[k] == a || pts[k] == b || pts[k] == c) continue;
                if (inside(pts[k], a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            // The scan restarts after a cut, because `m` and the neighbour indices no longer match
            // the shortened list.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Degenerate input (self-touching or collinear): drop a flat corner and go on.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

Canvas::Canvas(Font& font) : font_(font), clip_(NO_CLIP) {}

// Also resets transform, clip and opacity, so pushes left open do not leak into the next drawing.
// The vectors keep their capacity for reuse.
void Canvas::clear() {
    verts_.clear();
    indices_.clear();
    batches_.clear();
    parts_.clear();
    xf_stack_.clear();
    clip_stack_.clear();
    xf_ = {};
    clip_ = NO_CLIP;
    opacity_ = 1.0f;
}

void Canvas::begin_part(const void* owner, int slot) {
    // Compares indices rather than vertices, because a shape wholly outside the clip leaves
    // vertices behind without adding an index.
    if (!parts_.empty() && parts_.back().first_index == indices_.size()) parts_.pop_back();  // drew nothing
    parts_.push_back({owner, slot, verts_.size(), indices_.size()});
}

void Canvas::push_transform(glm::vec2 offset, float scale) {
    xf_stack_.push_back(xf_);
    // The offset is in the current coordinates, so it must use the old scale before that is
    // multiplied. With offset 10 and scale 2, pushing offset 5 and scale 3 gives offset 20 and
    // scale 6.
    xf_.offset = xf_.offset + offset * xf_.scale;
    xf_.scale *= scale;
}

// A pop without a matching push is ignored and leaves the current transform as it is.
void Canvas::pop_transform() {
    if (xf_stack_.empty()) return;
    xf_ = xf_stack_.back();
    xf_stack_.pop_back();
}

void Canvas::push_clip(const Rect& r) {
    clip_stack_.push_back(clip_);
    const glm::vec2 a = to_screen(r.pos), b = to_screen(r.end());
    // Intersects with the current clip, so a nested clip can shrink the area but not widen it. It
    // is held in screen pixels, so later transforms do not move it. If the two do not overlap, the
    // sides cross and tri lets nothing through.
    clip_ = {std::max(clip_.x, a.x), std::max(clip_.y, a.y), std::min(clip_.z, b.x), std::min(clip_.w, b.y)};
}

void Canvas::pop_clip() {
    if (clip_stack_.empty()) return;
    clip_ = clip_stack_.back();
    clip_stack_.pop_back();
}

// Starts a new batch just when the texture changes. A last batch that is still empty, for example
// after a wholly clipped shape, is given the new texture instead; its `first` is still right
// because no index has been added since.
void Canvas::use_texture(const TexturePtr& tex) {
    if (!batches_.empty()) {
        DrawBatch& b = batches_.back();
        if (b.texture == tex) return;
        if (b.count == 0) {
            b.texture = tex;
            return;
        }
    }
    batches_.push_back({tex, indices_.size(), 0});
}

// Indices run on in call order, which lets callers keep the first one and reach the rest as i + 1,
// i + 2 and so on.
std::uint32_t Canvas::emit(glm::vec2 p, Color c, glm::vec2 uv) {
    verts_.push_back({p, uv, c});
    return static_cast<std::uint32_t>(verts_.size() - 1);
}

void Canvas::tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec2 pa = verts_[a].pos, pb = verts_[b].pos, pc = verts_[c].pos;
    const glm::vec2 lo = glm::min(pa, glm::min(pb, pc)), hi = glm::max(pa, glm::max(pb, pc));
    // Bounding boxes settle the common cases cheaply: wholly outside is dropped, wholly inside
    // goes in uncut, and just the rest pays for clipping. Merely touching a side counts as
    // outside.
    if (hi.x <= clip_.x || hi.y <= clip_.y || lo.x >= clip_.z || lo.y >= clip_.w) return;
    if (lo.x >= clip_.x && lo.y >= clip_.y && hi.x <= clip_.z && hi.y <= clip_.w) {
        indices_.insert(indices_.end(), {a, b, c});
        batches_.back().count += 3;
        return;
    }
    clipped_tri(a, b, c);
}

// Cuts the triangle by each side of the clip in turn (at most seven corners remain) and fans
// what is left; texture coordinates and colours are interpolated along the cut edges.
void Canvas::clipped_tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    constexpr int MAX = 9;
    std::array<UiVertex, MAX> poly{verts_[a], verts_[b], verts_[c]}, next{};
    int n = 3;
    const auto lerp = [](const UiVertex& p, const UiVertex& q, float t) {
        return UiVertex{p.pos + (q.pos - p.pos) * t, p.uv + (q.uv - p.uv) * t, p.color.lerp(q.color, t)};
    };
    // The sides are handled one after another, each cutting what the last one left. The loop stops
    // early once fewer than three corners remain.
    for (int side = 0; side < 4 && n >= 3; ++side) {
        // Signed distance inside the side: positive is kept.
        const auto inside = [&](const UiVertex& v) {
            switch (side) {
                case 0: return v.pos.x - clip_.x;
                case 1: return v.pos.y - clip_.y;
                case 2: return clip_.z - v.pos.x;
                default: return clip_.w - v.pos.y;
            }
        };
        int m = 0;
        for (int i = 0; i < n && m < MAX - 1; ++i) {
            const UiVertex& p = poly[i];
            const UiVertex& q = poly[(i + 1) % n];
            const float dp = inside(p), dq = inside(q);
            if (dp >= 0) next[m++] = p;
            // The edge crosses the side, so dp and dq lie on different sides of zero and their
            // difference is not zero. With dp = 3 and dq = -1 the cut falls at t = 0.75.
            if ((dp >= 0) != (dq >= 0)) next[m++] = lerp(p, q, dp / (dp - dq));
        }
        poly = next;
        n = m;
    }
    if (n < 3) return;
    // The cut corners become new vertices; the originals stay, since neighbouring triangles may
    // share them.
    const auto first = static_cast<std::uint32_t>(verts_.size());
    verts_.insert(verts_.end(), poly.begin(), poly.begin() + n);
    for (int i = 1; i + 1 < n; ++i)
        indices_.insert(indices_.end(), {first, first + static_cast<std::uint32_t>(i),
                                         first + static_cast<std::uint32_t>(i + 1)});
    // A fan over n corners has n - 2 triangles, so five corners add nine indices.
    batches_.back().count += 3 * static_cast<std::size_t>(n - 2);
}

// Expects screen pixels and a colour already faded. The corners go round from the top left, as
// quad splits them along the first and third.
void Canvas::rect_screen(glm::vec2 a, glm::vec2 b, Color c) {
    use_texture(nullptr);
    const std::uint32_t i = solid(a, c);
    solid({b.x, a.y}, c);
    solid(b, c);
    solid({a.x, b.y}, c);
    quad(i, i + 1, i + 2, i + 3);
}

void Canvas::rect(const Rect& r, Color c) {
    c = faded(c);
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (c.a <= 0.0f || !(r.size.x > 0.0f) || !(r.size.y > 0.0f) || !finite(r.pos) || !finite(r.size)) return;
    rect_screen(to_screen(r.pos), to_screen(r.end()), c);
}

void Canvas::rect_outline(const Rect& r, Color c, float width) {
    const float w = width;
    rect({r.pos, {r.size.x, w}}, c);
    rect({{r.pos.x, r.end().y - w}, {r.size.x, w}}, c);
    // The side strips stop short of the top and bottom ones, so a translucent colour is not laid
    // twice in the corners. A 10 by 10 box with width 1 gets sides 8 high; where no height is
    // left, rect skips them.
    rect({{r.pos.x, r.pos.y + w}, {w, r.size.y - 2 * w}}, c);
    rect({{r.end().x - w, r.pos.y + w}, {w, r.size.y - 2 * w}}, c);
}

void Canvas::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color col) {
    col = faded(col);
    if (col.a <= 0.0f) return;
    fill_convex_screen({to_screen(a), to_screen(b), to_screen(c)}, col);
}

void Canvas::shaded_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color ca, Color cb, Color cc) {
    ca = faded(ca);
    cb = faded(cb);
    cc = faded(cc);
    // Skipped just when all three corners are invisible, since one visible corner still makes a
    // gradient.
    if (ca.a <= 0.0f && cb.a <= 0.0f && cc.a <= 0.0f) return;
    if (!finite(a) || !finite(b) || !finite(c)) return;
    use_texture(nullptr);
    const std::uint32_t i = solid(to_screen(a), ca);
    solid(to_screen(b), cb);
    solid(to_screen(c), cc);
    tri(i, i + 1, i + 2);
}

// Outline in the caller's coordinates, clockwise on screen from the top left, with `radius` in
// that same corner order. Radii are limited to half the shorter side so that neighbouring arcs
// cannot overlap.
std::vector<glm::vec2> Canvas::rounded_outline(const Rect& r, const std::array<float, 4>& radius) const {
    std::vector<glm::vec2> pts;
    const float max_r = std::min(r.size.x, r.size.y) * 0.5f;
    const glm::vec2 corners[4] = {r.pos, {r.end().x, r.pos.y}, r.end(), {r.pos.x, r.end().y}};
    const glm::vec2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        const float rad = std::clamp(radius[k], 0.0f, max_r);
        if (rad <= 0.0f) {
            pts.push_back(corners[k]);
            continue;
        }
        const glm::vec2 c = corners[k] + inward[k] * rad;
        const float start = PI + k * PI * 0.5f;  // top-left corner sweeps from the left side up
        // The points are unscaled, but the count depends on the size on screen, so a zoomed corner
        // gets more sides.
        const int seg = auto_segments(rad * xf_.scale, PI * 0.5f);
        // Both ends of the arc are included; the straight sides come from joining one corner's
        // last point to the next one's first.
        for (int i = 0; i <= seg; ++i) {
            const float a = start + (PI * 0.5f) * static_cast<float>(i) / seg;
            pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * rad);
        }
    }
    return pts;
}

void Canvas::style_box(const Rect& r, const StyleBox& s) {
    if (!(r.size.x > 0.0f) || !(r.size.y > 0.0f) || !finite(r.pos) || !finite(r.size)) return;
    const bool round = std::any_of(s.radius.begin(), s.radius.end(), [](float v) { return v > 0.0f; });
    const Color bg = faded(s.bg);
    const Color border = faded(s.border);
    const float bw = *std::max_element(s.border_width.begin(), s.border_width.end());
    if (!round) {
        // The faded colour serves just for the test here. rect fades what it is given, so passing
        // `bg` would apply the opacity twice: 0.5 would become 0.25.
        if (bg.a > 0.0f) rect(r, s.bg);
        if (border.a > 0.0f && bw > 0.0f) {
            const float l = s.border_width[SIDE_LEFT], t = s.border_width[SIDE_TOP];
            const float rt = s.border_width[SIDE_RIGHT], b = s.border_width[SIDE_BOTTOM];
            rect({r.pos, {r.size.x, t}}, s.border);
            rect({{r.pos.x, r.end().y - b}, {r.size.x, b}}, s.border);
            rect({{r.pos.x, r.pos.y + t}, {l, r.size.y - t - b}}, s.border);
            rect({{r.end().x - rt, r.pos.y + t}, {rt, r.size.y - t - b}}, s.border);
        }
        return;
    }
    if (bg.a > 0.0f) {
        std::vector<glm::vec2> pts = rounded_outline(r, s.radius);
        for (auto& p : pts) p = to_screen(p);
        fill_convex_screen(pts, bg);
    }
    if (border.a > 0.0f && bw > 0.0f) {
        // A stroke is centred on its path, so the path moves in by half the width to keep the
        // border inside the box. With width 2 and radius 4, the path lies 1 in with radius 3 and
        // the border covers 0 to 2. Rounded boxes use the widest side's width all round.
        std::array<float, 4> inner_r = s.radius;
        for (float& v : inner_r) v = std::max(0.0f, v - bw * 0.5f);
        std::vector<glm::vec2> pts = rounded_outline(r.inset(bw * 0.5f), inner_r);
        for (auto& p : pts) p = to_screen(p);
        stroke_screen(pts, true, bw * xf_.scale, border);
    }
}

std::vector<glm::vec2> Canvas::arc_points(glm::vec2 center, float radius, float a0, float a1, int segments,
                                          bool closed) const {
    const int seg = segments > 0 ? std::min(segments, 1024) : auto_segments(radius * xf_.scale, a1 - a0);
    std::vector<glm::vec2> pts;
    pts.reserve(seg + 1);
    // Four segments give five points when open, but four when closed, as the callers join the last
    // back to the first.
    for (int i = 0; i < seg + (closed ? 0 : 1); ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / seg;
        pts.push_back(to_screen(center + glm::vec2(std::cos(a), std::sin(a)) * radius));
    }
    return pts;
}

// Changes the caller's colour in place, so the round shapes must not fade it again. The size limit
// applies to the radius in screen pixels.
bool Canvas::drawable_round(glm::vec2 center, float radius, Color& c) const {
    c = faded(c);
    return c.a > 0.0f && std::isfinite(radius) && radius > 0.0f && finite(center) &&
           radius * xf_.scale < 1e6f;
}

void Canvas::circle(glm::vec2 center, float radius, Color c, int segments) {
    if (!drawable_round(center, radius, c)) return;
    fill_convex_screen(arc_points(center, radius, 0, 2 * PI, segments, true), c);
}

void Canvas::circle_outline(glm::vec2 center, float radius, Color c, float width, int segments) {
    if (!drawable_round(center, radius, c)) return;
    stroke_screen(arc_points(center, radius, 0, 2 * PI, segments, true), true, width * xf_.scale, c);
}

void Canvas::arc(glm::vec2 center, float radius, float a0, float a1, Color c, float width, int segments) {
    // Angles need their own test, because drawable_round sees just the centre and radius.
    if (!drawable_round(center, radius, c) || !std::isfinite(a0) || !std::isfinite(a1)) return;
    stroke_screen(arc_points(center, radius, a0, a1, segments, false), false, width * xf_.scale, c);
}

void Canvas::line(glm::vec2 a, glm::vec2 b, Color c, float width) {
    c = faded(c);
    if (c.a <= 0.0f) return;
    stroke_screen({to_screen(a), to_screen(b)}, false, width * xf_.scale, c);
}

void Canvas::polyline(const std::vector<glm::vec2>& points, Color c, float width, bool closed) {
    c = faded(c);
    if (c.a <= 0.0f || points.size() < 2) return;
    std::vector<glm::vec2> pts;
    pts.reserve(points.size());
    for (glm::vec2 p : points) pts.push_back(to_screen(p));
    stroke_screen(pts, closed, width * xf_.scale, c);
}

void Canvas::polygon(const std::vector<glm::vec2>& points, Color c) {
    c = faded(c);
    if (c.a <= 0.0f || points.size() < 3) return;
    std::vector<glm::vec2> pts;
    pts.reserve(points.size());
    for (glm::vec2 p : points) pts.push_back(to_screen(p));
    // Must come before the convexity test and triangulation, whose comparisons mean nothing with
    // NaN coordinates.
    if (!std::all_of(pts.begin(), pts.end(), finite)) return;
    if (is_convex(pts)) {
        fill_convex_screen(pts, c);
        return;
    }
    const std::vector<int> tris = triangulate(pts);
    use_texture(nullptr);
    const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
    for (glm::vec2 p : pts) solid(p, c);
    // The triples count from the start of `pts`, so `base` shifts them to where these vertices sit
    // in the stream. This path adds no fringe.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
}

void Canvas::texture(const TexturePtr& tex, const Rect& r, Color modulate, glm::vec2 uv0, glm::vec2 uv1) {
    modulate = faded(modulate);
    if (!tex || modulate.a <= 0.0f || !(r.size.x > 0.0f) || !(r.size.y > 0.0f) || !finite(r.pos) ||
        !finite(r.size))
        return;
    use_texture(tex);
    if (tex && tex->gpu_picture()) {  // its rows run bottom first
        // Flipping both ends keeps a partial range on the same picture rows: 0.25 to 0.5 becomes
        // 0.75 to 0.5.
        uv0.y = 1.0f - uv0.y;
        uv1.y = 1.0f - uv1.y;
    }
    const glm::vec2 a = to_screen(r.pos), b = to_screen(r.end());
    const std::uint32_t i = emit(a, modulate, uv0);
    emit({b.x, a.y}, modulate, {uv1.x, uv0.y});
    emit(b, modulate, uv1);
    emit({a.x, b.y}, modulate, {uv0.x, uv1.y});
    quad(i, i + 1, i + 2, i + 3);
}

float Canvas::text(glm::vec2 baseline, std::string_view text, int size, Color c, HAlign align,
                   float clip_width) {
    // Glyphs are requested at their final size on screen instead of being stretched: size 14 at
    // scale 1.5 asks for 21 pixels. Widths are then in screen pixels and are divided by the scale
    // on return.
    const int px = std::max(1, static_cast<int>(std::round(size * xf_.scale)));
    const float width = font_.width(text, px);
    c = faded(c);
    // The width is measured first, so invisible text still reports it.
    if (c.a <= 0.0f || text.empty()) return width / xf_.scale;
    glm::vec2 pen = to_screen(baseline);
    if (align == HAlign::Center)
        pen.x -= width * 0.5f;
    else if (align == HAlign::Right)
        pen.x -= width;
    pen = glm::round(pen);
    const bool clipped = clip_width >= 0.0f;
    if (clipped) {
        // Saved by hand rather than through push_clip, because the limit is already in screen
        // pixels and just the right side moves. It has to follow alignment, which decides where
        // the left edge is.
        clip_stack_.push_back(clip_);
        clip_.z = std::min(clip_.z, pen.x + clip_width * xf_.scale);
    }
    const float x0 = pen.x;
    const float line_h = font_.metrics(px).line_height;
    for (char32_t cp : utf8_decode(text)) {
        if (cp == '\n') {
            pen.x = x0;
            pen.y += line_h;
            continue;
        }
        const Glyph& g = font_.glyph(cp, px);
        if (g.missing) {
            const glm::vec2 a = pen + g.bearing, b = a + g.size;
            // A missing glyph is drawn as a hollow box of four bars that do not overlap. Their
            // thickness grows with the text: 1 pixel at size 14, 2 at size 28.
            const float w = std::max(1.0f, std::round(px / 14.0f));
            rect_screen(a, {b.x, a.y + w}, c);
            rect_screen({a.x, b.y - w}, b, c);
            rect_screen({a.x, a.y + w}, {a.x + w, b.y - w}, c);
            rect_screen({b.x - w, a.y + w}, {b.x, b.y - w}, c);
        } else if (g.size.x > 0) {
            use_texture(nullptr);
            // On whole pixels, texel for pixel, wherever the advances have led the pen.
            const glm::vec2 a = glm::round(pen + g.bearing), b = a + g.size;
            const std::uint32_t i = emit(a, c, g.uv0);
            emit({b.x, a.y}, c, {g.uv1.x, g.uv0.y});
            emit(b, c, g.uv1);
            emit({a.x, b.y}, c, {g.uv0.x, g.uv1.y});
            quad(i, i + 1, i + 2, i + 3);
        }
        // Advances even when nothing was drawn, which is how a glyph without a picture, such as a
        // space, takes up room.
        pen.x += g.advance;
    }
    if (clipped) pop_clip();
    return width / xf_.scale;
}

// Builds a solid core half a pixel inside the outline and a transparent ring half a pixel outside
// it, so the fade is centred on the true edge. The core is a fan from its first corner, which is
// why the outline must be convex.
void Canvas::fill_convex_screen(const std::vector<glm::vec2>& given, Color c) {
    if (!std::all_of(given.begin(), given.end(), finite)) return;
    const std::vector<glm::vec2> pts = without_repeats(given, true);
    const std::size_t n = pts.size();
    if (n < 3) return;
    // Turns the normals outward for either winding.
    const float sign = signed_area(pts) > 0 ? 1.0f : -1.0f;
    // Outward normals at the corners, from the two edge normals.
    std::vector<glm::vec2> inner(n), outer(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        const glm::vec2 n0 = perp(safe_dir(prev, cur)) * sign, n1 = perp(safe_dir(cur, next)) * sign;
        glm::vec2 m = n0 + n1;
        const float len = glm::length(m);
        m = len > 1e-6f ? m / len : n0;
        // Moving along the bisector by k shifts both edges by half a pixel. At a square corner the
        // dot product is 0.707, so k is 0.707 as well. The floor of 0.3 keeps sharp tips from
        // shooting out, at most about 1.67 pixels.
        const float k = 0.5f / std::max(glm::dot(m, n0), 0.3f);
        inner[i] = cur - m * k;
        outer[i] = cur + m * k;
    }
    // Keeps the colour and drops just the alpha, so the fringe fades without shifting in hue.
    const Color clear = c.with_alpha(0.0f);
    use_texture(nullptr);
    const std::uint32_t in0 = static_cast<std::uint32_t>(verts_.size());
    for (glm::vec2 p : inner) solid(p, c);
    const std::uint32_t out0 = static_cast<std::uint32_t>(verts_.size());
    for (glm::vec2 p : outer) solid(p, clear);
    const auto k = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
    for (std::size_t i = 1; i + 1 < n; ++i) tri(in0, in0 + k(i), in0 + k(i + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t j = k((i + 1) % n);
        quad(in0 + k(i), out0 + k(i), out0 + j, in0 + j);
    }
}

void Canvas::stroke_screen(const std::vector<glm::vec2>& given, bool closed, float width, Color c) {
    if (!std::isfinite(width) || !std::all_of(given.begin(), given.end(), finite)) return;
    const std::vector<glm::vec2> pts = without_repeats(given, closed);
    const std::size_t n = pts.size();
    if (n < 2) return;
    // Lines thinner than a pixel are drawn one pixel wide and fainter instead: width 0.4 keeps 0.4
    // of the alpha. A negative width ends up invisible.
    if (width < 1.0f) {
        c.a *= std::max(width, 0.0f);
        width = 1.0f;
    }
    // Width 3 gives hw = 1: a solid band of 2 plus two fringes that each count for about half a
    // pixel.
    const float hw = (width - 1.0f) * 0.5f;  // solid half width; the fringe adds a pixel each side
    std::vector<glm::vec2> normal(n);
    std::vector<float> miter(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // The ends of an open line have one edge, which then serves as both directions and gives a
        // square end.
        const bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
        const glm::vec2 d0 = has_prev ? safe_dir(pts[(i + n - 1) % n], pts[i]) : safe_dir(pts[i], pts[i + 1]);
        const glm::vec2 d1 = has_next ? safe_dir(pts[i], pts[(i + 1) % n]) : d0;
        const glm::vec2 n0 = perp(d0), n1 = perp(d1);
        glm::vec2 m = n0 + n1;
        const float len = glm::length(m);
        m = len > 1e-6f ? m / len : n0;
        normal[i] = m;
        // Lengthens the offset at a bend so that the line keeps its width: a right angle gives
        // about 1.41. The floor of 0.35 limits it to about 2.86 on sharp turns.
        miter[i] = 1.0f / std::max(glm::dot(m, n0), 0.35f);
    }
    // Four vertices a point, across the line: outer fringe, solid edge, solid edge, outer fringe.
    const Color clear = c.with_alpha(0.0f);
    use_texture(nullptr);
    const std::uint32_t base = static_cast<std::uint32_t>(verts_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 d = normal[i] * miter[i];
        solid(pts[i] + d * (hw + 1), clear);
        solid(pts[i] + d * hw, c);
        solid(pts[i] - d * hw, c);
        solid(pts[i] - d * (hw + 1), clear);
    }
    // A closed path has one more segment, from the last point to the first; the modulo below wraps
    // its end to the first four vertices.
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t s = 0; s < segs; ++s) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(s) * 4;
        const std::uint32_t j = base + static_cast<std::uint32_t>((s + 1) % n) * 4;
        quad(i, j, j + 1, i + 1);  // outer fringe
        // At one pixel or less the two solid edges coincide, so there is no middle band to fill
        // and the fringes meet.
        if (hw > 0.0f) quad(i + 1, j + 1, j + 2, i + 2);
        quad(i + 2, j + 2, j + 3, i + 3);  // the other fringe
    }
}

}  // namespace zd::ui

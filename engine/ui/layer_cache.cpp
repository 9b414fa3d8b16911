#include "engine/ui/layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zd::ui {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}

// What the software renderer spends, in filled pixels of a plain shape: on a triangle beyond its
// pixels (set-up and binning), and on a pixel laid from a kept picture (a texture read that
// misses the cache). Measured on one thread.
constexpr float TRIANGLE_COST = 150.0f;
constexpr float PICTURE_PIXEL_COST = 1.75f;

struct PartInfo {
    std::size_t first_index = 0, end_index = 0;
    std::uint64_t hash = 0;
    bool live = false;  // shows a picture that changes without notice (a live 3D view)
    glm::vec2 lo{1e30f}, hi{-1e30f};
    float area = 0.0f;  // of its triangles, in pixels
    // Whole pixels that its first shape, an opaque rectangle, covers (none when it is not), and
    // the box and area of the rest of its shapes. A plain one has its colour; else it is an
    // opaque picture, laid without blending.
    glm::vec2 cover_lo{0.0f}, cover_hi{-1.0f};
    bool cover_plain = false;
    Color cover_color;
    glm::vec2 rest_lo{1e30f}, rest_hi{-1e30f};
    float rest_area = 0.0f;
    std::size_t triangles() const { return (end_index - first_index) / 3; }
};

// Whether the part begins with an opaque rectangle (two triangles over four corners, fully
// opaque): a plain one (one colour, one texel of the atlas: a solid shape's) or an opaque picture
// drawn unfaded. What it covers hides what is beneath.
void find_cover(const Canvas& canvas, PartInfo& p, std::size_t batch) {
    const std::vector<DrawBatch>& batches = canvas.batches();
    if (p.end_index - p.first_index < 6 || batch >= batches.size()) return;
    if (batches[batch].first + batches[batch].count < p.first_index + 6) return;
    const TexturePtr& texture = batches[batch].texture;
    if (texture && !texture->opaque()) return;
    const std::vector<std::uint32_t>& idx = canvas.indices();
    const std::vector<UiVertex>& verts = canvas.vertices();
    const std::uint32_t* t = &idx[p.first_index];
    if (t[3] != t[0] || t[4] != t[2]) return;  // (a, b, c), (a, c, d)
    const UiVertex* v[4] = {&verts[t[0]], &verts[t[1]], &verts[t[2]], &verts[t[5]]};
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const UiVertex* x : v) {
        if (x->color.a < 1.0f || (!texture && (x->uv != v[0]->uv || x->color != v[0]->color))) return;
        lo = glm::min(lo, x->pos);
        hi = glm::max(hi, x->pos);
    }
    for (const UiVertex* x : v)
        if ((x->pos.x != lo.x && x->pos.x != hi.x) || (x->pos.y != lo.y && x->pos.y != hi.y)) return;
    const auto area = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    };
    const float covered = area(v[0]->pos, v[1]->pos, v[2]->pos) + area(v[0]->pos, v[2]->pos, v[3]->pos);
    if (std::abs(covered - (hi.x - lo.x) * (hi.y - lo.y)) > 0.01f * covered) return;
    p.cover_lo = glm::ceil(lo);
    p.cover_hi = glm::floor(hi);
    p.cover_plain = !texture;
    p.cover_color = v[0]->color;
}

// Content, box and cost of the part drawing indices [i0, i1) from vertices [v0, v1).
PartInfo describe(const Canvas& canvas, std::size_t v0, std::size_t v1, std::size_t i0, std::size_t i1,
                  std::size_t& batch) {
    PartInfo p;
    p.first_index = i0;
    p.end_index = i1;
    const std::vector<UiVertex>& verts = canvas.vertices();
    const std::vector<std::uint32_t>& idx = canvas.indices();
    std::uint64_t h = mix(0, v1 - v0);
    static_assert(sizeof(UiVertex) % sizeof(std::uint64_t) == 0);
    constexpr std::size_t WORDS = sizeof(UiVertex) / sizeof(std::uint64_t);
    for (std::size_t v = v0; v < v1; ++v) {
        std::uint64_t w[WORDS];
        std::memcpy(w, &verts[v], sizeof(UiVertex));
        for (std::uint64_t x : w) h = mix(h, x);
    }
    for (std::size_t i = i0; i + 2 < i1; i += 3) {
        const std::uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        h = mix(h, (static_cast<std::uint64_t>(a - v0) << 42) ^ (static_cast<std::uint64_t>(b - v0) << 21) ^ (c - v0));
        const glm::vec2 pa = verts[a].pos, pb = verts[b].pos, pc = verts[c].pos;
        const glm::vec2 lo = glm::min(pa, glm::min(pb, pc)), hi = glm::max(pa, glm::max(pb, pc));
        const float area = std::abs((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x)) * 0.5f;
        p.lo = glm::min(p.lo, lo);
        p.hi = glm::max(p.hi, hi);
        p.area += area;
        if (i < i0 + 6) continue;
        p.rest_lo = glm::min(p.rest_lo, lo);
        p.rest_hi = glm::max(p.rest_hi, hi);
        p.rest_area += area;
    }
    // The images it draws, and where in its stretch each begins.
    const std::vector<DrawBatch>& batches = canvas.batches();
    while (batch < batches.size() && batches[batch].first + batches[batch].count <= i0) ++batch;
    for (std::size_t b = batch; b < batches.size() && batches[b].first < i1; ++b) {
        const TexturePtr& t = batches[b].texture;
        if (batches[b].count == 0) continue;
        h = mix(h, std::max(batches[b].first, i0) - i0);
        h = mix(h, t ? t->id() : 0);
        h = mix(h, t ? t->version() : 0);
        if (t && t->gpu_picture()) p.live = true;
    }
    p.hash = h;
    find_cover(canvas, p, batch);
    return p;
}

PixelBox pixel_box(glm::vec2 lo, glm::vec2 hi, glm::ivec2 viewport) {
    if (!(lo.x <= hi.x) || !(lo.y <= hi.y)) return {};
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(lo.x, -1.0f))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(lo.y, -1.0f))));
    const int x1 = std::min(viewport.x, static_cast<int>(std::ceil(std::min(hi.x, viewport.x + 1.0f))));
    const int y1 = std::min(viewport.y, static_cast<int>(std::ceil(std::min(hi.y, viewport.y + 1.0f))));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The damage tiles that the triangles of indices [i0, i1) touch, each once, ascending. `grid`
// (cols x rows, all 0) is scratch space; it is left all 0.
std::vector<std::uint32_t> footprint(const Canvas& canvas, std::size_t i0, std::size_t i1, glm::ivec2 viewport,
                                     int cols, std::vector<std::uint8_t>& grid) {
    constexpr int TILE = LayerCache::Damage::TILE;
    const std::vector<UiVertex>& verts = canvas.vertices();
    const std::vector<std::uint32_t>& idx = canvas.indices();
    int lo_row = std::numeric_limits<int>::max(), hi_row = -1;
    for (std::size_t i = i0; i + 2 < i1; i += 3) {
        const glm::vec2 pa = verts[idx[i]].pos, pb = verts[idx[i + 1]].pos, pc = verts[idx[i + 2]].pos;
        const PixelBox b = pixel_box(glm::min(pa, glm::min(pb, pc)), glm::max(pa, glm::max(pb, pc)), viewport);
        if (b.empty()) continue;
        const int ty0 = b.y / TILE, ty1 = (b.y + b.h - 1) / TILE;
        lo_row = std::min(lo_row, ty0);
        hi_row = std::max(hi_row, ty1);
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill_n(grid.begin() + ty * cols + b.x / TILE, (b.x + b.w - 1) / TILE - b.x / TILE + 1, 1);
    }
    std::vector<std::uint32_t> tiles;
    for (int t = lo_row * cols; t < (hi_row + 1) * cols; ++t)
        if (grid[static_cast<std::size_t>(t)]) {
            tiles.push_back(static_cast<std::uint32_t>(t));
            grid[static_cast<std::size_t>(t)] = 0;
        }
    return tiles;
}

bool overlap(const PixelBox& a, const PixelBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelBox joined(const PixelBox& a, const PixelBox& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Adds `b` to boxes that do not overlap, joining it with every box it meets.
void add_area(std::vector<PixelBox>& areas, PixelBox b) {
    if (b.empty()) return;
    for (bool joined_one = true; joined_one;) {
        joined_one = false;
        for (std::size_t i = 0; i < areas.size(); ++i)
            if (overlap(areas[i], b)) {
                b = joined(areas[i], b);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                joined_one = true;
                break;
            }
    }
    areas.push_back(b);
}

}  // namespace

bool LayerCache::Damage::any() const {
    return all || std::find(tiles.begin(), tiles.end(), 1) != tiles.end();
}

bool LayerCache::Damage::touches(const PixelBox& box) const {
    if (all) return true;
    if (box.empty()) return false;
    const int x1 = std::min(cols - 1, (box.x + box.w - 1) / TILE), y1 = std::min(rows - 1, (box.y + box.h - 1) / TILE);
    for (int ty = std::max(0, box.y / TILE); ty <= y1; ++ty)
        for (int tx = std::max(0, box.x / TILE); tx <= x1; ++tx)
            if (tiles[static_cast<std::size_t>(ty) * cols + tx]) return true;
    return false;
}

void LayerCache::mark(const std::vector<std::uint32_t>& tiles) {
    for (std::uint32_t t : tiles)
        if (t < damage_.tiles.size()) damage_.tiles[t] = 1;
}

void LayerCache::unmark_under(glm::vec2 lo, glm::vec2 hi) {
    constexpr int TILE = Damage::TILE;
    if (!(lo.x < hi.x) || !(lo.y < hi.y)) return;
    // Only squares wholly inside, and inside the window.
    const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x / TILE)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y / TILE)));
    const int x1 = std::min(damage_.cols, static_cast<int>(std::floor(hi.x / TILE)));
    const int y1 = std::min(damage_.rows, static_cast<int>(std::floor(hi.y / TILE)));
    for (int ty = y0; ty < y1; ++ty)
        std::fill_n(damage_.tiles.begin() + ty * damage_.cols + x0, std::max(0, x1 - x0), 0);
}

const std::vector<LayerCache::Step>& LayerCache::plan(const Canvas& canvas, glm::ivec2 viewport) {
    steps_.clear();
    seen_next_.clear();
    constexpr int TILE = Damage::TILE;
    const int cols = std::max(0, (viewport.x + TILE - 1) / TILE), rows = std::max(0, (viewport.y + TILE - 1) / TILE);
    damage_.all = invalid_ || viewport != viewport_;
    invalid_ = false;
    viewport_ = viewport;
    damage_.cols = cols;
    damage_.rows = rows;
    damage_.tiles.assign(static_cast<std::size_t>(cols) * rows, 0);
    scratch_.assign(damage_.tiles.size(), 0);
    std::uint64_t layout = mix(0, 1);
    const std::vector<CanvasPart>& parts = canvas.parts();
    const std::size_t index_count = canvas.indices().size();
    const std::size_t vertex_count = canvas.vertices().size();
    // Drawing before the first part belongs to nobody and is never kept.
    std::size_t batch = 0;
    std::vector<PartInfo> infos;
    std::vector<bool> still;
    infos.reserve(parts.size() + 1);
    const std::size_t lead = parts.empty() ? index_count : parts.front().first_index;
    // A part that changed damages where it was and where it is; one that is gone, where it was.
    std::vector<Key> order;
    std::vector<bool> kept_before;
    const auto see = [&](const Key& key, const PartInfo& p) {
        Seen now{p.hash, 0, cols, {}};
        auto it = seen_.find(key);
        if (it != seen_.end() && it->second.hash == p.hash) {
            now.still = std::min(it->second.still + 1, SETTLE_FRAMES);
            if (it->second.cols == cols) now.tiles = std::move(it->second.tiles);
        }
        if (now.tiles.empty()) now.tiles = footprint(canvas, p.first_index, p.end_index, viewport, cols, scratch_);
        if (it == seen_.end() || it->second.hash != p.hash) {
            if (it != seen_.end()) mark(it->second.tiles);
            mark(now.tiles);
        } else {
            unmark_under(p.cover_lo, p.cover_hi);  // what changed beneath a cover that held still is hidden
        }
        order.push_back(key);
        kept_before.push_back(it != seen_.end());
        if (it != seen_.end()) seen_.erase(it);
        const int settled = now.still;
        if (!seen_next_.emplace(key, std::move(now)).second) damage_.all = true;  // one owner's slot twice
        return settled;
    };
    if (lead > 0) {
        infos.push_back(describe(canvas, 0, parts.empty() ? vertex_count : parts.front().first_vertex, 0, lead, batch));
        see(Key{nullptr, -1}, infos.back());
        still.push_back(false);
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const bool last = k + 1 == parts.size();
        const std::size_t i1 = last ? index_count : parts[k + 1].first_index;
        if (i1 == parts[k].first_index) continue;
        const std::size_t v1 = last ? vertex_count : parts[k + 1].first_vertex;
        PartInfo p = describe(canvas, parts[k].first_vertex, v1, parts[k].first_index, i1, batch);
        const int settled = see(Key{parts[k].owner, parts[k].slot}, p);
        still.push_back(!p.live && settled >= SETTLE_FRAMES);
        infos.push_back(p);
    }
    for (const auto& [_, gone] : seen_) mark(gone.tiles);
    // Parts that stayed must keep their order: else what lies over what changed unseen.
    std::size_t next = 0;
    for (std::size_t i = 0; i < order.size() && !damage_.all; ++i) {
        if (!kept_before[i]) continue;
        while (next < order_.size() && !seen_next_.contains(order_[next])) ++next;
        if (next == order_.size() || !(order_[next] == order[i])) damage_.all = true;
        ++next;
    }
    order_ = std::move(order);
    std::swap(seen_, seen_next_);

    // Under an opaque rectangle over the whole window nothing shows: the window is cleared to its
    // colour instead, the quickest fill there is, and what lies under it is not drawn at all.
    clear_color_.reset();
    for (std::size_t k = infos.size(); k-- > 0;) {
        PartInfo& p = infos[k];
        if (!p.cover_plain || p.cover_lo.x > 0 || p.cover_lo.y > 0 || p.cover_hi.x < viewport.x ||
            p.cover_hi.y < viewport.y)
            continue;
        clear_color_ = p.cover_color;
        p.first_index += 6;
        p.lo = p.rest_lo;
        p.hi = p.rest_hi;
        p.area = p.rest_area;
        const std::size_t from = p.first_index == p.end_index ? k + 1 : k;
        infos.erase(infos.begin(), infos.begin() + static_cast<std::ptrdiff_t>(from));
        still.erase(still.begin(), still.begin() + static_cast<std::ptrdiff_t>(from));
        break;
    }

    // Runs of settled parts become bands where covering their box costs less than their triangles.
    for (std::size_t k = 0; k < infos.size();) {
        std::size_t e = k + 1;
        while (e < infos.size() && still[e] == still[k]) ++e;
        Step s{infos[k].first_index, infos[e - 1].end_index, still[k], {}, {}, 0};
        if (s.band) {
            glm::vec2 lo{1e30f}, hi{-1e30f};
            float cost = 0.0f;
            std::uint64_t sig = mix(mix(0, static_cast<std::uint64_t>(viewport.x)), static_cast<std::uint64_t>(viewport.y));
            for (std::size_t j = k; j < e; ++j) {
                lo = glm::min(lo, infos[j].lo);
                hi = glm::max(hi, infos[j].hi);
                add_area(s.areas, pixel_box(infos[j].lo, infos[j].hi, viewport));
                cost += infos[j].area + TRIANGLE_COST * static_cast<float>(infos[j].triangles());
                sig = mix(sig, infos[j].hash);
            }
            s.box = pixel_box(lo, hi, viewport);
            if (s.areas.size() > MAX_AREAS) s.areas.assign(1, s.box);
            s.signature = sig;
            float covered = 0.0f;
            for (const PixelBox& a : s.areas)
                covered += PICTURE_PIXEL_COST * static_cast<float>(a.w) * static_cast<float>(a.h);
            if (covered >= cost) s.band = false;
        } else {
            glm::vec2 lo{1e30f}, hi{-1e30f};
            for (std::size_t j = k; j < e; ++j) {
                lo = glm::min(lo, infos[j].lo);
                hi = glm::max(hi, infos[j].hi);
            }
            s.box = pixel_box(lo, hi, viewport);
        }
        if (!s.band && !steps_.empty() && !steps_.back().band) {
            Step& last = steps_.back();
            last.end_index = s.end_index;
            last.box = last.box.empty() ? s.box : s.box.empty() ? last.box : joined(last.box, s.box);
        } else
            steps_.push_back(s);
        k = e;
    }
    // A picture kept or let go changes how its parts are blended (to the last bit): such a frame,
    // or one with its parts in another order, is drawn whole.
    layout = mix(layout, clear_color_ ? 1 : 2);
    for (const Step& s : steps_) layout = mix(layout, s.band ? s.signature : 0x5eedull);
    if (layout != layout_) damage_.all = true;
    layout_ = layout;
    return steps_;
}

}  // namespace zd::ui

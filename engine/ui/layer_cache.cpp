#include "engine/ui/layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zd::ui {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}

// What a triangle costs the software renderer beyond its pixels (set-up, binning), in pixels.
constexpr float TRIANGLE_COST = 24.0f;

struct PartInfo {
    std::size_t first_index = 0, end_index = 0;
    std::uint64_t hash = 0;
    bool live = false;  // shows a picture that changes without notice (a live 3D view)
    glm::vec2 lo{1e30f}, hi{-1e30f};
    float area = 0.0f;  // of its triangles, in pixels
    std::size_t triangles() const { return (end_index - first_index) / 3; }
};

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
        p.lo = glm::min(p.lo, glm::min(pa, glm::min(pb, pc)));
        p.hi = glm::max(p.hi, glm::max(pa, glm::max(pb, pc)));
        p.area += std::abs((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x)) * 0.5f;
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

}  // namespace

const std::vector<LayerCache::Step>& LayerCache::plan(const Canvas& canvas, glm::ivec2 viewport) {
    steps_.clear();
    seen_next_.clear();
    const std::vector<CanvasPart>& parts = canvas.parts();
    const std::size_t index_count = canvas.indices().size();
    const std::size_t vertex_count = canvas.vertices().size();
    // Drawing before the first part belongs to nobody and is never kept.
    std::size_t batch = 0;
    std::vector<PartInfo> infos;
    std::vector<bool> still;
    infos.reserve(parts.size() + 1);
    const std::size_t lead = parts.empty() ? index_count : parts.front().first_index;
    if (lead > 0) {
        infos.push_back(describe(canvas, 0, parts.empty() ? vertex_count : parts.front().first_vertex, 0, lead, batch));
        still.push_back(false);
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const bool last = k + 1 == parts.size();
        const std::size_t i1 = last ? index_count : parts[k + 1].first_index;
        if (i1 == parts[k].first_index) continue;
        const std::size_t v1 = last ? vertex_count : parts[k + 1].first_vertex;
        PartInfo p = describe(canvas, parts[k].first_vertex, v1, parts[k].first_index, i1, batch);
        const Key key{parts[k].owner, parts[k].slot};
        Seen now{p.hash, 0};
        if (auto it = seen_.find(key); it != seen_.end() && it->second.hash == p.hash)
            now.still = std::min(it->second.still + 1, SETTLE_FRAMES);
        seen_next_[key] = now;
        still.push_back(!p.live && now.still >= SETTLE_FRAMES);
        infos.push_back(p);
    }
    std::swap(seen_, seen_next_);

    // Runs of settled parts become bands where covering their box costs less than their triangles.
    for (std::size_t k = 0; k < infos.size();) {
        std::size_t e = k + 1;
        while (e < infos.size() && still[e] == still[k]) ++e;
        Step s{infos[k].first_index, infos[e - 1].end_index, still[k], {}, 0};
        if (s.band) {
            glm::vec2 lo{1e30f}, hi{-1e30f};
            float cost = 0.0f;
            std::uint64_t sig = mix(mix(0, static_cast<std::uint64_t>(viewport.x)), static_cast<std::uint64_t>(viewport.y));
            for (std::size_t j = k; j < e; ++j) {
                lo = glm::min(lo, infos[j].lo);
                hi = glm::max(hi, infos[j].hi);
                cost += infos[j].area + TRIANGLE_COST * static_cast<float>(infos[j].triangles());
                sig = mix(sig, infos[j].hash);
            }
            s.box = pixel_box(lo, hi, viewport);
            s.signature = sig;
            if (static_cast<float>(s.box.w) * static_cast<float>(s.box.h) >= cost) s.band = false;
        }
        if (!s.band && !steps_.empty() && !steps_.back().band)
            steps_.back().end_index = s.end_index;
        else
            steps_.push_back(s);
        k = e;
    }
    return steps_;
}

}  // namespace zd::ui

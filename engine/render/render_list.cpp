/*
 * Turns a scene tree into the batches, labels and lights of one frame. build_render_list settles
 * the view first, because culling and distances are taken from it. One depth-first walk then
 * carries each node's drawn transform down to its children and merges draws with equal keys.
 * finish() orders what must be drawn back to front, so nothing may be added after it.
 * drawn_transform places the camera by the same interpolation rules as the walk.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/rng.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/lights.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/particles3d.h"

namespace zd {
namespace {

// Planes hold an inward normal in xyz and an offset in w. They are not normalized, so only the
// sign of a point's distance means anything, not its size.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        // Rows of the clip matrix: each plane is row 3 plus or minus another row.
        auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        // A clip-space point is inside when x, y and z each lie between -w and w; the left side, x
        // + w >= 0, is row 3 plus row 0. The z pair relies on OpenGL's depth range of -w to w.
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    }
    bool sees(const Aabb& b) const {
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            // If even the corner farthest along the normal is outside, so is the whole box. With n
            // = (1, 0, 0), p.w = 5 and x from -8 to -6, the corner has x = -6 and -6 + 5 = -1, so
            // the box is culled. A box outside the frustum but not wholly behind one plane still
            // passes.
            const glm::vec3 far_corner(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                                       n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, far_corner) + p.w < 0.0f) return false;
        }
        return true;
    }
};

// What must match for two draws of a mesh to share a call: the material itself for shader
// materials; for standard ones only their modes, texture and priority.
struct BatchKey {
    const Mesh* mesh = nullptr;
    const void* material = nullptr;
    const void* texture = nullptr;
    unsigned modes = 0;
    int priority = 0;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        const std::uintptr_t parts[5] = {reinterpret_cast<std::uintptr_t>(k.mesh),
                                         reinterpret_cast<std::uintptr_t>(k.material),
                                         reinterpret_cast<std::uintptr_t>(k.texture), k.modes,
                                         static_cast<std::uintptr_t>(k.priority)};
        return static_cast<std::size_t>(fnv1a64(std::string_view(reinterpret_cast<const char*>(parts), sizeof parts)));
    }
};

// A null material leaves a key of the mesh alone, which is how shadow casters of different
// materials share a batch.
BatchKey key_of(const Mesh* mesh, const Material* mat) {
    BatchKey k;
    k.mesh = mesh;
    if (!mat) return k;
    const auto* st = dynamic_cast<const StandardMaterial*>(mat);
    if (!st) {
        k.material = mat;
        return k;
    }
    k.texture = st->albedo_texture.get();
    k.priority = st->render_priority;
    // A mode missing from this list would let materials that differ in it merge and be drawn with
    // the first one's setting.
    unsigned m = 0;
    for (bool b : {st->transparency == Transparency::Alpha, st->blend == BlendMode::Add, st->shading == Shading::Unshaded,
                   st->cull == CullMode::None, st->no_depth_test, st->depth_write, st->vertex_color_as_albedo,
                   st->vertex_color_is_srgb})
        m = m << 1 | (b ? 1u : 0u);
    // The flags sit above two bits for the billboard mode, whose values must stay below 4 or they
    // would run into them. With only depth_write set, m is 4 and this gives 16 plus the billboard
    // value.
    k.modes = m << 2 | static_cast<unsigned>(st->billboard);
    return k;
}

// The sRGB decoding curve: 0.5 gives about 0.214. Negative input takes the linear branch, so pow
// never sees a negative base.
float srgb_to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

class Collector {
public:
    // The frustum is computed once here, so out.view must be complete beforehand. Both arguments
    // must outlive the collector.
    Collector(const RenderInputs& in, RenderList& out) : in_(in), out_(out), frustum_(out.view.projection * out.view.view) {}

    // `parent` is where the nearest 3D ancestor is drawn; `blended` whether it or one above it
    // is drawn between two steps rather than where it is.
    void walk(Node* n, const Transform3& parent, bool blended, bool interpolate) {
        Transform3 here = parent;
        if (n->is_3d()) {
            auto* n3 = static_cast<Node3D*>(n);
            // A hidden node ends the walk for its whole subtree, lights and environments included.
            if (!n3->visible()) return;
            interpolate = interpolate && n3->interpolated();
            bool moving = false;
            const Transform3 local = interpolate ? n3->render_local(in_.physics_step, in_.step_fraction, moving) : Transform3{};
            blended = interpolate && (blended || moving);
            // While no node from the root down to here is between steps, the global transform
            // serves as it is. Once an ancestor is, that transform would detach the child from its
            // drawn parent, so the child is composed onto the parent's drawn place.
            here = blended ? parent * local : n3->global_transform();
        }
        if (auto* env = dynamic_cast<WorldEnvironment*>(n); env && !out_.has_environment) {
            out_.has_environment = true;
            out_.environment = env->environment;
        }
        if (auto* v = dynamic_cast<VisualInstance3D*>(n)) visit(v, here);
        for (std::size_t i = 0; i < n->child_count(); ++i) walk(n->child(i), here, blended, interpolate);
    }

    void finish() {
        for (auto& b : transparent_) {
            if (b.depth < 0.0f) continue;  // particles keep their index order
            std::sort(b.instances.begin(), b.instances.end(), [this](const DrawInstance& x, const DrawInstance& y) {
                return depth_of(x.model) > depth_of(y.model);
            });
            b.depth = b.instances.empty() ? 0.0f : depth_of(b.instances.front().model);
        }
        // The sign has to survive until the loop above is done, as it is what marks particle
        // batches.
        for (auto& b : transparent_) b.depth = std::abs(b.depth);
        // Priority outranks distance: a batch of priority 0 at 5 m is drawn before one of priority
        // 1 at 50 m.
        std::stable_sort(transparent_.begin(), transparent_.end(), [](const DrawBatch& x, const DrawBatch& y) {
            const int px = x.material->render_priority, py = y.material->render_priority;
            if (px != py) return px < py;
            return x.depth > y.depth;
        });
        out_.transparent = std::move(transparent_);
        std::stable_sort(out_.labels.begin(), out_.labels.end(), [](const LabelDraw& x, const LabelDraw& y) {
            if (x.label->no_depth_test != y.label->no_depth_test) return y.label->no_depth_test;
            if (x.label->render_priority != y.label->render_priority) return x.label->render_priority < y.label->render_priority;
            return x.depth > y.depth;
        });
    }

private:
    float depth_of(const glm::mat4& m) const { return glm::length(glm::vec3(m[3]) - out_.view.eye); }

    // Finds the batch for a key or starts one, which keeps the material of the first draw that
    // asked for it. The reference is good only until the same list grows, so callers fill it at
    // once.
    DrawBatch& batch(std::vector<DrawBatch>& list, std::unordered_map<BatchKey, std::size_t, BatchKeyHash>& index,
                     const MeshRef& mesh, const std::shared_ptr<Material>& mat, bool by_material = true) {
        const BatchKey key = key_of(mesh.get(), by_material ? mat.get() : nullptr);
        auto it = index.find(key);
        if (it != index.end()) return list[it->second];
        // The index keeps positions rather than pointers, since growth of the vector moves the
        // batches. The size before the push is the new position.
        index.emplace(key, list.size());
        list.push_back({mesh, mat, {}, 0.0f});
        return list.back();
    }

    void add(const MeshRef& mesh, const std::shared_ptr<Material>& mat_in, const glm::mat4& model, const Color& color,
             bool cast_shadow, const Aabb& world_bounds, bool in_view) {
        const std::shared_ptr<Material>& mat = mat_in ? mat_in : default_material();
        if (in_view) {
            const DrawInstance inst = make_instance(model, color, *mat);
            if (mat->is_transparent()) batch(transparent_, transparent_index_, mesh, mat).instances.push_back(inst);
            else batch(out_.opaque, opaque_index_, mesh, mat).instances.push_back(inst);
        }
        // Shadow casting ignores in_view, as something outside the picture can still cast a shadow
        // into it.
        if (cast_shadow && !mat->is_transparent() && in_.shadow_distance > 0.0f &&
            world_bounds.distance_to(out_.view.eye) < in_.shadow_distance)
            batch(out_.shadow_casters, shadow_index_, mesh, mat, false).instances.push_back({model, color, {}, 0.0f, 1.0f});
    }

    void visit(VisualInstance3D* v, const Transform3& t) {
        const glm::vec3& eye = out_.view.eye;
        if (auto* mi = dynamic_cast<MeshInstance3D*>(v)) {
            if (!mi->mesh || mi->mesh->index_count() == 0) return;
            const Aabb wb = mi->mesh->aabb().transformed(t);
            if (!mi->in_visibility_range(eye, wb)) return;
            add(mi->mesh, mi->material, t.to_mat4(), Color{}, mi->cast_shadow, wb, frustum_.sees(wb));
        } else if (auto* mm = dynamic_cast<MultiMeshInstance3D*>(v)) {
            if (!mm->mesh || mm->mesh->index_count() == 0 || mm->instance_count() == 0) return;
            const Aabb wb = mm->local_bounds().transformed(t);
            if (!mm->in_visibility_range(eye, wb)) return;
            const bool in_view = frustum_.sees(wb);
            const glm::mat4 base = t.to_mat4();
            const auto& mat = mm->material ? mm->material : default_material();
            const bool shadow = mm->cast_shadow && !mat->is_transparent() && in_.shadow_distance > 0.0f &&
                                wb.distance_to(eye) < in_.shadow_distance;
            if (!in_view && !shadow) return;
            // Built once and copied into both lists, since a group can be in view and cast a
            // shadow at once.
            std::vector<DrawInstance> inst;
            inst.reserve(mm->instance_count());
            for (std::size_t i = 0; i < mm->instance_count(); ++i) {
                const Transform3& it = mm->transforms()[i];
                if (glm::determinant(it.basis) == 0.0f) continue;  // hidden
                inst.push_back(make_instance(base * it.to_mat4(), mm->colors()[i], *mat));
            }
            if (in_view) {
                auto& list = mat->is_transparent() ? transparent_ : out_.opaque;
                auto& index = mat->is_transparent() ? transparent_index_ : opaque_index_;
                auto& b = batch(list, index, mm->mesh, mat);
                b.instances.insert(b.instances.end(), inst.begin(), inst.end());
            }
            if (shadow) {
                auto& b = batch(out_.shadow_casters, shadow_index_, mm->mesh, mat, false);
                b.instances.insert(b.instances.end(), inst.begin(), inst.end());
            }
        } else if (auto* ps = dynamic_cast<Particles3D*>(v)) {
            if (!ps->mesh) return;
            const auto& mat = ps->material ? ps->material : default_material();
            DrawBatch b{ps->mesh, mat, {}, 0.0f};
            // Particle positions are taken as world positions: the node's transform t plays no
            // part, and neither frustum nor visibility range is tested.
            for (const auto& p : ps->particles()) {
                if (!p.alive) continue;
                glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
                m = glm::scale(m, glm::vec3(p.size));
                b.instances.push_back(make_instance(m, ps->particle_color(p), *mat));
            }
            if (b.instances.empty()) return;
            // Transparent particles bypass the index, so no other draw is merged into their batch.
            // The floor of 0.001 keeps the depth below zero even with the first particle at the
            // eye; a zero would fail the test in finish() and get the particles sorted.
            if (mat->is_transparent()) {
                // Negative depth marks a batch whose order is kept (see finish()).
                b.depth = -std::max(1e-3f, glm::length(glm::vec3(b.instances.front().model[3]) - eye));
                transparent_.push_back(std::move(b));
            } else {
                auto& ob = batch(out_.opaque, opaque_index_, ps->mesh, mat);
                ob.instances.insert(ob.instances.end(), b.instances.begin(), b.instances.end());
            }
        } else if (auto* lb = dynamic_cast<Label3D*>(v)) {
            if (lb->text.empty()) return;
            out_.labels.push_back({lb, t.to_mat4(), glm::length(t.origin - eye)});
        } else if (auto* sun = dynamic_cast<DirectionalLight3D*>(v)) {
            glm::vec3 d = -t.basis[2];
            // The light shines along the node's -z axis. One scaled to almost nothing cannot be
            // normalized, so it falls back to straight down.
            d = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : glm::vec3(0, -1, 0);
            out_.suns.push_back({d, sun->color, sun->energy, sun->shadow_enabled});
        } else if (auto* omni = dynamic_cast<OmniLight3D*>(v)) {
            if (omni->energy <= 0.0f || omni->range <= 0.0f) return;
            out_.points.push_back({t.origin, omni->color, omni->energy, omni->range});
        }
    }

    const RenderInputs& in_;
    RenderList& out_;
    Frustum frustum_;
    std::vector<DrawBatch> transparent_;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> opaque_index_, transparent_index_, shadow_index_;
};

}  // namespace

// Albedo and emission are decoded from sRGB; the instance colour multiplies the albedo as it is,
// and alpha is not decoded. Albedo red 0.5 with instance red 0.5 gives 0.214 * 0.5 = 0.107. Other
// materials get the instance colour untouched.
DrawInstance make_instance(const glm::mat4& model, const Color& c, const Material& mat) {
    const auto* st = dynamic_cast<const StandardMaterial*>(&mat);
    if (!st) return {model, c, {}, 0.0f, 1.0f};
    const Color& a = st->albedo;
    DrawInstance d{model,
                   {srgb_to_linear(a.r) * c.r, srgb_to_linear(a.g) * c.g, srgb_to_linear(a.b) * c.b, a.a * c.a},
                   {},
                   st->metallic,
                   st->roughness};
    if (st->emission_enabled) {
        const Color& e = st->emission;
        d.emission = glm::vec3(srgb_to_linear(e.r), srgb_to_linear(e.g), srgb_to_linear(e.b)) * st->emission_energy;
    }
    return d;
}

// Shadow casters are left out, so a mesh in both passes counts once.
std::size_t RenderList::instance_count() const {
    std::size_t n = 0;
    for (const auto& b : opaque) n += b.instances.size();
    for (const auto& b : transparent) n += b.instances.size();
    return n + labels.size();
}

// Made on first use and shared by every caller, so a change to it shows on each mesh without a
// material.
const std::shared_ptr<Material>& default_material() {
    static const std::shared_ptr<Material> m = StandardMaterial::make();
    return m;
}

namespace {

Transform3 blended(const Node3D& node, const RenderInputs& in) {
    bool moving = false;
    const Transform3 local = node.render_local(in.physics_step, in.step_fraction, moving);
    const Node3D* parent = node.parent_3d();
    return parent ? blended(*parent, in) * local : local;
}

}  // namespace

// Where a node is drawn: its 3D ancestors' blended transforms and its own, composed from the top
// (without a list of the chain, so a camera placed every frame allocates nothing).
Transform3 drawn_transform(const Node3D& node, const RenderInputs& in) {
    bool interpolate = in.interpolate;
    // One opted-out node anywhere up the chain makes the node use its global transform, as in the
    // walk.
    for (const Node3D* n = &node; n && interpolate; n = n->parent_3d()) interpolate = n->interpolated();
    if (!interpolate) return node.global_transform();
    return blended(node, in);
}

RenderList build_render_list(Node* root, const RenderInputs& in) {
    RenderList out;
    if (in.camera) {
        const Transform3 t = drawn_transform(*in.camera, in);
        out.view.eye = t.origin;
        // Scale is stripped from the camera's axes, since a scaled camera node would otherwise
        // stretch the picture.
        out.view.eye_basis = orthonormalized(t.basis);
        out.view.view = Transform3(out.view.eye_basis, t.origin).inverse().to_mat4();
        out.view.projection = in.camera->projection(in.aspect);
        out.view.near = in.camera->near;
        out.view.far = in.camera->far;
    } else {
        // Near and far repeat the defaults of RenderView, which this branch leaves in place, so
        // change them together. An aspect of zero or less becomes 1.
        out.view.projection = glm::perspective(glm::radians(70.0f), in.aspect > 0 ? in.aspect : 1.0f, 0.05f, 4000.0f);
    }
    if (!root) return out;
    Collector c(in, out);
    c.walk(root, Transform3{}, false, in.interpolate);
    c.finish();
    return out;
}

}  // namespace zd

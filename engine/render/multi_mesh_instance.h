#pragma once
// Many copies of one mesh in one draw: per-instance transforms (relative to the node) and
// colours. An instance's colour multiplies the mesh's vertex colours (with a material that takes
// its albedo from vertex colours) or the albedo. A zero-scale transform hides an instance.
#include <vector>

#include "engine/render/mesh_instance.h"

namespace zd {

class MultiMeshInstance3D : public VisualInstance3D {
public:
    MultiMeshInstance3D();

    MeshRef mesh;
    std::shared_ptr<Material> material;
    bool cast_shadow = true;
    VisibilityRange visibility_range;  // measured to the bounds of all instances

    void set_instance_count(std::size_t n);
    std::size_t instance_count() const { return transforms_.size(); }
    // Out-of-range indices are ignored with a warning.
    void set_instance_transform(std::size_t i, const Transform3& t);
    void set_instance_color(std::size_t i, const Color& c);
    Transform3 instance_transform(std::size_t i) const;
    Color instance_color(std::size_t i) const;
    const std::vector<Transform3>& transforms() const { return transforms_; }
    const std::vector<Color>& colors() const { return colors_; }

    // The bounds of every instance in the node's own space (empty box without mesh or instances).
    const Aabb& local_bounds() const;
    bool in_visibility_range(const glm::vec3& eye, const Aabb& world_bounds) const;

private:
    std::vector<Transform3> transforms_;
    std::vector<Color> colors_;
    mutable Aabb bounds_;
    mutable bool bounds_dirty_ = true;
    mutable const Mesh* bounds_mesh_ = nullptr;
    mutable bool range_hidden_ = false;
};

}  // namespace zd

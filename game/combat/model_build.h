#pragma once
// Turns shape specs into mesh nodes. Meshes are immutable, so equal specs share one mesh (and
// the renderer batches every instance of it that also shares a material).
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "game/combat/model_shapes.h"

namespace zd::game {

// The mesh of a shape (its dimensions and segment counts), shared between equal shapes.
MeshRef shape_mesh(const ShapeSpec& s);

// A mesh node of the shape, placed, turned and scaled as it says, wearing `material`, casting
// no shadow unless asked.
std::unique_ptr<MeshInstance3D> make_shape(const ShapeSpec& s, std::shared_ptr<Material> material,
                                           bool cast_shadow = false);

}  // namespace zd::game

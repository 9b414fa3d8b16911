#pragma once
// The game-wide cache of plain opaque materials, and the 3D models of every held item.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/node3d.h"
#include "engine/render/material.h"

namespace zd::game {

class WeaponModels {
public:
    // One shared material per (colour at 8 bits a channel with alpha, metallic, roughness,
    // emission). Receivers only assign it to meshes and never change it.
    static std::shared_ptr<StandardMaterial> mat(const Color& color, float metallic = 0.3f, float rough = 0.5f,
                                                 float emissive = 0.0f);
    // The cache key of those values: "rrggbbaa_metallic_rough_emissive".
    static std::string mat_key(const Color& color, float metallic, float rough, float emissive);
    // Materials made so far.
    static std::size_t cache_size();

    // A new model root "Model_<key>" with its shapes and anchors ("Muzzle", "String", "Eye",
    // "Dish", "Orb", "Arm", "Rifle"). Unknown keys get a plain block.
    static std::unique_ptr<Node3D> build(const std::string& key, const Color& accent, int rarity = 0);
};

}  // namespace zd::game

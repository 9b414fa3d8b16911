#include <gtest/gtest.h>

#include "engine/render/material.h"

namespace zd {
namespace {

const char* RIM = R"(
#pragma surface unshaded transparent blend_add no_depth_write one_layer
uniform vec4 tint = vec4(0.4, 0.8, 1.0, 1.0);
uniform float strength = 1.0;
uniform vec3 axis;
void fragment(inout Surface s) { s.albedo = tint.rgb * 2.2; s.alpha = strength; }
)";

TEST(Shader, ParsesParametersDefaultsAndFlags) {
    auto m = ShaderMaterial::from_source(RIM, "rim");
    const Shader& sh = *m->shader();
    ASSERT_EQ(sh.params().size(), 3u);
    EXPECT_EQ(std::get<glm::vec4>(*m->param("tint")), glm::vec4(0.4f, 0.8f, 1.0f, 1.0f));
    EXPECT_EQ(std::get<float>(*m->param("strength")), 1.0f);
    // The axis uniform declares no default, so it reads as zero.
    EXPECT_EQ(std::get<glm::vec3>(*m->param("axis")), glm::vec3(0.0f));
    EXPECT_EQ(m->shading, Shading::Unshaded);
    EXPECT_EQ(m->blend, BlendMode::Add);
    EXPECT_TRUE(m->is_transparent());
    EXPECT_FALSE(m->depth_write);
    EXPECT_TRUE(m->one_layer);
    EXPECT_FALSE(StandardMaterial::make()->one_layer);
    // No flag in RIM mentions culling, so the default stays.
    EXPECT_EQ(m->cull, CullMode::Back);
    EXPECT_FALSE(sh.has_vertex());
    EXPECT_FALSE(sh.broken());
    EXPECT_EQ(sh.source().find("#pragma surface"), std::string::npos);
}

TEST(ShaderMaterial, SetsKnownParametersOfTheirTypeOnly) {
    auto m = ShaderMaterial::from_source(RIM, "rim");
    m->set_param("strength", 0.25f);
    m->set_param("tint", Color{1, 0, 0, 0.5f});
    // The alpha of 0.5 is dropped here, while the vec4 tint above keeps it.
    m->set_param("axis", Color{0, 1, 0, 0.5f});  // a vec3 takes red, green, blue
    m->set_param("strength", glm::vec3(1.0f));   // wrong type: ignored
    m->set_param("nothing", 1.0f);               // unknown: ignored
    EXPECT_EQ(std::get<float>(*m->param("strength")), 0.25f);
    EXPECT_EQ(std::get<glm::vec4>(*m->param("tint")), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(std::get<glm::vec3>(*m->param("axis")), glm::vec3(0, 1, 0));
    EXPECT_FALSE(m->param("nothing").has_value());
    // Still the three declared uniforms: setting an unknown name must not add an entry.
    EXPECT_EQ(m->values().size(), 3u);
}

TEST(ShaderMaterial, TwoMaterialsShareOneShaderWithTheirOwnValues) {
    auto shader = Shader::from_source(RIM, "rim");
    ShaderMaterial a(shader), b(shader);
    a.set_param("strength", 0.1f);
    // The value set on a stays in a; b still reads the shader's default of 1.0.
    EXPECT_EQ(std::get<float>(*b.param("strength")), 1.0f);
    EXPECT_EQ(a.shader().get(), b.shader().get());
}

TEST(Shader, MissingFileOrFragmentIsBrokenNotFatal) {
    auto missing = ShaderMaterial::from_file("/nonexistent/water.glsl");
    EXPECT_TRUE(missing->shader()->broken());
    // A vertex function alone is not enough: the shader is broken, yet has_vertex() still reports
    // what was found.
    auto no_fragment = Shader::from_source("uniform float flow;\nvoid vertex(inout Vertex v) {}\n", "x");
    EXPECT_TRUE(no_fragment->broken());
    EXPECT_TRUE(no_fragment->has_vertex());
}

}  // namespace
}  // namespace zd

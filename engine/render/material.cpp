#include "engine/render/material.h"

#include <regex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/os/files.h"

namespace zd {
namespace {

// Relies on the order of alternatives in ShaderParam: float, vec2, vec3, vec4.
const char* type_name(const ShaderParam& v) {
    switch (v.index()) {
        case 0: return "float";
        case 1: return "vec2";
        case 2: return "vec3";
        default: return "vec4";
    }
}

ShaderParam zero_of(const std::string& type) {
    if (type == "float") return 0.0f;
    if (type == "vec2") return glm::vec2(0.0f);
    if (type == "vec3") return glm::vec3(0.0f);
    return glm::vec4(0.0f);
}

// The default of `uniform <type> name = <init>;`: a number, or vecN(a, ...) with one or N numbers.
ShaderParam parse_default(const std::string& type, const std::string& init) {
    ShaderParam v = zero_of(type);
    std::vector<float> nums;
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    // For "vec3(0.2, 0.4, 0.6)" the first match is the 3 of the type name, dropped because a
    // letter precedes it.
    for (auto it = std::sregex_iterator(init.begin(), init.end(), number); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        // Skip the digit of the constructor's name (vec3 -> 3).
        if (it->position() > 0 && std::isalpha(static_cast<unsigned char>(init[it->position() - 1]))) continue;
        nums.push_back(std::strtof(text.c_str(), nullptr));
    }
    if (nums.empty()) return v;
    // A single number fills every component, so vec3(0.5) gives three times 0.5; components left
    // without a number become 0.
    auto at = [&](std::size_t i) { return nums.size() == 1 ? nums[0] : (i < nums.size() ? nums[i] : 0.0f); };
    if (type == "float") return at(0);
    if (type == "vec2") return glm::vec2(at(0), at(1));
    if (type == "vec3") return glm::vec3(at(0), at(1), at(2));
    return glm::vec4(at(0), at(1), at(2), at(3));
}

}  // namespace

Shader::Shader(std::string source, std::string name) : name_(std::move(name)) {
    std::istringstream in(source);
    std::string line;
    static const std::regex pragma(R"(^\s*#pragma\s+surface\b(.*)$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, pragma)) {
            source_ += line;
            source_ += '\n';
            continue;
        }
        std::istringstream flags(m[1].str());
        std::string f;
        // blend_add leaves transparency alone; is_transparent() accepts additive blending by
        // itself.
        while (flags >> f) {
            if (f == "unshaded") shading = Shading::Unshaded;
            else if (f == "transparent") transparency = Transparency::Alpha;
            else if (f == "blend_add") blend = BlendMode::Add;
            else if (f == "cull_none") cull = CullMode::None;
            else if (f == "no_depth_write") depth_write = false;
            else if (f == "no_depth_test") no_depth_test = true;
            else if (f == "one_layer") one_layer = true;
            else logf("Shader {}: unknown surface flag \"{}\" ignored", name_, f);
        }
    }
    // Group 1 is the type, 2 the name and 4 the initialiser. Without an initialiser group 4 is
    // empty, which parse_default() turns into zero.
    static const std::regex uniform(R"(\buniform\s+(float|vec2|vec3|vec4)\s+(\w+)\s*(=\s*([^;]*))?;)");
    for (auto it = std::sregex_iterator(source_.begin(), source_.end(), uniform); it != std::sregex_iterator(); ++it) {
        const std::string pname = (*it)[2].str();
        if (pname.rfind("u_", 0) == 0) continue;  // built-in names
        params_.push_back({pname, parse_default((*it)[1].str(), (*it)[4].str())});
    }
    has_vertex_ = std::regex_search(source_, std::regex(R"(\bvoid\s+vertex\s*\()"));
    if (!std::regex_search(source_, std::regex(R"(\bvoid\s+fragment\s*\()"))) {
        logf("Shader {}: no fragment() function; drawing it plain", name_);
        broken_ = true;
    }
}

std::shared_ptr<const Shader> Shader::from_source(std::string source, std::string name) {
    return std::make_shared<const Shader>(std::move(source), std::move(name));
}

// Never returns null: for an unreadable file the empty source has no fragment(), so the
// constructor marks the shader broken.
std::shared_ptr<const Shader> Shader::from_file(const std::string& path) {
    auto text = os::read_file(path);
    if (!text) {
        logf("Shader {}: cannot read the file; drawing it plain", path);
        auto s = std::make_shared<const Shader>("", path);
        return s;
    }
    return std::make_shared<const Shader>(std::move(*text), path);
}

// The pointer leads into params_ and is valid only while the shader lives.
const Shader::Param* Shader::find_param(const std::string& pname) const {
    for (const auto& p : params_)
        if (p.name == pname) return &p;
    return nullptr;
}

// The shader must not be null. Modes are copied, so changing them on this material leaves the
// shader and its other materials as they were.
ShaderMaterial::ShaderMaterial(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    transparency = shader_->transparency;
    blend = shader_->blend;
    shading = shader_->shading;
    cull = shader_->cull;
    depth_write = shader_->depth_write;
    no_depth_test = shader_->no_depth_test;
    one_layer = shader_->one_layer;
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::from_source(std::string source, std::string name) {
    return std::make_shared<ShaderMaterial>(Shader::from_source(std::move(source), std::move(name)));
}

std::shared_ptr<ShaderMaterial> ShaderMaterial::from_file(const std::string& path) {
    return std::make_shared<ShaderMaterial>(Shader::from_file(path));
}

// Types must match exactly, with no conversion: a vec3 given to a vec4 parameter is refused. This
// keeps values_ limited to declared names with their declared types.
void ShaderMaterial::set_value(const std::string& pname, ShaderParam v) {
    const Shader::Param* p = shader_->find_param(pname);
    if (!p) {
        logf("Shader {}: no parameter \"{}\"", shader_->name(), pname);
        return;
    }
    if (p->default_value.index() != v.index()) {
        logf("Shader {}: parameter \"{}\" is a {}, not a {}", shader_->name(), pname, type_name(p->default_value),
             type_name(v));
        return;
    }
    values_[pname] = v;
}

void ShaderMaterial::set_param(const std::string& pname, float v) { set_value(pname, v); }
void ShaderMaterial::set_param(const std::string& pname, const glm::vec2& v) { set_value(pname, v); }
void ShaderMaterial::set_param(const std::string& pname, const glm::vec3& v) { set_value(pname, v); }
void ShaderMaterial::set_param(const std::string& pname, const glm::vec4& v) { set_value(pname, v); }
// Only a declared vec3 drops the alpha. Everything else goes on as a vec4, so set_value() reports
// unknown names and other types. Channels are stored as given, without conversion to linear.
void ShaderMaterial::set_param(const std::string& pname, const Color& c) {
    const Shader::Param* p = shader_->find_param(pname);
    if (p && p->default_value.index() == 2) set_value(pname, glm::vec3(c.r, c.g, c.b));
    else set_value(pname, glm::vec4(c.r, c.g, c.b, c.a));
}

// Looks at the set values first, then the shader's default, so only an undeclared name gives
// nullopt.
std::optional<ShaderParam> ShaderMaterial::param(const std::string& pname) const {
    if (auto it = values_.find(pname); it != values_.end()) return it->second;
    if (const Shader::Param* p = shader_->find_param(pname)) return p->default_value;
    return std::nullopt;
}

}  // namespace zd

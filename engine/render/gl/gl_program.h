#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace zd {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false and leaves the compiler's log in `error`.
    bool build(const std::string& vertex, const std::string& fragment, std::string& error);
    bool ok() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // -1 when the program has no such (active) uniform.
    GLint loc(const char* name);

    // Frame number the per-frame uniforms were last set for.
    unsigned long long frame = 0;

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locs_;
};

}  // namespace zd

#pragma once
// A linked GLSL 330 program and its uniform locations by name. Needs a current OpenGL 3.3 context.

#include <map>
#include <string>

#include "platform/services/result.h"

namespace render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; fails with the compiler's or linker's message.
    engine::Status build(const char* vertexSource, const char* fragmentSource);
    void use() const;
    /// Location of a uniform (-1 when the program has none of that name; setting it is then a no-op).
    int uniform(const std::string& name);
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
    std::map<std::string, int> uniforms_;
};

}  // namespace render

/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers uniform
 * locations by name. build() has to succeed before use() and uniform() are of any use.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

namespace render {

namespace {
// The shader name reaches the caller through out even when compilation fails, so build() can
// delete it on every path.
engine::Status compile(GLenum kind, const char* source, GLuint& out) {
    out = glCreateShader(kind);
    glShaderSource(out, 1, &source, nullptr);
    glCompileShader(out);
    GLint ok = 0;
    glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return engine::okStatus();
    char text[2048] = {};
    glGetShaderInfoLog(out, sizeof text, nullptr, text);
    return engine::fail(std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text);
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

engine::Status GlProgram::build(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = 0, fs = 0;
    engine::Status built = compile(GL_VERTEX_SHADER, vertexSource, vs);
    if (built) built = compile(GL_FRAGMENT_SHADER, fragmentSource, fs);
    if (built) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char text[2048] = {};
            glGetProgramInfoLog(id_, sizeof text, nullptr, text);
            built = engine::fail(std::string("link: ") + text);
        }
    }
    // Once attached, a shader flagged for deletion lives on until the program lets go of it, so
    // this is right after a successful link too.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return built;
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name.c_str());
    // A result of -1 is remembered as well, so a name looked up before the program is linked would
    // stay missing.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace render

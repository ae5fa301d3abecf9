#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace lr {

// A linked GLSL program. Owns the GL object; move-only.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    ~GlProgram();

    // Compiles and links; on failure sets *error to the compiler's or linker's message, naming `name`.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);

    GLuint id() const { return _id; }
    void Use() const { glUseProgram(_id); }
    // -1 for a uniform the program does not use (setting it is then a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

} // namespace lr

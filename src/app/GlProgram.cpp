/*
 * Compiles a vertex and a fragment shader, links them, and keeps the resulting GL program under
 * single ownership. Build replaces the held program only after a successful link, so a failed
 * rebuild leaves the old one usable.
 */
#include "app/GlProgram.h"

#include <utility>
#include <vector>

namespace lr {

namespace {

// Returns the shader, which the caller must delete, or 0 with the compiler's message in log.
GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so that an empty log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

// The source is left with 0, which its destructor skips, so the program is deleted once.
GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id)
            glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (_id)
        glDeleteProgram(_id);
}

// The error pointer must not be null: it is written on each failure path.
bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vertex) {
        *error = "the " + name + " vertex shader does not compile: " + log;
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        *error = "the " + name + " fragment shader does not compile: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they go away with the program, so no failure
    // path below has to free them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        *error = "the " + name + " shaders do not link: " + std::string(text.data());
        return false;
    }
    if (_id)
        glDeleteProgram(_id);
    _id = program;
    return true;
}

} // namespace lr

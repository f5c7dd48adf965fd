/*
 * Compiles two shaders and links them into a program; a failure at any stage deletes what was
 * made, puts GL's log into the error text and returns 0.
 */
#include "host/sdl/GlShaders.h"

#include <epoxy/gl.h>

namespace Korvo3D {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("a shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned LinkShaders(const char* vertex, const char* fragment, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment shader is tried only once the vertex shader has compiled, so error keeps the
    // first failure and f is 0 in either case.
    const GLuint f = v != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (f == 0) {
        // v may be 0 here, which GL ignores.
        glDeleteShader(v);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked by this: GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string("a shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace Korvo3D

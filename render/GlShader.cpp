/*
 * Builds a GL program from two pieces of GLSL text and turns a compile or link failure into a
 * message with the driver's log. When a step fails, the objects made so far are deleted and 0 is
 * returned, so the caller has a program to delete only when the result is not 0.
 */
#include "render/GlShader.h"

#include <fmt/format.h>

namespace Render {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The driver's length counts the closing zero. One byte is kept even for an empty log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // Going through c_str() cuts the text at the first zero, keeping the terminator out of the
    // message.
    return log.c_str();
}

GLuint Compile(GLenum stage, const std::string& source, const char* name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = fmt::format("shader \"{}\" does not compile: {}", name, InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const std::string& prelude, const char* vertex, const char* fragment,
                   const char* name, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertex, name, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader deleted while attached lives on until its program is deleted, so the program is now
    // its sole owner.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("shader \"{}\" does not link: {}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace Render

/*
 * Builds a GL program from two shader texts: each is adapted to the context, compiled, and then
 * both are linked. A failure at any stage returns false with the log in `error`. The object owns
 * its program, and GpuMemory's count goes up only on a successful link and down when such a
 * program is deleted. A GL context must be current throughout.
 */
#include "engine/render/GLProgram.h"

#include <GLES3/gl3.h>

#include "engine/render/GpuMemory.h"

#include <vector>

namespace engine {

namespace {

std::string ForContext(const char* source, bool desktopGL, const std::string& defines) {
    std::string s = source;
    const std::string es = "#version 300 es";
    // The version line is swapped only when it is the very start of the source; even a leading
    // newline would leave it as it is.
    if (desktopGL && s.rfind(es, 0) == 0) s.replace(0, es.size(), "#version 330 core");
    if (!defines.empty()) {
        const size_t eol = s.find('\n');
        // GLSL wants #version before anything else, so the defines go in after the first line.
        // They must end in a newline, or the last one runs into the source's next line.
        s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
    }
    return s;
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed byte keeps the text terminated even when GL reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram::~GLProgram() {
    if (program_) {
        glDeleteProgram(program_);
        GpuMemory::ProgramDeleted();
    }
}

bool GLProgram::Build(const char* vertexSource, const char* fragmentSource, bool desktopGL,
                      std::string& error, const std::string& defines) {
    const GLuint vs =
        Compile(GL_VERTEX_SHADER, ForContext(vertexSource, desktopGL, defines), error);
    if (!vs) return false;
    const GLuint fs =
        Compile(GL_FRAGMENT_SHADER, ForContext(fragmentSource, desktopGL, defines), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    // Both stages have compiled by now, so a compile error leaves the previous program usable; a
    // link error does not.
    if (program_) {
        glDeleteProgram(program_);
        GpuMemory::ProgramDeleted();
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len) + 1);
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        // Zero keeps the destructor from counting down a program that was never counted.
        program_ = 0;
        return false;
    }
    GpuMemory::ProgramCreated();
    return true;
}

void GLProgram::Use() const {
    glUseProgram(program_);
}
int GLProgram::Uniform(const char* name) const {
    // Gives -1 for a name that is not an active uniform. Locations belong to one link, so ask
    // again after another Build.
    return glGetUniformLocation(program_, name);
}

}  // namespace engine

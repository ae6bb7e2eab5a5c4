#pragma once

#include <string>

namespace engine {

// A linked GL shader program. Sources are written for GLSL ES 3.00; on a desktop GL 3.3 core
// context their version line is swapped for "#version 330 core", which accepts the same
// language. `defines` ("#define NAME 1" lines) go after the version line of both stages, so
// one source makes the variants that quality levels choose between.
class GLProgram {
  public:
    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // False with `error` holding the compiler's or linker's log.
    bool Build(const char* vertexSource, const char* fragmentSource, bool desktopGL,
               std::string& error, const std::string& defines = {});
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

  private:
    unsigned program_ = 0;
};

}  // namespace engine

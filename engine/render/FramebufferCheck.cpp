/*
 * Asks GL whether the bound framebuffer can be drawn into and turns a refusal into one logged
 * error with a readable reason. A file-wide switch can replace GL's answer, so the failure path
 * can be run on any machine. Nothing is bound here: the caller's target must already be bound to
 * GL_FRAMEBUFFER.
 */
#include "engine/render/FramebufferCheck.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Stays in force for every later check until SetFailAll(false).
bool failAll = false;

const char* StatusName(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "an attachment is incomplete";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "nothing is attached";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
            return "the attachments' sizes differ";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "this combination of formats is not supported";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "the attachments' sample counts differ";
        case GL_FRAMEBUFFER_UNDEFINED:
            return "no framebuffer is bound";
        default:
            // Null makes Complete print the raw number instead, which also covers the 0 that
            // glCheckFramebufferStatus returns on a GL error.
            return nullptr;
    }
}

}  // namespace

bool FramebufferCheck::Complete(const char* target) {
    const GLenum status =
        failAll ? GL_FRAMEBUFFER_UNSUPPORTED : glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    std::string why;
    if (const char* name = StatusName(status)) {
        why = name;
    } else {
        char code[32];
        std::snprintf(code, sizeof code, "status 0x%04x", static_cast<unsigned>(status));
        why = code;
    }
    Log::Error(std::string("render: the GPU cannot draw into ") + target + " (" + why +
               "); drawing without it");
    return false;
}

void FramebufferCheck::SetFailAll(bool fail) {
    failAll = fail;
}

}  // namespace engine

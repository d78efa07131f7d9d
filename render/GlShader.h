#pragma once

#include <string>

#include "render/Gl.h"

namespace Render {

// A program from a vertex and a fragment stage, each prefixed with `prelude` (the #version
// line); 0 with `error` naming the shader and the driver's log when it fails.
GLuint LinkProgram(const std::string& prelude, const char* vertex, const char* fragment,
                   const char* name, std::string& error);

}  // namespace Render

#pragma once

#include <cstddef>
#include <string>

#include "render/Gl.h"

namespace Render {

// A program from a vertex and a fragment stage, each prefixed with `prelude` (the #version
// line); 0 with `error` naming the shader and the driver's log when it fails.
GLuint LinkProgram(const std::string& prelude, const char* vertex, const char* fragment,
                   const char* name, std::string& error);

// A byte offset into the bound vertex buffer, as glVertexAttribPointer takes it.
inline const void* AttributeOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace Render

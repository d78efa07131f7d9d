#pragma once

// The OpenGL entry points, declared for direct linking against the system's GL library.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

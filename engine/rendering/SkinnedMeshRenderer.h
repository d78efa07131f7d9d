#pragma once

#include "engine/rendering/MeshRenderer.h"

namespace Engine {

// The animated characters' renderer. The models here have no bones, so it draws like a
// MeshRenderer and is found among them.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;
};

}  // namespace Engine

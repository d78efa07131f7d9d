#pragma once

#include <string>

#include "engine/rendering/Renderer.h"

namespace Engine {

// A renderer of a procedural model named by `mesh` ("Cube", "Sphere", "Plane", "TilePlatform",
// "Castle1", ...). The names are keys of the desktop renderer's model table, so new models need
// no change here; an empty or unknown name draws nothing.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string meshName) : mesh(std::move(meshName)) {}

    std::string mesh;
};

}  // namespace Engine

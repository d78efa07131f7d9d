#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UiDrawList.h"
#include "render/MeshLibrary.h"

namespace Render {

// One drawn copy of a model: its object-to-world matrix (column-major) and its material's
// colours. Laid out as the GPU's per-instance attributes read it.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
};

// A corner of a particle billboard, already in world space; u and v run from -1 to 1 across the
// quad (the shader rounds it into a soft disc).
struct ParticleVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

// What one frame draws: per model the copies to draw, the camera's matrices and the particle
// billboards. Buffers keep their capacity from frame to frame.
struct DrawList {
    bool hasCamera = false;
    Engine::Matrix4x4 view;
    Engine::Matrix4x4 projection;
    Engine::Matrix4x4 viewProjection;
    Engine::Vector3 cameraForward;  // world space
    Engine::Color clearColor;
    // Indexed by model id of the MeshLibrary.
    std::vector<std::vector<Instance>> batches;
    std::vector<ParticleVertex> particles;  // triangle list
    int instanceCount = 0;
    // Where on screen the scene can draw, in normalised device coordinates (x, y in [-1, 1]):
    // every instance's model bounds and every particle, projected. Elsewhere the frame shows
    // the clear colour. Empty (min > max) when nothing is drawn.
    float sceneMin[2] = {1.0f, 1.0f};
    float sceneMax[2] = {-1.0f, -1.0f};
    // The interface, drawn over the scene.
    Engine::UiDrawList ui;

    void Clear();
    const std::vector<Instance>& For(int modelId) const {
        return batches[static_cast<std::size_t>(modelId)];
    }
};

// Reads the scene into a DrawList: every enabled MeshRenderer on an active object (the
// engine's Renderer::All()) with the model its `mesh` names, through the main camera, every
// live particle of the systems drawn in the world as a billboard facing the camera (size in
// world units), and the interface's canvases. An unknown model name draws a small cube and is
// logged once; an empty one draws nothing, and neither does a backdrop model (the clear colour
// shows it).
class DrawListBuilder {
public:
    explicit DrawListBuilder(const MeshLibrary& library) : _library(library) {}

    // The light backdrop: the ground model's colour as the light shows its top, so that the
    // ground plane's edge never shows.
    static constexpr Engine::Color kBackground{0.786f, 0.892f, 0.805f, 1.0f};

    void Build(DrawList& list);

private:
    void AddParticles(DrawList& list, const Engine::Vector3& right, const Engine::Vector3& up);
    static void GrowSceneRect(DrawList& list, const Engine::Vector4& clip);

    const MeshLibrary& _library;
    std::unordered_set<std::string> _warned;
};

}  // namespace Render

/*
 * Turns the engine's scene into one frame's DrawList. Build resets the list, builds the interface,
 * picks a camera, groups mesh renderers into per-model batches and then expands particles into
 * triangles. What it adds to the world also passes through GrowSceneRect, which widens the screen
 * rectangle the scene can cover.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ParticleSystem.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"

namespace Render {

namespace {

using Engine::Color;
using Engine::Matrix4x4;
using Engine::Vector3;

void Store(const Color& c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void Store(const Matrix4x4& m, float* out) {
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// M * Translate(center) * Scale(size): the unit box stretched over `bounds`.
Matrix4x4 FitToBounds(const Matrix4x4& m, const Engine::Bounds& bounds) {
    const Vector3 c = bounds.center(), s = bounds.size();
    Matrix4x4 out = m;
    // Scaling three columns and moving the origin gives the product directly. With centre y = 1
    // and size y = 2, the box's top at 0.5 lands at 1 + 0.5 * 2 = 2.
    out.SetColumn(0, m.GetColumn(0) * s.x);
    out.SetColumn(1, m.GetColumn(1) * s.y);
    out.SetColumn(2, m.GetColumn(2) * s.z);
    out.SetColumn(3, m * Engine::Vector4(c.x, c.y, c.z, 1.0f));
    return out;
}

// Null only when there is neither a main camera nor one in the engine's list; Build then adds no
// scene.
const Engine::Camera* DrawingCamera() {
    if (const Engine::Camera* main = Engine::Camera::main()) return main;
    const auto& all = Engine::Camera::allCameras();
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void DrawList::Clear() {
    hasCamera = false;
    // Min above max means empty; a first point at x = 0.2 pulls both ends to 0.2.
    sceneMin[0] = sceneMin[1] = 1.0f;
    sceneMax[0] = sceneMax[1] = -1.0f;
    // The inner vectors are cleared one by one, since clearing `batches` itself would destroy them
    // and free their memory.
    for (auto& batch : batches) batch.clear();
    particles.clear();
    instanceCount = 0;
    ui.Clear();
}

void DrawListBuilder::Build(DrawList& list) {
    list.Clear();
    list.batches.resize(static_cast<std::size_t>(_library.size()));
    list.clearColor = kBackground;
    // Comes before the camera check, so the interface is built even in a scene without a camera.
    list.ui.Build();

    const Engine::Camera* camera = DrawingCamera();
    if (!camera) return;
    list.hasCamera = true;
    list.view = camera->worldToCameraMatrix();
    list.projection = camera->projectionMatrix();
    list.viewProjection = list.projection * list.view;
    const Engine::Transform& cameraTransform = camera->transform();
    list.cameraForward = cameraTransform.forward();

    for (Engine::Renderer* renderer : Engine::Renderer::All()) {
        auto* meshRenderer = dynamic_cast<Engine::MeshRenderer*>(renderer);
        if (!meshRenderer || meshRenderer->mesh.empty()) continue;
        int id = _library.Find(meshRenderer->mesh);
        if (id == MeshLibrary::kNone) {
            // The set outlives the frame and insert succeeds once per name, so many objects
            // sharing an unknown name give a single warning.
            if (_warned.insert(meshRenderer->mesh).second)
                Engine::Debug::LogWarningFormat(
                    "Renderer: no model named \"{}\" (on \"{}\"); a small cube stands in",
                    meshRenderer->mesh, meshRenderer->gameObject().name());
            id = _library.fallback();
        }
        // Tested before an instance is added, so a backdrop does not widen the scene rectangle
        // either.
        if (_library.model(id).backdrop) continue;
        const Matrix4x4& world = meshRenderer->transform().localToWorldMatrix();
        Instance& instance = list.batches[static_cast<std::size_t>(id)].emplace_back();
        const MeshLibrary::Model& model = _library.model(id);
        const Matrix4x4 toWorld =
            model.fitToBounds ? FitToBounds(world, meshRenderer->localBounds) : world;
        Store(toWorld, instance.model);
        const Matrix4x4 toClip = list.viewProjection * toWorld;
        const Vector3 lo = model.mesh.bounds.min(), hi = model.mesh.bounds.max();
        // The bits of `corner` pick low or high per axis: 5 is binary 101, giving hi.x, lo.y,
        // hi.z. All eight are projected because rotation and perspective can make any of them
        // outermost.
        for (int corner = 0; corner < 8; ++corner)
            GrowSceneRect(
                list, toClip * Engine::Vector4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                               corner & 4 ? hi.z : lo.z, 1.0f));
        const auto& material = meshRenderer->material();
        Store(material ? material->color() : Color::white, instance.color);
        Store(material && material->HasProperty("_EmissionColor")
                  ? material->GetColor("_EmissionColor")
                  : Color::clear,
              instance.emission);
        ++list.instanceCount;
    }
    AddParticles(list, cameraTransform.right(), cameraTransform.up());
}

void DrawListBuilder::GrowSceneRect(DrawList& list, const Engine::Vector4& clip) {
    // A point at or behind a perspective camera's plane projects nowhere sensible: the whole
    // screen, to be safe.
    if (clip.w <= 1e-6f) {
        list.sceneMin[0] = list.sceneMin[1] = -1.0f;
        list.sceneMax[0] = list.sceneMax[1] = 1.0f;
        return;
    }
    // Dividing by w gives device coordinates, which are not clamped: x = 6 with w = 4 gives 1.5,
    // beyond the screen's edge.
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    list.sceneMin[0] = std::min(list.sceneMin[0], x);
    list.sceneMin[1] = std::min(list.sceneMin[1], y);
    list.sceneMax[0] = std::max(list.sceneMax[0], x);
    list.sceneMax[1] = std::max(list.sceneMax[1], y);
}

void DrawListBuilder::AddParticles(DrawList& list, const Vector3& right, const Vector3& up) {
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1), both wound counter-clockwise in
    // the right-up plane.
    constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::Active()) {
        if (!system->drawInWorld || system->Particles().empty()) continue;
        const bool local = system->simulationSpace == Engine::ParticleSimulationSpace::Local;
        const Matrix4x4& toWorld = system->transform().localToWorldMatrix();
        for (const Engine::Particle& p : system->Particles()) {
            // Only the position goes through the system's matrix, so its scale and rotation do not
            // alter a billboard's size or turn.
            const Vector3 at = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const float half = 0.5f * p.size;
            const float angle = p.rotation * Engine::Mathf::Deg2Rad;
            // With `half` folded in, r and u are the quad's half-edges turned in the camera's
            // plane: size 2 at 90 degrees gives r = up and u = -right.
            const float c = std::cos(angle) * half, s = std::sin(angle) * half;
            const Vector3 r = right * c + up * s;
            const Vector3 u = up * c - right * s;
            for (const auto& corner : kCorners) {
                const Vector3 v = at + r * corner[0] + u * corner[1];
                GrowSceneRect(list, list.viewProjection * Engine::Vector4(v.x, v.y, v.z, 1.0f));
                list.particles.push_back({v.x, v.y, v.z, p.color.r, p.color.g, p.color.b, p.color.a,
                                          corner[0], corner[1]});
            }
        }
    }
}

}  // namespace Render

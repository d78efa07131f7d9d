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
    out.SetColumn(0, m.GetColumn(0) * s.x);
    out.SetColumn(1, m.GetColumn(1) * s.y);
    out.SetColumn(2, m.GetColumn(2) * s.z);
    out.SetColumn(3, m * Engine::Vector4(c.x, c.y, c.z, 1.0f));
    return out;
}

const Engine::Camera* DrawingCamera() {
    if (const Engine::Camera* main = Engine::Camera::main()) return main;
    const auto& all = Engine::Camera::allCameras();
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void DrawList::Clear() {
    hasCamera = false;
    for (auto& batch : batches) batch.clear();
    particles.clear();
    instanceCount = 0;
}

void DrawListBuilder::Build(DrawList& list) {
    list.Clear();
    list.batches.resize(static_cast<std::size_t>(_library.size()));
    list.clearColor = kBackground;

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
            if (_warned.insert(meshRenderer->mesh).second)
                Engine::Debug::LogWarningFormat(
                    "Renderer: no model named \"{}\" (on \"{}\"); a small cube stands in",
                    meshRenderer->mesh, meshRenderer->gameObject().name());
            id = _library.fallback();
        }
        const Matrix4x4& world = meshRenderer->transform().localToWorldMatrix();
        Instance& instance = list.batches[static_cast<std::size_t>(id)].emplace_back();
        if (_library.model(id).fitToBounds)
            Store(FitToBounds(world, meshRenderer->localBounds), instance.model);
        else
            Store(world, instance.model);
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

void DrawListBuilder::AddParticles(DrawList& list, const Vector3& right, const Vector3& up) {
    // Untinted effects would vanish on the light board: they draw warm instead.
    constexpr Color kUntinted{1.0f, 0.72f, 0.28f, 1.0f};
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::Active()) {
        if (!system->isPlaying()) continue;
        const float duration = std::max(system->duration, 1e-3f);
        float t = std::clamp(system->time() / duration, 0.0f, 1.0f);
        if (system->loop) t = std::fmod(system->time() * 1.5f, 1.0f);
        Color color = system->startColor == Color::white ? kUntinted : system->startColor;
        color.a *= system->loop ? 0.85f : 1.0f - 0.8f * t;
        const Vector3 center = system->transform().position();
        for (int i = 0; i < kParticlesPerSystem; ++i) {
            const float phase = static_cast<float>(i) / kParticlesPerSystem;
            const float local = system->loop ? std::fmod(t + phase, 1.0f) : t;
            const float angle = (phase * 360.0f + 40.0f * local) * Engine::Mathf::Deg2Rad;
            const float radius = system->loop ? 0.06f : 0.08f + 0.3f * local;
            const Vector3 at = center + Vector3(radius * std::cos(angle), 0.08f + 0.3f * local,
                                                radius * std::sin(angle));
            const float half = 0.075f * (1.0f - 0.5f * local);
            const Vector3 r = right * half, u = up * half;
            const Vector3 corners[6] = {at - r - u, at + r - u, at + r + u,
                                        at - r - u, at + r + u, at - r + u};
            for (const Vector3& c : corners)
                list.particles.push_back({c.x, c.y, c.z, color.r, color.g, color.b, color.a});
        }
    }
}

}  // namespace Render

/*
 * Turns the live particles of a ParticleSystem into rotated, tinted sprite quads in the canvas.
 * Taking over a system also switches off its drawing in the world, so it does not appear twice.
 */
#include "engine/ui/UiParticleRenderer.h"

#include <cmath>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

UiParticleRenderer::UiParticleRenderer() {
    raycastTarget = false;
}

UiParticleRenderer::~UiParticleRenderer() = default;

void UiParticleRenderer::SetSprite(std::string_view atlasName) {
    const Sprite* s = UiAtlas::Default().sprite(atlasName);
    // The sprite is copied; an unknown name leaves one without a name, which PopulateMesh draws as
    // plain squares.
    sprite = s ? *s : Sprite();
}

void UiParticleRenderer::SetParticleSystemInstance(GameObject& object) {
    particleSystem = object.GetComponent<ParticleSystem>();
    if (ParticleSystem* system = particleSystem.Get()) system->drawInWorld = false;
}

void UiParticleRenderer::OnEnable() {
    // Repeated here because `particleSystem` is a public field and may have been set without
    // SetParticleSystemInstance.
    if (ParticleSystem* system = particleSystem.Get()) system->drawInWorld = false;
}

// Local particles are points of this element's rectangle space; world ones are brought into it.
void UiParticleRenderer::PopulateMesh(UiMesh& mesh) const {
    const ParticleSystem* system = particleSystem.Get();
    if (!system) return;
    const bool world = system->simulationSpace == ParticleSimulationSpace::World;
    const Color tint = drawColor();
    const Sprite& s = sprite.name.empty() ? UiAtlas::Default().whitePixel() : sprite;
    const Vector2 u00 = s.UvAt({0, 0}), u10 = s.UvAt({1, 0}), u11 = s.UvAt({1, 1}),
                  u01 = s.UvAt({0, 1});
    for (const Particle& p : system->Particles()) {
        const Vector3 at =
            world ? transform().InverseTransformPoint(p.position) : p.position * scale;
        const float half = 0.5f * p.size * scale;
        const float rad = p.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        // `ax` and `ay` run from the centre to the middle of two neighbouring sides. With size 2,
        // scale 10 and no rotation they are (10, 0) and (0, 10), which gives a quad 20 units wide.
        const Vector2 centre{at.x, at.y}, ax{cs, sn}, ay{-sn, cs};
        const Vector2 p00 = centre - ax - ay, p10 = centre + ax - ay, p11 = centre + ax + ay,
                      p01 = centre - ax + ay;
        const Color color = p.color * tint;
        // The two triangles share the diagonal from p00 to p11.
        mesh.AddTriangle(p00, p01, p11, u00, u01, u11, color);
        mesh.AddTriangle(p00, p11, p10, u00, u11, u10, color);
    }
}

}  // namespace Engine

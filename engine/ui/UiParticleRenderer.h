#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class GameObject;
class ParticleSystem;

// Draws a ParticleSystem's live particles inside the canvas, as sprite quads in this element's
// rectangle space: a particle's position (x, y) times `scale` is a point of the rectangle's
// local space, its size times `scale` the quad's side. The system it renders is drawn here
// instead of in the world. Takes no pointer hits.
class UiParticleRenderer : public Graphic {
public:
    UiParticleRenderer();
    UiParticleRenderer(const UiParticleRenderer& other) = default;
    ~UiParticleRenderer() override;

    Ref<ParticleSystem> particleSystem;
    // Canvas units per unit of the particle system.
    float scale = 1.0f;
    // One without a name draws plain squares (confetti).
    Sprite sprite;

    void SetSprite(std::string_view atlasName);
    // Renders the particle system on `object` (how a burst hands over the system it shows).
    void SetParticleSystemInstance(GameObject& object);

    void PopulateMesh(UiMesh& mesh) const override;
    int texture() const override { return sprite.texture; }
    void OnEnable() override;
};

}  // namespace Engine

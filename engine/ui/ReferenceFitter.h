#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Scales its element so that a layout authored for `referenceSize` canvas units fits inside
// the parent's rectangle, whatever the screen's shape: a portrait layout stays whole on a
// landscape window. Never above `maxScale`; refitted every frame (the window may be resized).
class ReferenceFitter final : public Component {
public:
    Vector2 referenceSize{1080.0f, 1920.0f};
    float maxScale = 1.0f;

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace Engine

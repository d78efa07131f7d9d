#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Material;
}

namespace Extensions {

// Tweens the material's "_EmissionColor" from its current value to `endValue` over `duration`
// seconds, with the material as the tween's target; the tween keeps the material alive.
Engine::Tween DOEmissionColor(std::shared_ptr<Engine::Material> material,
                              const Engine::Color& endValue, float duration);

}  // namespace Extensions

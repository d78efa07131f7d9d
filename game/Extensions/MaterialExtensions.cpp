/*
 * Builds a colour tween from a getter and a setter on one material property, so the start value
 * comes from the material.
 */
#include "game/Extensions/MaterialExtensions.h"

#include <utility>

#include "engine/rendering/Material.h"
#include "engine/tween/TweenShortcuts.h"

namespace Extensions {

namespace {
constexpr const char* kEmissionColor = "_EmissionColor";
}

Engine::Tween DOEmissionColor(std::shared_ptr<Engine::Material> material,
                              const Engine::Color& endValue, float duration) {
    // Owns nothing; the shared_ptr copies in both lambdas keep it valid while the tween holds
    // them.
    Engine::Material* target = material.get();
    return Engine::DOColor([material] { return material->GetColor(kEmissionColor); },
                           [material](Engine::Color c) { material->SetColor(kEmissionColor, c); },
                           endValue, duration)
        .SetTarget(target);
}

}  // namespace Extensions

/*
 * Holds what a reward label needs: references to its parts, two icon names and the timing shared
 * by its rise and fade.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace GameGUI::Animators {

// A "+1" label that rises over a tile and fades out.
class GUIEarnedResourcesAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> containerRect;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Image> resourcesImage;
    Engine::Ref<Engine::Text> resourcesText;
    std::string coinsSprite = "icon/coins";
    std::string woodsSprite = "icon/wood";
    // In the container's own units; Animate multiplies it by the world scale to get pixels.
    float yMove = 150.0f;
    float duration = 0.6f;

    float Duration() const { return duration; }
    Engine::Tween AnimateCoins(std::int32_t coinsValue);
    Engine::Tween AnimateWoods(std::int32_t woodsValue);
    Engine::Tween Animate();

private:
    // Sets icon and text before starting the motion; Animate alone keeps whatever the label
    // already displays.
    Engine::Tween Show(const std::string& sprite, std::int32_t value);
};

}  // namespace GameGUI::Animators

#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace GameGUI {

namespace Animators {
class GUIResourceAdButtonAnimator;
}

// The rewarded-resources offer: a coin or a wood icon and the amount on a button that slides in
// from the screen's edge.
class GUIResourceAdButton : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> coinsContainer;
    Engine::Ref<Engine::RectTransform> woodsContainer;
    Engine::Ref<Engine::Text> valueText;
    Engine::Ref<Animators::GUIResourceAdButtonAnimator> animator;

    void SetCoins(std::int32_t value);
    void SetWoods(std::int32_t value);
    void SetIsHidden(bool isHidden, bool isAnimated, float duration);

private:
    void SetValue(bool coins, std::int32_t value);
};

}  // namespace GameGUI

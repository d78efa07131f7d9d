#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace GameGUI::Animators {

// The "+20" flash beside a counter: pops in, holds, fades out.
class GUIResourceAddValueAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float showSeconds = 0.25f;
    float holdSeconds = 0.8f;
    float hideSeconds = 0.4f;

    void Animate(std::int32_t value);

private:
    Engine::Tween _flash;
};

}  // namespace GameGUI::Animators

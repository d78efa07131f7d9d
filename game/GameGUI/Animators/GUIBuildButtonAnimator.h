#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace GameGUI::Animators {

// Shrinks a build button while it is held and brings it back afterwards.
class GUIBuildButtonAnimator : public Engine::Component {
public:
    float upScale = 0.85f;
    Engine::Ease upScaleEase = Engine::Ease::OutBack;
    float upDownDuration = 0.1f;

    // Stops the running scale tween where it is, then tweens to full size (isUp) or to upScale.
    Engine::Tween AnimatePointed(bool isUp);

private:
    Engine::Tween _currentUpDownAnimation;
};

}  // namespace GameGUI::Animators

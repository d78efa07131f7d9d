/*
 * Scales a build button between its pressed and its full size. Killing the previous tween first
 * keeps two tweens from driving the scale at once; the new one starts from wherever the old one
 * stopped and runs on unscaled time.
 */
#include "game/GameGUI/Animators/GUIBuildButtonAnimator.h"

#include "engine/tween/TweenShortcuts.h"

namespace GameGUI::Animators {

Engine::Tween GUIBuildButtonAnimator::AnimatePointed(bool isUp) {
    _currentUpDownAnimation.Kill(false);
    const float scale = isUp ? 1.0f : upScale;
    _currentUpDownAnimation =
        Engine::DOScale(transform(), scale, upDownDuration).SetEase(upScaleEase).SetUpdate(true);
    return _currentUpDownAnimation;
}

}  // namespace GameGUI::Animators

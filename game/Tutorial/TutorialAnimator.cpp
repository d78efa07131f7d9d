#include "game/Tutorial/TutorialAnimator.h"

namespace Tutorial {

void TutorialAnimator::ShowBuildAnimation(Engine::Vector3 startPosition,
                                          Engine::Vector3 targetScreenPosition) {
    StopCurrentAnimation(false);
    _startPosition = startPosition;
    _targetScreenPosition = targetScreenPosition;
    _isShowing = true;
}

void TutorialAnimator::StopCurrentAnimation(bool animated) {
    _isFadingOut = animated && _isShowing;
    _isShowing = false;
    _isPaused = false;
}

void TutorialAnimator::SetPaused(bool isPaused) {
    if (_isShowing) _isPaused = isPaused;
}

}  // namespace Tutorial

#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/Tutorial/TutorialAnimatorProfile.h"

namespace Tutorial {

// The hand that shows where to drop a building: it slides from the build button to the tile's
// screen point and repeats until the hint is stopped. This component keeps what the hand shows
// and whether it is paused; drawing it belongs to the interface.
class TutorialAnimator : public Engine::Component {
public:
    std::shared_ptr<const Animation_Profiles::TutorialAnimatorProfile> animatorProfile;

    void Awake() override { StopCurrentAnimation(false); }

    void ShowBuildAnimation(Engine::Vector3 startPosition, Engine::Vector3 targetScreenPosition);
    // Animated: the hand fades out over the profile's fade time; otherwise it goes at once.
    void StopCurrentAnimation(bool animated);
    void SetPaused(bool isPaused);

    bool IsShowing() const { return _isShowing; }
    bool IsFadingOut() const { return _isFadingOut; }
    bool IsPaused() const { return _isPaused; }
    Engine::Vector3 StartPosition() const { return _startPosition; }
    Engine::Vector3 TargetScreenPosition() const { return _targetScreenPosition; }

private:
    bool _isShowing = false;
    bool _isFadingOut = false;
    bool _isPaused = false;
    Engine::Vector3 _startPosition;
    Engine::Vector3 _targetScreenPosition;
};

}  // namespace Tutorial

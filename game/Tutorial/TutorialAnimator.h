#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/Tutorial/TutorialAnimatorProfile.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Tutorial {

// The interface's pointing hand. The build hint slides it from a build button to a tile's screen
// point and repeats; the tap hint presses it on one spot. Both loop on unscaled time, so they
// play while the match is frozen, until they are stopped.
class TutorialAnimator : public Engine::Component {
public:
    // Moved across the screen; the hands sit in it with their fingertips at its origin.
    Engine::Ref<Engine::RectTransform> handContainerTransform;
    // The tap hint's hand and the build hint's; each fades with the pictures below it.
    Engine::Ref<Engine::Image> leftHandImage;
    Engine::Ref<Engine::Image> rightHandImage;
    std::shared_ptr<const Animation_Profiles::TutorialAnimatorProfile> animatorProfile;

    void Awake() override { StopCurrentAnimation(false); }
    void OnDestroy() override;

    // Screen positions in pixels, y up (world positions of the overlay canvas).
    Engine::Tween ShowBuildAnimation(Engine::Vector3 startPosition,
                                     Engine::Vector3 targetScreenPosition);
    Engine::Tween ShowTapOnSpeedButtonAnimation(Engine::Vector3 rectPosition);
    // Animated: the hands fade out over the profile's fade time, then the hand goes (the fade is
    // returned, and it is not the current tween); otherwise it goes at once.
    std::optional<Engine::Sequence> StopCurrentAnimation(bool animated);
    void SetPaused(bool isPaused);

    // A hint is on screen (not counting a fade-out).
    bool IsShowing() const { return _isShowing; }
    bool IsFadingOut() const { return _fade.IsActive(); }
    bool IsPaused() const { return _isPaused; }
    Engine::Vector3 StartPosition() const { return _startPosition; }
    Engine::Vector3 TargetScreenPosition() const { return _targetScreenPosition; }
    const Engine::Tween& CurrentTween() const { return _currentTween; }

private:
    // Shows one hand at `position`, fading it in; the other hides.
    void Present(Engine::Image* shown, Engine::Image* hidden, Engine::Vector3 position);
    Engine::Tween FadeTo(Engine::Image& hand, float opacity) const;
    void KillAndDeactivate();
    const Animation_Profiles::TutorialAnimatorProfile& Profile() const;

    Engine::Tween _currentTween;
    Engine::Tween _fadeIn;
    Engine::Sequence _fade;
    bool _isShowing = false;
    bool _isPaused = false;
    Engine::Vector3 _startPosition;
    Engine::Vector3 _targetScreenPosition;
};

}  // namespace Tutorial

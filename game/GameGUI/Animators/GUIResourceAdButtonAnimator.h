#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace GameGUI::Animators {

// Slides the offer button's content in from the screen's edge and runs its countdown ring; all
// of it on real time, so the game's speed and pause do not touch it.
class GUIResourceAdButtonAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::Image> progressImage;
    Engine::Ref<Engine::RectTransform> contentTransform;
    float hiddenXValue = 400.0f;
    float duration = 0.35f;
    Engine::Ease ease = Engine::Ease::OutBack;
    float startProgress = 1.0f;
    float endProgress = 0.0f;

    // Animated: a tween of the content's anchored x; otherwise it is set at once and no tween
    // comes back.
    Engine::Tween MoveToX(float x, bool animated);
    Engine::Tween DOProgress(float seconds);
    Engine::Tween DOShow(bool animated, float seconds);
    Engine::Tween DOHide(bool animated);

    // The content is at the shown place or on its way there.
    bool IsShown() const { return _isShown; }
    const Engine::Tween& CurrentAnimation() const { return _currentAnimation; }

private:
    void StopCurrent();

    Engine::Tween _currentAnimation;
    bool _isShown = false;
};

}  // namespace GameGUI::Animators

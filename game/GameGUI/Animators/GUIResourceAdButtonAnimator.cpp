/*
 * Moves the offer button in and out and drains its progress ring. DOShow and DOHide first stop
 * what is running, then build the new motion from MoveToX and DOProgress and keep it as the
 * current animation. An empty tween stands for nothing to play, which is why callers test IsActive
 * before using one.
 */
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameGUI::Animators {

Engine::Tween GUIResourceAdButtonAnimator::MoveToX(float x, bool animated) {
    auto* content = contentTransform.Get();
    if (!content) return {};
    if (!animated) {
        content->SetAnchoredPosition({x, content->anchoredPosition().y});
        return {};
    }
    const Engine::Ref<Engine::RectTransform> ref(content);
    Engine::Tween tween =
        Engine::Tweens::To([ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
                           [ref](float value) {
                               // The y is read again at each step, so a change made to it
                               // elsewhere during the slide is kept.
                               if (ref)
                                   ref->SetAnchoredPosition({value, ref->anchoredPosition().y});
                           },
                           x, duration);
    tween.SetEase(ease).SetUpdate(true).SetTarget(content);
    return tween;
}

Engine::Tween GUIResourceAdButtonAnimator::DOProgress(float seconds) {
    auto* image = progressImage.Get();
    if (!image) return {};
    const Engine::Ref<Engine::Image> ref(image);
    // Set while the tween is being built, so in DOShow the ring already stands at startProgress
    // during the slide that precedes the countdown.
    image->fillAmount = startProgress;
    Engine::Tween tween = Engine::Tweens::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                                             [ref](float value) {
                                                 if (ref) ref->fillAmount = value;
                                             },
                                             endProgress, seconds);
    tween.SetEase(Engine::Ease::Linear).SetUpdate(true).SetTarget(image);
    return tween;
}

// Killing without completing leaves the content where it is, so a hide in the middle of a show
// slides back from that point.
void GUIResourceAdButtonAnimator::StopCurrent() {
    if (_currentAnimation.IsActive()) _currentAnimation.Kill(false);
    _currentAnimation = {};
}

Engine::Tween GUIResourceAdButtonAnimator::DOShow(bool animated, float seconds) {
    StopCurrent();
    _isShown = true;
    if (auto* image = progressImage.Get()) image->fillAmount = 1.0f;
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    // The countdown is appended after the slide: with the default 0.35 s and 5 seconds asked for,
    // the whole runs 5.35 s. Not animated, the content jumps to 0 and the sequence holds the
    // countdown alone.
    if (Engine::Tween move = MoveToX(0.0f, animated); move.IsActive()) sequence.Append(move);
    if (Engine::Tween progress = DOProgress(seconds); progress.IsActive())
        sequence.Append(progress);
    sequence.SetUpdate(true);
    _currentAnimation = sequence;
    return _currentAnimation;
}

Engine::Tween GUIResourceAdButtonAnimator::DOHide(bool animated) {
    StopCurrent();
    _isShown = false;
    // Without animation this stores an empty tween, so CurrentAnimation is then not active.
    _currentAnimation = MoveToX(hiddenXValue, animated);
    return _currentAnimation;
}

}  // namespace GameGUI::Animators

/*
 * Fades a popover in and out through its canvas group's alpha and switches its object on and off
 * around the fade. Show and Hide share _fade, and each kills the old fade before starting its own.
 * Without a canvas group both still work, but at once.
 */
#include "game/Kit/Systems/PopoversSystem/GUIPopover.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Kit::Systems::PopoversSystem {

namespace {

Engine::Tween FadeTo(Engine::CanvasGroup& group, float alpha) {
    // The tween can outlive the group, so both lambdas check a Ref.
    const Engine::Ref<Engine::CanvasGroup> ref(&group);
    return Engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                              [ref](float a) {
                                  if (ref) ref->alpha = a;
                              },
                              alpha, GUIPopover::FadeDuration)
        .SetTarget(&group);
}

}  // namespace

Engine::CanvasGroup* GUIPopover::EnsureCanvasGroup() {
    if (!_canvasGroup) _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
    return _canvasGroup.Get();
}

Engine::Task<> GUIPopover::Show(bool animated) {
    Engine::CanvasGroup* group = EnsureCanvasGroup();
    _isShown = true;
    // A fade-out left running would switch the object off after it was shown.
    _fade.Kill(false);
    gameObject().SetActive(true);
    if (!group) co_return;
    if (!animated) {
        group->alpha = 1.0f;
        co_return;
    }
    // An animated show begins at 0 even when it interrupts a half-finished fade-out.
    group->alpha = 0.0f;
    _fade = FadeTo(*group, 1.0f);
    co_await _fade.AwaitCompletion();
}

Engine::Task<> GUIPopover::Hide(bool animated) {
    Engine::CanvasGroup* group = EnsureCanvasGroup();
    _isShown = false;
    _fade.Kill(false);
    if (!animated || !group) {
        if (group) group->alpha = 0.0f;
        gameObject().SetActive(false);
        return Engine::Task<>();
    }
    const Engine::Ref<GUIPopover> self(this);
    // The object stays active until the fade ends, or there would be nothing to see fading.
    _fade = FadeTo(*group, 0.0f).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
    return Engine::Task<>();
}

void GUIPopover::ShowAction(bool animated) {
    Show(animated);
}

}  // namespace Kit::Systems::PopoversSystem

#pragma once

#include "engine/animation/Animator.h"
#include "engine/async/CompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace GameGUI::Animators::PopoverAnimation {

// The animator when it can play a clip now: enabled, on an active object, with a controller.
// Anything else would leave a popover waiting for an event that never comes.
inline Engine::Animator* Playable(const Engine::Ref<Engine::Animator>& animator) {
    Engine::Animator* a = animator.Get();
    if (!a || !a->hasController() || !a->isActiveAndEnabled()) return nullptr;
    return a;
}

// Completes through a copy: the waiter resumed inside may start the next clip, which replaces
// the source.
inline void Complete(Engine::CompletionSource<>& source) {
    Engine::CompletionSource<> copy = source;
    copy.TrySetResult();
}

}  // namespace GameGUI::Animators::PopoverAnimation

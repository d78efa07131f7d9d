/*
 * Runs the level banner's timed show and hide, then switches its animator off once Update sees the
 * Hide clip past its end. Both triggers go through Trigger, which wakes the animator and clears
 * _hiding, so a banner shown again is not put to rest by an earlier hide.
 */
#include "game/GameGUI/GUICurrentLevel.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/async/Delay.h"
#include "engine/ui/Text.h"

namespace GameGUI {

const int GUICurrentLevel::Show = Engine::Animator::StringToHash("Show");
const int GUICurrentLevel::HideTrigger = Engine::Animator::StringToHash("Hide");

Engine::Task<> GUICurrentLevel::ShowWithLevelNumber(std::int32_t levelNumber,
                                                    std::int32_t initDelay,
                                                    std::int32_t timeToShow) {
    const Engine::Ref<GUICurrentLevel> self(this);
    co_await Engine::Delay(initDelay);
    // The component can be destroyed during either wait, so self is checked before a member is
    // touched again.
    if (!self) co_return;
    if (auto* text = levelText.Get()) text->text = std::to_string(levelNumber);
    Trigger(Show);
    co_await Engine::Delay(timeToShow);
    if (!self) co_return;
    Hide();
}

void GUICurrentLevel::Hide() {
    Trigger(HideTrigger);
    // Set after Trigger, which clears it; in the other order Update would never rest the animator.
    _hiding = true;
}

void GUICurrentLevel::Trigger(int id) {
    Engine::Animator* a = animator.Get();
    if (!a) return;
    _hiding = false;
    a->SetEnabled(true);
    a->SetTrigger(id);
}

void GUICurrentLevel::Update() {
    if (!_hiding) return;
    Engine::Animator* a = animator.Get();
    // Past 1 (not at 1, which a playhead just short of the end may round to): a frame has
    // sampled the clip's end.
    if (!a || !a->IsInState("Hide") || !(a->GetCurrentNormalizedTime() > 1.0f)) return;
    _hiding = false;
    a->SetEnabled(false);
}

}  // namespace GameGUI

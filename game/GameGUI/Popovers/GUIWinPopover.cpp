/*
 * Runs the window after a victory from its sound to an awaitable completion. ShowWinPopover opens
 * it and hands out the task, OnDone passes a closing callback through the ad controller, and
 * HideAndMarkAsDone plays the hide clip and completes the task. The closing flag spans both the ad
 * and the clip.
 */
#include "game/GameGUI/Popovers/GUIWinPopover.h"

#include "engine/ui/CanvasGroup.h"
#include "game/Ads/AdController.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/GameGUI/Animators/GUIWinPopoverAnimator.h"

namespace GameGUI::Popovers {

void GUIWinPopover::Init(Audio::AudioService* audioService, Ads::AdController* adController) {
    _audioService = audioService;
    _adController = adController;
}

Engine::Task<> GUIWinPopover::Show(bool /*animated*/) {
    // Active first: an animator on an inactive object would drop the trigger.
    Engine::Task<> shown = GUIPopover::Show(false);
    if (auto* a = animator.Get()) a->AnimateShow();
    return shown;
}

Engine::Task<> GUIWinPopover::ShowWinPopover() {
    _isClosing = false;
    ++_timesShown;
    Show(true);
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::LevelVictory);
    _winCompletionSource = Engine::CompletionSource<>();
    return _winCompletionSource.Task();
}

void GUIWinPopover::SetLoading(bool isLoading) {
    if (auto* group = EnsureCanvasGroup()) group->interactable = !isLoading;
}

void GUIWinPopover::OnDone() {
    // One interstitial and one close per showing, however often the button is pressed.
    if (!IsShown() || _isClosing) return;
    _isClosing = true;
    SetLoading(true);
    const Engine::Ref<GUIWinPopover> self(this);
    // The callback may run long after the press, so it holds a reference it can test instead of a
    // bare this. Input is enabled again before the hide clip, and from then on only _isClosing
    // turns further presses away.
    auto close = [self] {
        GUIWinPopover* popover = self.Get();
        if (!popover) return;
        popover->SetLoading(false);
        popover->HideAndMarkAsDone();
    };
    if (auto* ads = _adController.Get())
        ads->TryToShowInterstitialAd(close);
    else
        close();
}

Engine::Task<> GUIWinPopover::HideAndMarkAsDone() {
    const Engine::Ref<GUIWinPopover> self(this);
    // Copied before the wait, so that this showing's task is the one completed.
    Engine::CompletionSource<> done = _winCompletionSource;
    if (auto* a = animator.Get()) co_await a->AnimateHide();
    if (!self) co_return;
    _isClosing = false;
    Hide(false);
    done.TrySetResult();
}

}  // namespace GameGUI::Popovers

/*
 * Takes the player from the second-chance panel to one result, Recover or Lost. A successful
 * rewarded ad leads straight to CloseWith, while giving up brings in the defeat panel, whose
 * button goes through an interstitial attempt first. _isDefeatShown and _isClosing decide which
 * presses count at each stage, and ShowLostPopover's task completes only when CloseWith has
 * finished its clip.
 */
#include "game/GameGUI/Popovers/GUILostPopover.h"

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Ads/AdController.h"
#include "game/Analytics/AdsTypes.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/GameGUI/Animators/GUILostPopoverAnimator.h"

namespace GameGUI::Popovers {

void GUILostPopover::Init(Audio::AudioService* audioService, Ads::AdController* adController) {
    _audioService = audioService;
    _adController = adController;
}

Engine::Task<> GUILostPopover::Show(bool /*animated*/) {
    // Clears what the previous showing left behind; a stale flag would make the button handlers
    // ignore presses.
    _isDefeatShown = false;
    _isClosing = false;
    _defeatShown = Engine::Task<>();
    GUIPopover::Show(false);
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::SecondChanceOpen);
    if (auto* a = animator.Get()) co_await a->AnimateShow();
}

Engine::Task<GUILostPopover::LostPopoverResult> GUILostPopover::ShowLostPopover() {
    ++_timesShown;
    Show(true);
    // Each showing gets its own source, so a result already given to an earlier one cannot answer
    // this call.
    _lostCompletionSource = Engine::CompletionSource<LostPopoverResult>();
    return _lostCompletionSource.Task();
}

void GUILostPopover::OnRecover() {
    if (!IsShown() || _isDefeatShown || _isClosing) return;
    Ads::AdController* ads = _adController.Get();
    if (!ads || !ads->IsRewardAdReady()) {
        // The popover stays, so the player can try again.
        ShowCantLoadAdNotice();
        return;
    }
    // Set before the ad is requested, so further presses are ignored until the callback reports an
    // outcome.
    _isClosing = true;
    const Engine::Ref<GUILostPopover> self(this);
    ads->TryToShowRewardedAd(
        [self](bool isSuccess) {
            GUILostPopover* popover = self.Get();
            if (!popover) return;
            if (isSuccess) {
                popover->CloseWith(LostPopoverResult::Recover);
            } else {
                // A failed ad makes the panel usable again: the player can retry or give up.
                popover->_isClosing = false;
                Engine::Debug::Log("Ad is not ready");
            }
        },
        Analytics::AdsTypes::Resurrection);
}

void GUILostPopover::ShowCantLoadAdNotice() {
    ++_noticesShown;
    Engine::RectTransform* parent = recoverContent.Get();
    if (!parent || !cantLoadAdNoticeTemplate) return;
    Engine::RectTransform* notice = Engine::Instantiate(cantLoadAdNoticeTemplate, parent);
    if (!notice) return;
    if (auto* button = recoverButton.Get())
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&button->transform()))
            notice->SetAnchoredPosition(rect->anchoredPosition());
}

void GUILostPopover::OnNoThanks() {
    if (!IsShown() || _isDefeatShown || _isClosing) return;
    // Raised before the clip starts, which blocks a second press and the ad button, and lets
    // OnDone through.
    _isDefeatShown = true;
    _defeatShown = ShowDefeat();
}

Engine::Task<> GUILostPopover::ShowDefeat() {
    const Engine::Ref<GUILostPopover> self(this);
    if (auto* a = animator.Get()) co_await a->AnimateLost();
    // Destroyed during the clip: no defeat sound is played.
    if (!self) co_return;
    if (auto* audio = _audioService.Get())
        Audio::AudioExtensions::PlayUISound(*audio, Audio::AudioName::LevelLose);
}

void GUILostPopover::OnDone() {
    if (!IsShown() || !_isDefeatShown || _isClosing) return;
    _isClosing = true;
    Done();
}

Engine::Task<> GUILostPopover::Done() {
    const Engine::Ref<GUILostPopover> self(this);
    // A press while the defeat panel is still coming in lets its clip finish first.
    const Engine::Task<> defeatShown = _defeatShown;
    co_await defeatShown;
    if (!self) co_return;
    // Shared by both paths below, so the popover also closes with Lost when there is no ad
    // controller. It holds a Ref, not a bare pointer, because the popover may be gone when it
    // runs.
    auto close = [self] {
        if (GUILostPopover* popover = self.Get()) popover->CloseWith(LostPopoverResult::Lost);
    };
    if (Ads::AdController* ads = _adController.Get())
        ads->TryToShowInterstitialAd(close);
    else
        close();
}

Engine::Task<> GUILostPopover::CloseWith(LostPopoverResult result) {
    const Engine::Ref<GUILostPopover> self(this);
    // Taken before the closing clip, so the result goes to the showing that was being closed.
    Engine::CompletionSource<LostPopoverResult> done = _lostCompletionSource;
    if (auto* a = animator.Get()) {
        if (result == LostPopoverResult::Recover)
            co_await a->AnimateHideDefeat();
        else
            co_await a->AnimateHideLost();
    }
    if (!self) co_return;
    _isClosing = false;
    // Hidden before the result is set, so whoever awaits it resumes with the popover already told
    // to hide.
    Hide(false);
    done.TrySetResult(result);
}

}  // namespace GameGUI::Popovers

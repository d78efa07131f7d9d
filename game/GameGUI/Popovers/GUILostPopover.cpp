#include "game/GameGUI/Popovers/GUILostPopover.h"

#include "engine/base/Debug.h"
#include "game/Ads/AdController.h"
#include "game/Analytics/AdsTypes.h"
#include "game/Audio/AudioService.h"

namespace GameGUI::Popovers {

void GUILostPopover::Init(Audio::AudioService* audioService, Ads::AdController* adController) {
    _audioService = audioService;
    _adController = adController;
}

Engine::Task<GUILostPopover::LostPopoverResult> GUILostPopover::ShowLostPopover() {
    _isShown = true;
    _isDefeatShown = false;
    _isClosing = false;
    ++_timesShown;
    _lostCompletionSource = Engine::CompletionSource<LostPopoverResult>();
    Engine::Task<LostPopoverResult> task = _lostCompletionSource.Task();
    if (_shellAnswer == LostPopoverResult::Recover) {
        OnRecover();
    } else {
        OnNoThanks();
        OnDone();
    }
    return task;
}

void GUILostPopover::OnRecover() {
    if (!_isShown || _isDefeatShown || _isClosing) return;
    Ads::AdController* ads = _adController.Get();
    if (!ads || !ads->IsRewardAdReady()) {
        // The notice over the button; the popover stays, so the player can try again.
        ++_noticesShown;
        return;
    }
    _isClosing = true;
    Engine::Ref<GUILostPopover> self(this);
    ads->TryToShowRewardedAd(
        [self](bool isSuccess) {
            GUILostPopover* popover = self.Get();
            if (!popover) return;
            popover->_isClosing = false;
            if (isSuccess)
                popover->Close(LostPopoverResult::Recover);
            else
                Engine::Debug::Log("Ad is not ready");
        },
        Analytics::AdsTypes::Resurrection);
}

void GUILostPopover::OnNoThanks() {
    if (!_isShown || _isClosing) return;
    _isDefeatShown = true;
}

void GUILostPopover::OnDone() {
    if (!_isShown || !_isDefeatShown || _isClosing) return;
    _isClosing = true;
    Engine::Ref<GUILostPopover> self(this);
    auto close = [self] {
        if (GUILostPopover* popover = self.Get()) popover->Close(LostPopoverResult::Lost);
    };
    if (Ads::AdController* ads = _adController.Get())
        ads->TryToShowInterstitialAd(close);
    else
        close();
}

void GUILostPopover::Close(LostPopoverResult result) {
    _isClosing = false;
    if (!_isShown) return;
    _isShown = false;
    auto source = _lostCompletionSource;
    source.TrySetResult(result);
}

}  // namespace GameGUI::Popovers

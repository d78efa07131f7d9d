#include "game/GameGUI/Popovers/GUIWinPopover.h"

#include "game/Ads/AdController.h"
#include "game/Audio/AudioService.h"

namespace GameGUI::Popovers {

void GUIWinPopover::Init(Audio::AudioService* audioService, Ads::AdController* adController) {
    _audioService = audioService;
    _adController = adController;
}

Engine::Task<> GUIWinPopover::ShowWinPopover() {
    _isShown = true;
    ++_timesShown;
    _winCompletionSource = Engine::CompletionSource<>();
    Engine::Task<> task = _winCompletionSource.Task();
    OnDone();
    return task;
}

void GUIWinPopover::OnDone() {
    if (!_isShown || _isClosing) return;
    _isClosing = true;
    Engine::Ref<GUIWinPopover> self(this);
    auto close = [self] {
        if (auto* popover = self.Get()) popover->HideAndMarkAsDone();
    };
    if (auto* ads = _adController.Get())
        ads->TryToShowInterstitialAd(close);
    else
        close();
}

void GUIWinPopover::HideAndMarkAsDone() {
    _isClosing = false;
    if (!_isShown) return;
    _isShown = false;
    auto source = _winCompletionSource;
    source.TrySetResult();
}

}  // namespace GameGUI::Popovers

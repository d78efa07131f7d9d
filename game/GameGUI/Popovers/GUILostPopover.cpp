#include "game/GameGUI/Popovers/GUILostPopover.h"

#include "game/Ads/AdController.h"
#include "game/Audio/AudioService.h"

namespace GameGUI::Popovers {

void GUILostPopover::Init(Audio::AudioService* audioService, Ads::AdController* adController) {
    _audioService = audioService;
    _adController = adController;
}

Engine::Task<GUILostPopover::LostPopoverResult> GUILostPopover::ShowLostPopover() {
    _isShown = true;
    ++_timesShown;
    _lostCompletionSource = Engine::CompletionSource<LostPopoverResult>();
    Engine::Task<LostPopoverResult> task = _lostCompletionSource.Task();
    Close(_shellAnswer);
    return task;
}

void GUILostPopover::OnRecover() {
    Close(LostPopoverResult::Recover);
}

void GUILostPopover::OnNoThanks() {
    Close(LostPopoverResult::Lost);
}

void GUILostPopover::Close(LostPopoverResult result) {
    if (!_isShown) return;
    _isShown = false;
    auto source = _lostCompletionSource;
    source.TrySetResult(result);
}

}  // namespace GameGUI::Popovers

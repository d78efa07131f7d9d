#include "game/GameGUI/Popovers/GUIPausePopover.h"

#include "game/Audio/AudioService.h"
#include "game/Services/ProgressService.h"

namespace GameGUI::Popovers {

void GUIPausePopover::Init(Audio::AudioService* audioService,
                           Services::ProgressService* progressService) {
    _audioService = audioService;
    _progressService = progressService;
}

Engine::Task<GUIPausePopover::PausePopoverResult> GUIPausePopover::ShowPausePopover() {
    _isShown = true;
    _pauseCompletionSource = Engine::CompletionSource<PausePopoverResult>();
    return _pauseCompletionSource.Task();
}

void GUIPausePopover::OnRestart() {
    Close(PausePopoverResult::Restart);
}

void GUIPausePopover::OnContinue() {
    Close(PausePopoverResult::Continue);
}

void GUIPausePopover::Close(PausePopoverResult result) {
    if (!_isShown) return;
    _isShown = false;
    // A copy: the awaiting controller may run on and show the popover again.
    auto source = _pauseCompletionSource;
    source.TrySetResult(result);
}

}  // namespace GameGUI::Popovers

/*
 * Shows the pause window and turns the button press that closes it into the result of an awaitable
 * task. ShowPausePopover creates the completion source, and Close, reached from OnRestart or
 * OnContinue, fulfils it after the hide clip. The audio handlers write to the progress service
 * first, then UpdateAudioSettings reads the values back for the audio service and the switches.
 */
#include "game/GameGUI/Popovers/GUIPausePopover.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/GameGUI/Animators/GUIPausePopoverAnimator.h"
#include "game/Services/ProgressService.h"

namespace GameGUI::Popovers {

void GUIPausePopover::Init(Audio::AudioService* audioService,
                           Services::ProgressService* progressService) {
    _audioService = audioService;
    _progressService = progressService;
    UpdateAudioSettings();
}

Engine::Task<GUIPausePopover::PausePopoverResult> GUIPausePopover::ShowPausePopover() {
    _isClosing = false;
    GUIPopover::Show(false);
    if (auto* a = pausePopoverAnimator.Get()) a->AnimateShow();
    // A source yields one result, so each showing gets its own.
    _pauseCompletionSource = Engine::CompletionSource<PausePopoverResult>();
    return _pauseCompletionSource.Task();
}

void GUIPausePopover::OnRestart() {
    Close(PausePopoverResult::Restart);
}

void GUIPausePopover::OnContinue() {
    Close(PausePopoverResult::Continue);
}

Engine::Task<> GUIPausePopover::Close(PausePopoverResult result) {
    // The first press decides; the others land while the hide clip plays.
    if (!IsShown() || _isClosing) co_return;
    _isClosing = true;
    // The popover can be destroyed while the hide clip is awaited, so this reference is tested
    // before a member is touched again.
    const Engine::Ref<GUIPausePopover> self(this);
    // The copy ties the result to the showing whose button was pressed, even if the member is
    // replaced during the wait.
    Engine::CompletionSource<PausePopoverResult> done = _pauseCompletionSource;
    if (auto* a = pausePopoverAnimator.Get()) co_await a->AnimateHide();
    if (!self) co_return;
    _isClosing = false;
    Hide(false);
    // Set last, so whoever continues on the result finds the popover hidden and the closing flag
    // cleared.
    done.TrySetResult(result);
}

void GUIPausePopover::HandleOnMusic() {
    if (auto* progress = _progressService.Get()) progress->SetIsMusicOn(true);
    UpdateAudioSettings();
}

void GUIPausePopover::HandleOffMusic() {
    if (auto* progress = _progressService.Get()) progress->SetIsMusicOn(false);
    UpdateAudioSettings();
}

void GUIPausePopover::HandleOnSounds() {
    if (auto* progress = _progressService.Get()) progress->SetIsSoundOn(true);
    UpdateAudioSettings();
}

void GUIPausePopover::HandleOffSounds() {
    if (auto* progress = _progressService.Get()) progress->SetIsSoundOn(false);
    UpdateAudioSettings();
}

// Without a progress service both switches read as on. With music stored as off, musicOn is false,
// so the on rect is deactivated and the off rect activated.
void GUIPausePopover::UpdateAudioSettings() {
    Services::ProgressService* progress = _progressService.Get();
    if (auto* audio = _audioService.Get(); audio && progress)
        Audio::AudioExtensions::UpdateSettings(*audio, *progress);
    const bool musicOn = progress ? progress->IsMusicOn() : true;
    const bool soundOn = progress ? progress->IsSoundOn() : true;
    if (auto* rect = musicOnToggleRect.Get()) rect->gameObject().SetActive(musicOn);
    if (auto* rect = musicOffToggleRect.Get()) rect->gameObject().SetActive(!musicOn);
    if (auto* rect = soundOnToggleRect.Get()) rect->gameObject().SetActive(soundOn);
    if (auto* rect = soundOffToggleRect.Get()) rect->gameObject().SetActive(!soundOn);
}

}  // namespace GameGUI::Popovers

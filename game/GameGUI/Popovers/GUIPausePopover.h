#pragma once

#include <cstdint>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "game/Kit/Systems/PopoversSystem/GUIPopover.h"

namespace Engine {
class RectTransform;
}
namespace Audio {
class AudioService;
}
namespace Services {
class ProgressService;
}
namespace GameGUI::Animators {
class GUIPausePopoverAnimator;
}

namespace GameGUI::Popovers {

// The pause window: restart or continue, and the music and sound switches, which are stored
// at once and applied to the audio service.
class GUIPausePopover : public Kit::Systems::PopoversSystem::GUIPopover {
public:
    enum class PausePopoverResult : std::int32_t { Restart = 0, Continue = 1 };

    // The four switch states; exactly one of each pair is active.
    Engine::Ref<Engine::RectTransform> musicOnToggleRect;
    Engine::Ref<Engine::RectTransform> musicOffToggleRect;
    Engine::Ref<Engine::RectTransform> soundOnToggleRect;
    Engine::Ref<Engine::RectTransform> soundOffToggleRect;
    Engine::Ref<Animators::GUIPausePopoverAnimator> pausePopoverAnimator;

    // Keeps both and applies the stored switches.
    void Init(Audio::AudioService* audioService, Services::ProgressService* progressService);
    Engine::Task<PausePopoverResult> ShowPausePopover();
    void OnRestart();
    void OnContinue();

    void HandleOnMusic();
    void HandleOffMusic();
    void HandleOnSounds();
    void HandleOffSounds();

    // A button was pressed and the hide clip is playing.
    bool IsClosing() const { return _isClosing; }

private:
    Engine::Task<> Close(PausePopoverResult result);
    void UpdateAudioSettings();

    Engine::CompletionSource<PausePopoverResult> _pauseCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Services::ProgressService> _progressService;
    bool _isClosing = false;
};

}  // namespace GameGUI::Popovers

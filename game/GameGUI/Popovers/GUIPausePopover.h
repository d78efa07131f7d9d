#pragma once

#include <cstdint>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Audio {
class AudioService;
}
namespace Services {
class ProgressService;
}

namespace GameGUI::Popovers {

// The pause popover. It has no animation yet: its buttons answer at once.
class GUIPausePopover : public Engine::Component {
public:
    enum class PausePopoverResult : std::int32_t { Restart = 0, Continue = 1 };

    void Init(Audio::AudioService* audioService, Services::ProgressService* progressService);
    Engine::Task<PausePopoverResult> ShowPausePopover();
    void OnRestart();
    void OnContinue();

    bool IsShown() const { return _isShown; }

private:
    void Close(PausePopoverResult result);

    Engine::CompletionSource<PausePopoverResult> _pauseCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Services::ProgressService> _progressService;
    bool _isShown = false;
};

}  // namespace GameGUI::Popovers

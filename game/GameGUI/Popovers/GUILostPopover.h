#pragma once

#include <cstdint>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Audio {
class AudioService;
}
namespace Ads {
class AdController;
}

namespace GameGUI::Popovers {

// The lost popover. Until the popovers issue it is a shell: showing it completes at once with
// ShellAnswer() (Lost unless set), so a lost level is built again; the buttons answer a popover
// still shown.
class GUILostPopover : public Engine::Component {
public:
    enum class LostPopoverResult : std::int32_t { Recover = 0, Lost = 1 };

    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<LostPopoverResult> ShowLostPopover();
    // What the shell answers (tests set Recover to take the second chance).
    LostPopoverResult ShellAnswer() const { return _shellAnswer; }
    void SetShellAnswer(LostPopoverResult answer) { _shellAnswer = answer; }
    int TimesShown() const { return _timesShown; }
    void OnRecover();
    void OnNoThanks();

    bool IsShown() const { return _isShown; }

private:
    void Close(LostPopoverResult result);

    Engine::CompletionSource<LostPopoverResult> _lostCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    bool _isShown = false;
    LostPopoverResult _shellAnswer = LostPopoverResult::Lost;
    int _timesShown = 0;
};

}  // namespace GameGUI::Popovers

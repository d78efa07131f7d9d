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

// The lost popover, as a shell without a screen: it presses its buttons at once for
// ShellAnswer(): Lost (the default) gives up and is done, so a lost level is built again after the
// interstitial attempt; Recover presses the watch-an-ad button. The buttons answer a popover still
// shown.
class GUILostPopover : public Engine::Component {
public:
    enum class LostPopoverResult : std::int32_t { Recover = 0, Lost = 1 };

    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<LostPopoverResult> ShowLostPopover();
    // What the shell answers (tests set Recover to take the second chance).
    LostPopoverResult ShellAnswer() const { return _shellAnswer; }
    void SetShellAnswer(LostPopoverResult answer) { _shellAnswer = answer; }
    int TimesShown() const { return _timesShown; }
    // The watch-an-ad button: a rewarded ad; watched, the popover closes with Recover.
    void OnRecover();
    // The give-up button: the defeat panel.
    void OnNoThanks();
    // The defeat panel's button: an interstitial attempt, then the popover closes with Lost.
    void OnDone();

    bool IsDefeatShown() const { return _isDefeatShown; }
    // Between a button press and its result: the ad, or the interstitial attempt, is running.
    bool IsClosing() const { return _isClosing; }
    // How often the ad-not-loaded notice was put over the watch-an-ad button.
    int NoticesShown() const { return _noticesShown; }

    bool IsShown() const { return _isShown; }

private:
    void Close(LostPopoverResult result);

    Engine::CompletionSource<LostPopoverResult> _lostCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    bool _isShown = false;
    bool _isDefeatShown = false;
    bool _isClosing = false;
    int _noticesShown = 0;
    LostPopoverResult _shellAnswer = LostPopoverResult::Lost;
    int _timesShown = 0;
};

}  // namespace GameGUI::Popovers

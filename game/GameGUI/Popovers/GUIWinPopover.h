#pragma once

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

// The win popover, as a shell without a screen: it presses continue at once: the
// interstitial is asked for, and the popover closes when that attempt is over.
class GUIWinPopover : public Engine::Component {
public:
    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<> ShowWinPopover();
    void OnDone();

    bool IsShown() const { return _isShown; }
    int TimesShown() const { return _timesShown; }

private:
    void HideAndMarkAsDone();

    Engine::CompletionSource<> _winCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    bool _isShown = false;
    bool _isClosing = false;
    int _timesShown = 0;
};

}  // namespace GameGUI::Popovers

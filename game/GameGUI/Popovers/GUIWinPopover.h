#pragma once

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "game/Kit/Systems/PopoversSystem/GUIPopover.h"

namespace Audio {
class AudioService;
}
namespace Ads {
class AdController;
}
namespace GameGUI::Animators {
class GUIWinPopoverAnimator;
}

namespace GameGUI::Popovers {

// After a won level: the show clip, then continue asks for an interstitial and the hide clip
// plays; the operation completes once the popover has closed.
class GUIWinPopover : public Kit::Systems::PopoversSystem::GUIPopover {
public:
    Engine::Ref<Animators::GUIWinPopoverAnimator> animator;

    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<> ShowWinPopover();
    // The continue button.
    void OnDone();
    // Not interactable while loading.
    void SetLoading(bool isLoading);

    // Starts the show clip and shows the popover without a fade, whatever `animated` says.
    Engine::Task<> Show(bool animated) override;

    int TimesShown() const { return _timesShown; }
    // Continue was pressed and the popover has not closed yet.
    bool IsClosing() const { return _isClosing; }

private:
    Engine::Task<> HideAndMarkAsDone();

    Engine::CompletionSource<> _winCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    bool _isClosing = false;
    int _timesShown = 0;
};

}  // namespace GameGUI::Popovers

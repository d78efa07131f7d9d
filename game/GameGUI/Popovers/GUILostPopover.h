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

// The lost popover. Until the popovers issue it has no animation: its buttons answer at once.
class GUILostPopover : public Engine::Component {
public:
    enum class LostPopoverResult : std::int32_t { Recover = 0, Lost = 1 };

    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<LostPopoverResult> ShowLostPopover();
    void OnRecover();
    void OnNoThanks();

    bool IsShown() const { return _isShown; }

private:
    void Close(LostPopoverResult result);

    Engine::CompletionSource<LostPopoverResult> _lostCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    bool _isShown = false;
};

}  // namespace GameGUI::Popovers

#pragma once

#include <cstdint>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "game/Kit/Systems/PopoversSystem/GUIPopover.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine
namespace Audio {
class AudioService;
}
namespace Ads {
class AdController;
}
namespace GameGUI::Animators {
class GUILostPopoverAnimator;
}

namespace GameGUI::Popovers {

// After the human castle falls: first the second-chance panel (watch an ad, or give up), then
// the defeat panel. The operation's first result counts.
class GUILostPopover : public Kit::Systems::PopoversSystem::GUIPopover {
public:
    enum class LostPopoverResult : std::int32_t { Recover = 0, Lost = 1 };

    // The second-chance panel, parent of the ad-not-loaded notice.
    Engine::Ref<Engine::RectTransform> recoverContent;
    // The defeat panel.
    Engine::Ref<Engine::RectTransform> lostContent;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::Text> woodsText;
    // Its anchored position places the notice.
    Engine::Ref<Engine::Button> recoverButton;
    Engine::Ref<Engine::Button> noThanksButton;
    Engine::Ref<Animators::GUILostPopoverAnimator> animator;
    Engine::Template<Engine::RectTransform> cantLoadAdNoticeTemplate;

    void Init(Audio::AudioService* audioService, Ads::AdController* adController);
    Engine::Task<LostPopoverResult> ShowLostPopover();
    // The watch-an-ad button: a rewarded ad for a second chance, or the notice without one.
    void OnRecover();
    // The give-up button: the defeat panel.
    void OnNoThanks();
    // The defeat panel's button: an interstitial attempt, then the popover closes with Lost.
    void OnDone();

    // Shows the popover without a fade and plays the show clip, whatever `animated` says.
    Engine::Task<> Show(bool animated) override;

    int TimesShown() const { return _timesShown; }
    bool IsDefeatShown() const { return _isDefeatShown; }
    // Between a press and its outcome: the ad, the interstitial attempt or the closing clip.
    bool IsClosing() const { return _isClosing; }
    // How often the ad-not-loaded notice was put over the watch-an-ad button.
    int NoticesShown() const { return _noticesShown; }

private:
    Engine::Task<> ShowDefeat();
    Engine::Task<> Done();
    Engine::Task<> CloseWith(LostPopoverResult result);
    void ShowCantLoadAdNotice();

    Engine::CompletionSource<LostPopoverResult> _lostCompletionSource;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Ads::AdController> _adController;
    // Completes once the defeat panel has come in.
    Engine::Task<> _defeatShown;
    bool _isDefeatShown = false;
    bool _isClosing = false;
    int _noticesShown = 0;
    int _timesShown = 0;
};

}  // namespace GameGUI::Popovers

#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/Mediation/AdPresenter.h"

namespace Engine {
class GameObject;
class Text;
class Button;
}  // namespace Engine

namespace Sdk::Mediation {

// What a player sees of the network on a screen: a full-screen ad over the game, and the
// banner strip at the bottom centre while a banner is loaded and not hidden. An interstitial
// or app-open ad can be closed after the settings' closeButtonSeconds; a rewarded ad counts its
// video down, rewards when it ends, and its close button forfeits the reward. Times are real.
class MediationOverlay : public Engine::Component {
public:
    // On a canvas of its own over everything, surviving scene loads; the network's presenter.
    static MediationOverlay* Install();

    void Present(const std::shared_ptr<ShownAd>& ad);
    // The close button's action.
    void PressClose();
    void Update() override;

    bool IsAdShown() const { return _ad != nullptr; }
    bool IsCloseButtonShown() const;
    // Null before Install has built it.
    const Engine::Button* CloseButton() const { return _closeButton.Get(); }
    std::string CountdownText() const;
    bool IsBannerShown() const;

private:
    void Build();
    void End(bool watchedToEnd);
    float Remaining() const;

    std::shared_ptr<ShownAd> _ad;
    float _elapsed = 0.0f;
    Engine::Ref<Engine::Component> _adRoot;
    Engine::Ref<Engine::Component> _bannerRoot;
    Engine::Ref<Engine::Text> _formatText;
    Engine::Ref<Engine::Text> _countdownText;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::Text> _closeCaption;
};

}  // namespace Sdk::Mediation

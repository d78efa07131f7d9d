#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"

namespace Quorvel::Services::Ads {

// The self-promotion window: the picture, a countdown, then the close button. What it shows is
// kept here (the picture, the timer text, whether the close button is up) for whatever draws it.
class FakeAdWindow : public Engine::Component {
public:
    Engine::Ref<QuorvelAdsProvider> provider;
    // How long the close button is withheld, in real seconds.
    float _blockAdTimeMax = 6.0f;

    void ShowFakeAd(std::shared_ptr<const Picture> picture, const std::string& url);
    // The close button's action.
    void HideFakeAd();
    // The picture's action: the advertised game's store page.
    void GoToUrl();
    // A press on the close button, which does nothing while the button is withheld.
    void PressCloseButton();

    void Update() override;

    const std::shared_ptr<const Picture>& AdImage() const { return _adImage; }
    bool IsTimerTextShown() const { return _isTimerTextShown; }
    const std::string& TimerText() const { return _timerText; }
    bool IsCloseButtonShown() const { return _isCloseButtonShown; }
    const std::string& ImageURL() const { return _imageURL; }

private:
    float _blockCloseWindowTimer = 0.0f;
    std::string _imageURL;
    std::shared_ptr<const Picture> _adImage;
    std::string _timerText;
    bool _isTimerTextShown = false;
    bool _isCloseButtonShown = false;
};

}  // namespace Quorvel::Services::Ads

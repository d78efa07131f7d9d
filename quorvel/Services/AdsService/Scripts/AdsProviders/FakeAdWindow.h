#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Quorvel::Services::Ads {

// The self-promotion window: the picture, a countdown, then the close button. What it shows is
// also kept here (the picture, the timer text, whether the close button is up), so that it
// works without its interface elements too.
class FakeAdWindow : public Engine::Component {
public:
    Engine::Ref<QuorvelAdsProvider> provider;
    Engine::Ref<Engine::Button> _closeAdButton;
    // The picture's place; a button on it opens the store page. The picture is fitted inside
    // it, drawn in white; without a picture the place keeps its authored colour.
    Engine::Ref<Engine::Image> _adImage;
    Engine::Ref<Engine::Text> _timerText;
    // The advertised game's name, written over the picture's place while no picture shows.
    Engine::Ref<Engine::Text> gameNameText;
    // What stands in for the picture while none shows (the name and captions); hidden under one.
    Engine::Ref<Engine::Transform> placeholder;
    // How long the close button is withheld, in real seconds.
    float _blockAdTimeMax = 6.0f;

    void Awake() override;
    void SetGameName(const std::string& name);

    void ShowFakeAd(std::shared_ptr<const Picture> picture, const std::string& url);
    // The close button's action.
    void HideFakeAd();
    // The picture's action: the advertised game's store page.
    void GoToUrl();
    // A press on the close button, which does nothing while the button is withheld.
    void PressCloseButton();

    void Update() override;

    const std::shared_ptr<const Picture>& AdImage() const { return _picture; }
    bool IsTimerTextShown() const { return _isTimerTextShown; }
    const std::string& TimerText() const { return _timerString; }
    bool IsCloseButtonShown() const { return _isCloseButtonShown; }
    // Whether the picture itself is in its place (false: the placeholder is).
    bool IsPictureShown() const { return _isPictureShown; }
    const std::string& ImageURL() const { return _imageURL; }

private:
    float _blockCloseWindowTimer = 0.0f;
    std::string _imageURL;
    void ShowElements();
    void ShowPicture();

    std::shared_ptr<const Picture> _picture;
    std::string _timerString;
    bool _isTimerTextShown = false;
    bool _isCloseButtonShown = false;
    bool _isPictureShown = false;
    Engine::Color _placeholderColor = Engine::Color::white;
};

}  // namespace Quorvel::Services::Ads

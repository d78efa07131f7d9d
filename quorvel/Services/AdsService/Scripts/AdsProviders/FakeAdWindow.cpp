#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace Quorvel::Services::Ads {

void FakeAdWindow::ShowFakeAd(std::shared_ptr<const Picture> picture, const std::string& url) {
    _blockCloseWindowTimer = _blockAdTimeMax;
    _adImage = std::move(picture);
    _imageURL = url;
    _isTimerTextShown = true;
    _timerText = std::to_string(static_cast<int>(_blockCloseWindowTimer));
    _isCloseButtonShown = false;
    gameObject().SetActive(true);
}

void FakeAdWindow::HideFakeAd() {
    if (provider && provider->TryHideAd(AdType::Interstitial, nullptr))
        gameObject().SetActive(false);
}

void FakeAdWindow::GoToUrl() {
    Engine::Application::OpenURL(_imageURL);
}

void FakeAdWindow::PressCloseButton() {
    if (_isCloseButtonShown && gameObject().activeInHierarchy()) HideFakeAd();
}

void FakeAdWindow::Update() {
    if (_blockCloseWindowTimer <= 0.0f) return;
    // Real time: the game's time scale is 0 while the window is up.
    _blockCloseWindowTimer -= Engine::Time::unscaledDeltaTime();
    if (_blockCloseWindowTimer <= 0.0f) {
        _isTimerTextShown = false;
        _isCloseButtonShown = true;
    } else {
        _timerText = std::to_string(static_cast<int>(_blockCloseWindowTimer));
    }
}

}  // namespace Quorvel::Services::Ads

/*
 * Runs the self-promotion window. ShowFakeAd stores the picture and link and starts the countdown,
 * Update swaps the timer text for the close button when it runs out, and HideFakeAd has the
 * provider end the ad before the window switches off. State lives in plain members and is then
 * copied to the interface elements, any of which may be absent.
 */
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quorvel::Services::Ads {

void FakeAdWindow::Awake() {
    if (auto* close = _closeAdButton.Get()) close->onClick.Add(this, &FakeAdWindow::HideFakeAd);
    if (auto* image = _adImage.Get()) {
        // Saved before ShowPicture first overwrites the image's colour; taken later, it could be
        // the white used under a picture.
        _placeholderColor = image->color;
        if (auto* button = image->GetComponent<Engine::Button>())
            button->onClick.Add(this, &FakeAdWindow::GoToUrl);
    }
}

void FakeAdWindow::SetGameName(const std::string& name) {
    if (auto* text = gameNameText.Get()) text->text = name;
}

// The interface elements follow the window's state.
void FakeAdWindow::ShowElements() {
    if (auto* text = _timerText.Get()) {
        text->text = _timerString;
        text->gameObject().SetActive(_isTimerTextShown);
    }
    if (auto* close = _closeAdButton.Get()) close->gameObject().SetActive(_isCloseButtonShown);
}

void FakeAdWindow::ShowPicture() {
    auto* image = _adImage.Get();
    // Cleared first, so a missing image element, a null picture or a failed SetPicture all end
    // with the placeholder showing.
    _isPictureShown = false;
    if (image) {
        if (_picture)
            _isPictureShown = image->SetPicture(_picture->path, _picture->bytes);
        else
            image->sprite = Engine::Sprite();
        image->color = _isPictureShown ? Engine::Color::white : _placeholderColor;
    }
    if (auto* text = gameNameText.Get()) text->gameObject().SetActive(!_isPictureShown);
    if (auto* stand = placeholder.Get()) stand->gameObject().SetActive(!_isPictureShown);
}

void FakeAdWindow::ShowFakeAd(std::shared_ptr<const Picture> picture, const std::string& url) {
    _blockCloseWindowTimer = _blockAdTimeMax;
    _picture = std::move(picture);
    _imageURL = url;
    _isTimerTextShown = true;
    _timerString = std::to_string(static_cast<int>(_blockCloseWindowTimer));
    _isCloseButtonShown = false;
    // Active first: a window built inactive wakes here, before its elements are set.
    gameObject().SetActive(true);
    ShowPicture();
    ShowElements();
}

void FakeAdWindow::HideFakeAd() {
    // The provider goes first, since it restores sound and time and reports the result. Without a
    // provider the window stays open.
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
        // The cast drops the fraction: from 6.0 the text starts at 6, turns to 5 just below 6, and
        // reads 0 during the last second.
        _timerString = std::to_string(static_cast<int>(_blockCloseWindowTimer));
    }
    ShowElements();
}

}  // namespace Quorvel::Services::Ads

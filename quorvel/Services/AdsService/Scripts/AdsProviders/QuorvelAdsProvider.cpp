/*
 * Shows one of a list of own games as a full-screen ad when the device is offline. TryShowAd picks
 * the next usable entry, saves and freezes the game's sound and time, and opens the FakeAdWindow.
 * Closing that window comes back through TryHideAd to StopOwnAd, which undoes the freeze, calls
 * the stored callback and brings back a banner that was hidden. Initialize has to run first, as
 * showing is refused without it.
 */
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"

#include <exception>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioListener.h"
#include "engine/platform/Screen.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"

namespace Quorvel::Services::Ads {

std::shared_ptr<const Picture> QuorvelAdsProvider::SelfAdImageSettings::GetSprite(
    Orientation orientation) const {
    const std::string name =
        "Quorvel/FakeAd/" + _gameFolderName + "/" +
        (orientation == Orientation::vertical ? IMAGE_VERTICAL : IMAGE_HORIZONTAL);
    // Asked first, so that a game without this picture is skipped without an error.
    if (!Engine::Resources::Path(name, "png")) return nullptr;
    // Loads anew on each call: ChooseNextAd calls this to test an entry, and ShowOwnAd calls it
    // again for the window.
    auto asset = Engine::Resources::Load(name);
    return asset ? std::make_shared<const Picture>(std::move(*asset)) : nullptr;
}

std::string QuorvelAdsProvider::SelfAdImageSettings::GetGameURL() const {
    if (_applicationIdentifier.empty()) return {};
    return "https://play.google.com/store/apps/details?id=" + _applicationIdentifier;
}

void QuorvelAdsProvider::Initialize(IAdsService* service) {
    adsService = service;
    if (auto* window = _fakeAdWindow.Get()) window->gameObject().SetActive(false);
    const float aspect =
        static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    // Decided once, here. A 1920 by 1080 screen gives about 1.78 and horizontal; a square one
    // gives exactly 1 and counts as vertical.
    orientation = aspect > 1.0f ? Orientation::horizontal : Orientation::vertical;
    imageReady = true;
    isInitialized = true;
}

bool QuorvelAdsProvider::IsAdsReady(AdType adType) {
    return isInitialized &&
           Engine::Application::internetReachability() ==
               Engine::NetworkReachability::NotReachable &&
           (adType == AdType::Interstitial || adType == AdType::AppOpen);
}

bool QuorvelAdsProvider::ChooseNextAd() {
    if (ads.empty()) return false;
    // The remainder keeps the index in range even if the list has shrunk since the last show.
    const int start = showCounter % static_cast<int>(ads.size());
    int position = start;
    do {
        // Points into the ads vector, so changing that vector can leave currentAd dangling.
        currentAd = &ads[static_cast<std::size_t>(position)];
        position = (position + 1) % static_cast<int>(ads.size());
        // Moved on before the entry is tested, so the next show starts after the one chosen. With
        // three ads and a counter of 2, entry 2 is tried first, then 0, then 1; if 2 is usable the
        // counter is left at 0.
        showCounter = position;
        if (!currentAd->GetGameURL().empty() && currentAd->GetSprite(orientation)) return true;
    } while (position != start);
    currentAd = nullptr;
    return false;
}

bool QuorvelAdsProvider::TryShowAd(AdType adType, AdCallback callback,
                                   const std::string& /*placement*/) {
    if (!isInitialized) return false;
    if (!imageReady) {
        if (callback) callback(false);
        return false;
    }
    if (adType != AdType::Interstitial && adType != AdType::AppOpen) return false;
    if (!ChooseNextAd()) return false;
    try {
        ShowOwnAd();
    } catch (const std::exception& e) {
        Engine::Debug::LogErrorFormat("QuorvelAdsProvider: the ad cannot be shown: {}", e.what());
        return false;
    }
    // Stored only once the window is up. An unsupported type, no usable entry or an exception
    // returns false without calling it.
    onInterstitialAdsShownCallback = std::move(callback);
    return true;
}

void QuorvelAdsProvider::ShowOwnAd() {
    FakeAdWindow* window = _fakeAdWindow.Get();
    // Checked before anything is saved or frozen, so a missing window leaves the game running when
    // TryShowAd catches this.
    if (!window) throw std::runtime_error("there is no FakeAdWindow");
    // The saving must come before the setters below, or StopOwnAd would restore silence and a time
    // scale of 0.
    volume = Engine::AudioListener::volume();
    audoListenerPause = Engine::AudioListener::pause();
    timeScale = Engine::Time::timeScale();
    isBannerShownEarly = adsService && adsService->IsBannerShown();
    _isShowing = true;
    Engine::AudioListener::SetVolume(0.0f);
    Engine::AudioListener::SetPause(true);
    Engine::Time::SetTimeScale(0.0f);
    if (isBannerShownEarly) adsService->TryHideAd(AdType::InterstitialBanner, nullptr);
    window->SetGameName(currentAd->_marketGameName);
    window->ShowFakeAd(currentAd->GetSprite(orientation), currentAd->GetGameURL());
}

bool QuorvelAdsProvider::TryHideAd(AdType /*adType*/, AdCallback /*callback*/) {
    if (isInitialized) StopOwnAd();
    // True even when no ad was showing, because FakeAdWindow::HideFakeAd closes its window only on
    // true. The callback passed in is not called.
    return true;
}

void QuorvelAdsProvider::StopOwnAd() {
    // Only an ad on screen saved a state to restore; restoring none would freeze the game.
    if (!_isShowing) return;
    _isShowing = false;
    Engine::AudioListener::SetVolume(volume);
    Engine::AudioListener::SetPause(audoListenerPause);
    Engine::Time::SetTimeScale(timeScale);
    // The slot is emptied before the call, so a callback runs once. It runs after sound and time
    // are restored, and _isShowing is already false, so a TryHideAd made from inside it does
    // nothing.
    if (AdCallback callback = std::exchange(onInterstitialAdsShownCallback, nullptr))
        callback(true);
    if (isBannerShownEarly && adsService)
        adsService->TryShowAd(AdType::InterstitialBanner, nullptr, {});
}

}  // namespace Quorvel::Services::Ads

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Resources.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AdsProvider.h"

namespace Quorvel::Services::Ads {

class FakeAdWindow;

// A picture loaded from the resources.
using Picture = Engine::Resources::Asset;

// The offline fallback: a full-screen picture of one of the maker's other games, with a close
// button withheld for a few seconds. The game is frozen and silent meanwhile.
class QuorvelAdsProvider : public AdsProvider {
public:
    enum class Orientation : std::int32_t { vertical = 0, horizontal = 1 };

    // One advertised game.
    struct SelfAdImageSettings {
        static constexpr const char* IMAGE_VERTICAL = "vertical";
        static constexpr const char* IMAGE_HORIZONTAL = "horizontal";

        std::string _gameFolderName;
        std::string _applicationIdentifier;
        std::string _marketGameName;
        std::string _marketGameId;

        // "Quorvel/FakeAd/<folder>/vertical" or ".../horizontal"; null when it is missing.
        std::shared_ptr<const Picture> GetSprite(Orientation orientation) const;
        // The store page of the game; empty without an identifier.
        std::string GetGameURL() const;
    };

    Engine::Ref<FakeAdWindow> _fakeAdWindow;
    std::vector<SelfAdImageSettings> ads;

    void Initialize(IAdsService* adsService) override;
    bool IsAdsReady(AdType adType) override;
    bool TryShowAd(AdType adType, AdCallback callback, const std::string& placement) override;
    bool TryHideAd(AdType adType, AdCallback callback) override;
    void LoadAd(AdType) override {}
    void LoadAd(AdType, std::function<void()>) override {}

    const SelfAdImageSettings* CurrentAd() const { return currentAd; }
    Orientation CurrentOrientation() const { return orientation; }
    bool IsShowingAd() const { return _isShowing; }

private:
    bool ChooseNextAd();
    void ShowOwnAd();
    void StopOwnAd();

    const SelfAdImageSettings* currentAd = nullptr;
    int showCounter = 0;
    Orientation orientation = Orientation::vertical;
    bool imageReady = false;
    AdCallback onInterstitialAdsShownCallback;
    float volume = 1.0f;
    bool audoListenerPause = false;
    float timeScale = 1.0f;
    bool isBannerShownEarly = false;
    bool _isShowing = false;
};

}  // namespace Quorvel::Services::Ads

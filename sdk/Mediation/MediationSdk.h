#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "engine/platform/Random.h"
#include "sdk/Mediation/AdPresenter.h"
#include "sdk/Mediation/MediationSettings.h"
#include "sdk/Mediation/MediationTypes.h"

namespace Sdk::Mediation {

// Notifications of a full-screen format.
struct FullscreenAdEvents {
    Engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    Engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    Engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    Engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    Engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    Engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

struct RewardedAdEvents : FullscreenAdEvents {
    Engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

struct BannerAdEvents {
    Engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    Engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    Engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
};

struct BannerState {
    BannerPosition position = BannerPosition::BottomCenter;
    bool shown = true;  // a created banner shows once it has loaded, until it is hidden
    bool loaded = false;
    bool loading = false;
    bool autoRefresh = true;
    int width = 320;
    Engine::Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::map<std::string, std::string> extraParameters;
    int loads = 0;
    std::uint64_t loadToken = 0;
};

// The ad mediation SDK's stand-in: a network that initialises, loads, fails, shows and pays like
// a real one. Every notification is delivered later on the main thread (through the engine's
// scheduler), never inside the call that caused it. Its draws come from its own generator.
class MediationSdk {
public:
    static MediationSdk& Instance();
    // A fresh SDK with the settings asset loaded again; pending notifications of the old one are
    // dropped (tests, and the sim between matches).
    static void Reset();

    // --- Set up by the application -----------------------------------------------------------
    // The network's draws follow the game's seed, offset so the two sequences do not start alike.
    void SetSeed(int gameSeed) {
        _random.InitState(static_cast<int>(static_cast<std::uint32_t>(gameSeed) ^ 0x6d656469u));
    }
    void SetSettings(const MediationSettings& settings) { _settings = settings; }
    const MediationSettings& Settings() const { return _settings; }
    // Null: the headless presenter.
    void SetPresenter(std::shared_ptr<IAdPresenter> presenter);
    // Its own generator, apart from the game's: turning ads on changes no draw of the match.
    Engine::RandomGenerator& Random() { return _random; }
    // True with the given probability (always at 1, never at 0).
    bool Chance(float probability) { return probability >= 1.0f || _random.value() < probability; }
    // Changes at every Reset: a notification of an older SDK is dropped.
    std::uint64_t generation() const { return _generation; }

    // --- Initialisation and privacy -----------------------------------------------------------
    void SetSdkKey(const std::string& sdkKey) { _sdkKey = sdkKey; }
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }
    void ShowMediationDebugger();
    void SetHasUserConsent(bool consent) { _hasUserConsent = consent; }
    void SetIsAgeRestrictedUser(bool restricted) { _isAgeRestrictedUser = restricted; }
    void SetDoNotSell(bool doNotSell) { _doNotSell = doNotSell; }
    bool HasUserConsent() const { return _hasUserConsent; }
    bool IsAgeRestrictedUser() const { return _isAgeRestrictedUser; }
    bool IsDoNotSell() const { return _doNotSell; }

    // --- Full-screen ads ----------------------------------------------------------------------
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {});
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {});
    void LoadAppOpenAd(const std::string& adUnitId);
    bool IsAppOpenAdReady(const std::string& adUnitId) const;
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                       const std::string& customData = {});
    bool IsShowingFullscreenAd() const { return _showing != nullptr; }
    // The ad on screen, for a presenter or a test; null when none is.
    std::shared_ptr<ShownAd> ShowingAd() const { return _showing; }

    // --- Banners ------------------------------------------------------------------------------
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void SetBannerWidth(const std::string& adUnitId, int width);
    void SetBannerBackgroundColor(const std::string& adUnitId, const Engine::Color& color);
    void StopBannerAutoRefresh(const std::string& adUnitId);
    void LoadBanner(const std::string& adUnitId);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    // Null for a banner never created.
    const BannerState* Banner(const std::string& adUnitId) const;
    // A banner that is loaded and not hidden: what a player sees at the bottom of the screen.
    bool IsBannerVisible(const std::string& adUnitId) const;
    bool IsAnyBannerVisible() const;

    // --- Notifications ------------------------------------------------------------------------
    Engine::Event<const SdkConfiguration&> OnSdkInitializedEvent;
    FullscreenAdEvents Interstitial;
    RewardedAdEvents Rewarded;
    FullscreenAdEvents AppOpen;
    BannerAdEvents Banners;
    BannerAdEvents Mrec;

    // Every call the game made, in order, for a person or a test to read.
    struct Request {
        std::string operation;  // "load INTER", "show REWARDED", "create BANNER", ...
        std::string adUnitId;
        double gameTime = 0.0;
        double realtime = 0.0;
    };
    const std::vector<Request>& Requests() const { return _requests; }

private:
    struct AdUnit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
    };

    MediationSdk();
    void Record(const std::string& operation, const std::string& adUnitId);
    // Runs `fn` on the main thread after `seconds` of real time (at the earliest, the next time
    // the scheduler runs), unless the SDK was reset meanwhile.
    void Post(double seconds, std::function<void()> fn);
    void Load(AdFormat format, const std::string& adUnitId);
    void StartLoad(const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void Finish(AdFormat format, const std::string& adUnitId, const AdInfo& info, bool watched);
    void StartBannerLoad(const std::string& adUnitId);
    FullscreenAdEvents& EventsOf(AdFormat format);
    double DrawRevenue(AdFormat format);

    std::uint64_t _generation;
    MediationSettings _settings;
    Engine::RandomGenerator _random{0x6d656469};
    std::shared_ptr<IAdPresenter> _presenter;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    bool _hasUserConsent = false;
    bool _isAgeRestrictedUser = false;
    bool _doNotSell = false;
    std::map<std::string, AdUnit> _units;
    std::vector<std::string> _loadsBeforeInitialization;
    std::map<std::string, BannerState> _banners;
    std::shared_ptr<ShownAd> _showing;
    std::vector<Request> _requests;
};

}  // namespace Sdk::Mediation

/*
 * Simulates an ad network in process: the outcome of a load or show is drawn at random when it is
 * asked for and told to the game later through events. A full-screen ad passes through Load,
 * StartLoad, Show, the presenter and Finish, and the one _showing pointer admits a single ad at a
 * time across all formats. Banners load on creation and then run their own chain of refresh
 * timers. Delayed work is tied to the generation of the SDK that started it, so Reset silences
 * what was pending. Full-screen loads asked for before initialisation wait in a queue.
 */
#include "sdk/Mediation/MediationSdk.h"

#include <fmt/format.h>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/base/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace Sdk::Mediation {

namespace {

// Starts at 1 because CurrentGeneration returns 0 when there is no instance, so no SDK can share
// that value.
std::uint64_t g_nextGeneration = 1;
std::unique_ptr<MediationSdk> g_instance;

std::uint64_t CurrentGeneration();

// Parameters by value: the coroutine outlives the call.
Engine::Task<> DeliverLater(double seconds, std::uint64_t generation, std::function<void()> fn) {
    co_await Engine::DelayAwaiter{seconds > 0.0 ? seconds : 0.0};
    // The generation is compared after the wait, not before. The callbacks capture a raw `this`,
    // and after a Reset that object is gone, so running one would touch freed memory.
    if (CurrentGeneration() != generation) co_return;
    fn();
}

// Holds a shared pointer, so the ad outlives the wait even if the SDK lets go of it meanwhile.
Engine::Task<> FinishAfter(double seconds, std::uint64_t generation, std::shared_ptr<ShownAd> ad,
                           bool watched) {
    co_await Engine::DelayAwaiter{seconds};
    if (CurrentGeneration() != generation) co_return;
    ad->Finish(watched);
}

// The default case is needed because load error codes come from the settings, which may list
// numbers that have no text here.
std::string ErrorText(int code) {
    switch (code) {
        case ErrorCode::NoFill:
            return "No fill";
        case ErrorCode::NetworkTimeout:
            return "Network timeout";
        case ErrorCode::NoNetwork:
            return "No network";
        case ErrorCode::AdLoadFailed:
            return "Ad load failed";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "A full-screen ad is already showing";
        case ErrorCode::FullscreenAdNotReady:
            return "The ad is not ready";
        case ErrorCode::DisplayFailed:
            return "The ad failed to display";
        default:
            return "Unspecified error";
    }
}

}  // namespace

namespace {
std::uint64_t CurrentGeneration() {
    return g_instance ? g_instance->generation() : 0;
}
}  // namespace

// Plays the ad without a screen by waiting out its length. Only a rewarded ad can be closed early:
// with the default 15 seconds, the factor of 0.2 to 0.9 ends it after 3 to 13.5 seconds, and
// unwatched, so no reward follows. Other formats take no draw here.
void HeadlessAdPresenter::Present(const std::shared_ptr<ShownAd>& ad) {
    MediationSdk& sdk = MediationSdk::Instance();
    bool watched = true;
    double seconds = ad->showSeconds;
    if (ad->format == AdFormat::Rewarded && sdk.Chance(sdk.Settings().closeEarlyRate)) {
        watched = false;
        seconds *= sdk.Random().Range(0.2f, 0.9f);
    }
    FinishAfter(seconds, sdk.generation(), ad, watched);
}

MediationSdk::MediationSdk()
    : _generation(g_nextGeneration++),
      _settings(MediationSettings::Load()),
      _presenter(std::make_shared<HeadlessAdPresenter>()) {}

MediationSdk& MediationSdk::Instance() {
    if (!g_instance) g_instance.reset(new MediationSdk());
    return *g_instance;
}

// The new object starts from nothing: event subscribers, presenter, SDK key and seed go with the
// old one and must be set again. References obtained earlier from Instance() dangle afterwards.
void MediationSdk::Reset() {
    g_instance.reset(new MediationSdk());
}

void MediationSdk::SetPresenter(std::shared_ptr<IAdPresenter> presenter) {
    _presenter = presenter ? std::move(presenter) : std::make_shared<HeadlessAdPresenter>();
}

// Callers record before their own checks, so refused and repeated calls are listed too. The list
// grows until Reset.
void MediationSdk::Record(const std::string& operation, const std::string& adUnitId) {
    _requests.push_back(
        {operation, adUnitId, Engine::Time::time(), Engine::Time::realtimeSinceStartup()});
}

void MediationSdk::Post(double seconds, std::function<void()> fn) {
    DeliverLater(seconds, _generation, std::move(fn));
}

// --- Initialisation ----------------------------------------------------------------------------

void MediationSdk::InitializeSdk() {
    Record("initialize", {});
    if (_initializing) return;
    // Asked again once ready (a new scene's provider), it tells again that it is ready.
    if (_initialized) {
        Post(0.0, [this] { OnSdkInitializedEvent.Invoke(SdkConfiguration{}); });
        return;
    }
    // _initializing is still false here, so a later call succeeds once a key has been set. Loads
    // asked for meanwhile stay queued.
    if (_sdkKey.empty()) {
        Engine::Debug::LogError("Mediation: no SDK key is set; the SDK stays uninitialised");
        return;
    }
    _initializing = true;
    Post(_settings.initializeSeconds, [this] {
        _initializing = false;
        _initialized = true;
        // The queue is emptied before its loads start. They start before the event, so a handler
        // that loads the same ad unit finds it already loading and does not start a second load.
        std::vector<std::string> waiting = std::move(_loadsBeforeInitialization);
        _loadsBeforeInitialization.clear();
        for (const std::string& id : waiting) StartLoad(id);
        OnSdkInitializedEvent.Invoke(SdkConfiguration{});
    });
}

void MediationSdk::ShowMediationDebugger() {
    Record("debugger", {});
    Engine::Debug::LogFormat("Mediation debugger: initialised {}, {} ad units, {} banners",
                             _initialized, _units.size(), _banners.size());
}

// --- Full-screen ads ---------------------------------------------------------------------------

FullscreenAdEvents& MediationSdk::EventsOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return Rewarded;
        case AdFormat::AppOpen:
            return AppOpen;
        default:
            return Interstitial;
    }
}

// With the default rewarded ecpm of 15 and spread of 0.5, the base is 0.015 dollars and the result
// lies between 0.0075 and 0.0225.
double MediationSdk::DrawRevenue(AdFormat format) {
    const float spread = _settings.revenueSpread;
    return _settings.Of(format).ecpm / 1000.0 * _random.Range(1.0f - spread, 1.0f + spread);
}

void MediationSdk::Load(AdFormat format, const std::string& adUnitId) {
    Record(fmt::format("load {}", AdFormatLabel(format)), adUnitId);
    AdUnit& unit = _units[adUnitId];
    unit.format = format;
    if (unit.loading || unit.ready) return;
    // Set even when the load is only queued, so repeated calls before initialisation put an ad
    // unit in the queue once.
    unit.loading = true;
    if (!_initialized) {
        _loadsBeforeInitialization.push_back(adUnitId);
        return;
    }
    StartLoad(adUnitId);
}

// Decides latency, fill and error code now and leaves the callback only to deliver them, so a
// change of connectivity during the wait does not alter the result.
void MediationSdk::StartLoad(const std::string& adUnitId) {
    const AdFormat format = _units[adUnitId].format;
    const FormatSettings& f = _settings.Of(format);
    const double latency = _random.Range(f.loadSecondsMin, f.loadSecondsMax);
    const bool online =
        Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
    const bool filled = online && Chance(f.fillRate);
    const int codes = static_cast<int>(_settings.loadErrorCodes.size());
    // While online a code is drawn even if the load is filled, so the outcome does not shift the
    // later draws. The list must hold at least one code, also when the settings come through
    // SetSettings.
    const int code =
        online ? _settings.loadErrorCodes[static_cast<std::size_t>(_random.Range(0, codes))]
               : ErrorCode::NoNetwork;
    Post(latency, [this, adUnitId, format, filled, code] {
        AdUnit& unit = _units[adUnitId];
        // The flags change before the events fire, so a handler may show the ad at once, or retry
        // a failed load without being turned away as still loading.
        unit.loading = false;
        unit.ready = filled;
        if (filled) {
            AdInfo info;
            info.adUnitIdentifier = adUnitId;
            info.format = format;
            info.revenue = -1.0;
            EventsOf(format).OnAdLoadedEvent.Invoke(adUnitId, info);
        } else {
            EventsOf(format).OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo{code, ErrorText(code)});
        }
    });
}

// The format must match as well: an ad unit loaded as rewarded is not ready as an interstitial. An
// unknown id is simply not ready, and asking creates no entry.
bool MediationSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
    const auto it = _units.find(adUnitId);
    return it != _units.end() && it->second.format == format && it->second.ready;
}

void MediationSdk::Show(AdFormat format, const std::string& adUnitId,
                        const std::string& placement) {
    Record(fmt::format("show {}", AdFormatLabel(format)), adUnitId);
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.format = format;
    info.placement = placement;
    auto fail = [this, format, adUnitId, info](int code) {
        Post(0.0, [this, format, adUnitId, info, code] {
            EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId,
                                                           ErrorInfo{code, ErrorText(code)}, info);
        });
    };
    // These two refusals leave the unit's state alone, so an ad turned away because another is
    // showing can still be shown later.
    if (!IsReady(format, adUnitId)) return fail(ErrorCode::FullscreenAdNotReady);
    if (_showing) return fail(ErrorCode::FullscreenAdAlreadyShowing);
    // Used up before the display draw, so an ad that fails to display is spent and needs a new
    // load.
    _units[adUnitId].ready = false;
    if (Chance(_settings.displayFailureRate)) return fail(ErrorCode::DisplayFailed);

    // Drawn once and captured by the callbacks, so the displayed, paid, reward and hidden events
    // of one impression report the same amount.
    info.revenue = DrawRevenue(format);
    const FormatSettings& f = _settings.Of(format);
    // Set at once rather than when the display is announced, so a second show in the same frame is
    // refused.
    _showing = std::make_shared<ShownAd>(
        format, adUnitId, f.showSeconds, _settings.closeButtonSeconds,
        [this, format, adUnitId, info](bool watched) { Finish(format, adUnitId, info, watched); });
    std::shared_ptr<ShownAd> shown = _showing;
    Post(0.0, [this, format, adUnitId, info, shown] {
        FullscreenAdEvents& events = EventsOf(format);
        events.OnAdDisplayedEvent.Invoke(adUnitId, info);
        events.OnAdRevenuePaidEvent.Invoke(adUnitId, info);
        // A handler of the events above can reach the ad through ShowingAd() and end it; the
        // presenter must not then start it.
        if (!shown->finished()) _presenter->Present(shown);
    });
}

void MediationSdk::Finish(AdFormat format, const std::string& adUnitId, const AdInfo& info,
                          bool watched) {
    Post(0.0, [this, format, adUnitId, info, watched] {
        // Cleared before the events, so a handler of the reward or hidden event can show the next
        // ad straight away. The reward comes before the hidden event, letting the game know the
        // result by the time the ad closes.
        _showing.reset();
        if (format == AdFormat::Rewarded && watched)
            Rewarded.OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{}, info);
        EventsOf(format).OnAdHiddenEvent.Invoke(adUnitId, info);
    });
}

void MediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}
bool MediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}
void MediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                    const std::string& /*customData*/) {
    Show(AdFormat::Interstitial, adUnitId, placement);
}
void MediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}
bool MediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}
void MediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                  const std::string& /*customData*/) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}
void MediationSdk::LoadAppOpenAd(const std::string& adUnitId) {
    Load(AdFormat::AppOpen, adUnitId);
}
bool MediationSdk::IsAppOpenAdReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::AppOpen, adUnitId);
}
void MediationSdk::ShowAppOpenAd(const std::string& adUnitId, const std::string& placement,
                                 const std::string& /*customData*/) {
    Show(AdFormat::AppOpen, adUnitId, placement);
}

// --- Banners -----------------------------------------------------------------------------------

void MediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("create BANNER", adUnitId);
    // A repeated create changes nothing: the first position stays and no new load starts.
    if (_banners.count(adUnitId)) return;
    BannerState& banner = _banners[adUnitId];
    banner.position = position;
    StartBannerLoad(adUnitId);
}

void MediationSdk::StartBannerLoad(const std::string& adUnitId) {
    BannerState& banner = _banners[adUnitId];
    if (banner.loading) return;
    banner.loading = true;
    // Marks this load as the newest, so that only its timer may refresh. If load 1 has finished
    // and LoadBanner starts load 2 before the 30-second timer of load 1 ends, that timer finds
    // token 2 and stops, leaving one refresh chain instead of two.
    const std::uint64_t token = ++banner.loadToken;
    const FormatSettings& f = _settings.banner;
    const double latency = _random.Range(f.loadSecondsMin, f.loadSecondsMax);
    const bool online =
        Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
    const bool filled = online && Chance(f.fillRate);
    const int code = online ? ErrorCode::NoFill : ErrorCode::NoNetwork;
    Post(latency, [this, adUnitId, filled, code, token] {
        BannerState& b = _banners[adUnitId];
        b.loading = false;
        // A failed refresh leaves `loaded` as it was, so a banner that loaded earlier still counts
        // as visible.
        if (filled) {
            b.loaded = true;
            ++b.loads;
            AdInfo info;
            info.adUnitIdentifier = adUnitId;
            info.format = AdFormat::Banner;
            info.revenue = DrawRevenue(AdFormat::Banner);
            Banners.OnAdLoadedEvent.Invoke(adUnitId, info);
            // Checked after the loaded event, so a handler that hides the banner also prevents the
            // payment. A load that arrives while hidden is never paid, even if the banner is shown
            // later.
            if (b.shown) Banners.OnAdRevenuePaidEvent.Invoke(adUnitId, info);
        } else {
            Banners.OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo{code, ErrorText(code)});
        }
        // Refreshes, and retries after a failure, come while auto-refresh is on.
        Post(_settings.bannerRefreshSeconds, [this, adUnitId, token] {
            const BannerState& current = _banners[adUnitId];
            if (current.autoRefresh && current.loadToken == token) StartBannerLoad(adUnitId);
        });
    });
}

void MediationSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                           const std::string& value) {
    // Settings for a banner not yet created are dropped, here and in the setters below, so
    // CreateBanner has to come first.
    if (auto it = _banners.find(adUnitId); it != _banners.end())
        it->second.extraParameters[key] = value;
}

void MediationSdk::SetBannerWidth(const std::string& adUnitId, int width) {
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.width = width;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& adUnitId,
                                            const Engine::Color& color) {
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.backgroundColor = color;
}

void MediationSdk::StopBannerAutoRefresh(const std::string& adUnitId) {
    Record("stop refresh BANNER", adUnitId);
    // A timer already running is not cancelled; it finds the flag off when it ends. LoadBanner
    // still loads on request.
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.autoRefresh = false;
}

void MediationSdk::LoadBanner(const std::string& adUnitId) {
    Record("load BANNER", adUnitId);
    // A banner not created yet loads when it is created.
    if (_banners.count(adUnitId)) StartBannerLoad(adUnitId);
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
    Record("show BANNER", adUnitId);
    // Only flips the flag: it starts no load and pays nothing until the next successful load.
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.shown = true;
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
    Record("hide BANNER", adUnitId);
    if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.shown = false;
}

// Banners are never erased, so the pointer stays valid, and follows later changes, until Reset.
const BannerState* MediationSdk::Banner(const std::string& adUnitId) const {
    const auto it = _banners.find(adUnitId);
    return it == _banners.end() ? nullptr : &it->second;
}

bool MediationSdk::IsBannerVisible(const std::string& adUnitId) const {
    const BannerState* banner = Banner(adUnitId);
    return banner && banner->loaded && banner->shown;
}

bool MediationSdk::IsAnyBannerVisible() const {
    for (const auto& [id, banner] : _banners)
        if (banner.loaded && banner.shown) return true;
    return false;
}

}  // namespace Sdk::Mediation

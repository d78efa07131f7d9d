/*
 * Draws the mediation network's ads on a canvas and decides when a full-screen ad ends. Install
 * builds the widgets and registers a presenter with MediationSdk; the presenter passes a ShownAd
 * to Present, and Update then counts real time, refreshes the texts and switches the close button.
 * End takes the ad down and reports the result through ShownAd::Finish, called from Update when a
 * rewarded ad runs out or from PressClose. The banner strip is independent of this and follows
 * MediationSdk's answer in Update.
 */
#include "sdk/Mediation/MediationOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/Mediation/MediationSdk.h"

namespace Sdk::Mediation {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Vector2;

// Hands the network's full-screen ads to the overlay while it exists.
class OverlayPresenter final : public IAdPresenter {
public:
    explicit OverlayPresenter(MediationOverlay* overlay) : _overlay(overlay) {}
    void Present(const std::shared_ptr<ShownAd>& ad) override {
        // Once the overlay is gone the headless presenter takes the ad, so that it still comes to
        // an end.
        if (auto* overlay = _overlay.Get())
            overlay->Present(ad);
        else
            _fallback.Present(ad);
    }

private:
    Engine::Ref<MediationOverlay> _overlay;
    HeadlessAdPresenter _fallback;
};

RectTransform* Rect(const char* name, Engine::Transform* parent, const Vector2& at,
                    const Vector2& size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

Image* Fill(const char* name, Engine::Transform* parent, const Color& color) {
    Image* image = RectTransform::Create(name, parent)->gameObject().AddComponent<Image>();
    image->rectTransform()->Stretch();
    image->color = color;
    return image;
}

Text* Label(const char* name, Engine::Transform* parent, const Vector2& at, const Vector2& size,
            const std::string& text, float fontSize, const Color& color) {
    Text* label = Rect(name, parent, at, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// A format without a case of its own is titled as an interstitial.
const char* FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "App-open ad";
        default:
            return "Interstitial";
    }
}

constexpr Color kBackdrop{0.10f, 0.11f, 0.16f, 0.97f};
constexpr Color kCard{0.22f, 0.36f, 0.70f};
constexpr Color kInk{1.0f, 0.97f, 0.89f};
constexpr Color kClose{0.90f, 0.24f, 0.20f};
constexpr Color kBanner{0.16f, 0.17f, 0.22f};

}  // namespace

MediationOverlay* MediationOverlay::Install() {
    // An EventSystem is made only when none is found, and it is kept across scene loads like the
    // canvas whose button relies on it.
    if (!Engine::FindObjectOfType<Engine::EventSystem>())
        Engine::DontDestroyOnLoad(&Engine::GameObject::Create("EventSystem")
                                       ->AddComponent<Engine::EventSystem>()
                                       ->gameObject());
    Engine::Canvas* canvas = Engine::CreateCanvas("Mediation Overlay", 1000);
    Engine::DontDestroyOnLoad(&canvas->gameObject());
    auto* overlay = canvas->gameObject().AddComponent<MediationOverlay>();
    // The widgets must exist before the presenter is registered, since an ad may arrive from then
    // on.
    overlay->Build();
    MediationSdk::Instance().SetPresenter(std::make_shared<OverlayPresenter>(overlay));
    return overlay;
}

void MediationOverlay::Build() {
    Engine::Transform* root = &transform();

    // The banner: a strip at the bottom centre, under any full-screen ad.
    RectTransform* banner = Rect("Banner", root, {0, 0}, {960, 150});
    // Anchor and pivot are both at the bottom centre, so position {0, 0} rests the strip on the
    // canvas's lower edge.
    banner->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    banner->SetPivot({0.5f, 0.0f});
    Fill("Strip", banner, kBanner)->raycastTarget = true;
    Label("Caption", banner, {0, 0}, {920, 120}, "Test banner ad - Stand-in Network", 44, kInk);
    _bannerRoot = banner;
    banner->gameObject().SetActive(false);

    // The full-screen ad: it covers the game and takes every touch.
    RectTransform* ad = RectTransform::Create("Full-screen Ad", root);
    ad->Stretch();
    Fill("Backdrop", ad, kBackdrop);
    Image* card = Rect("Card", ad, {0, 150}, {860, 900})->gameObject().AddComponent<Image>();
    card->color = kCard;
    card->raycastTarget = false;
    Label("Title", &card->transform(), {0, 280}, {800, 160}, "TEST AD", 130, kInk);
    _formatText = Label("Format", &card->transform(), {0, 110}, {800, 90}, "", 64, kInk);
    Label("Network", &card->transform(), {0, -20}, {800, 70}, "Stand-in Network", 44, kInk);
    _countdownText = Label("Countdown", &card->transform(), {0, -220}, {800, 110}, "", 72, kInk);

    Image* close = Rect("Close", ad, {0, -620}, {560, 140})->gameObject().AddComponent<Image>();
    close->color = kClose;
    _closeButton = close->gameObject().AddComponent<Engine::Button>();
    _closeButton->onClick.Add(this, &MediationOverlay::PressClose);
    _closeCaption = Label("Caption", &close->transform(), {0, 0}, {540, 120}, "Close", 56, kInk);
    _adRoot = ad;
    ad->gameObject().SetActive(false);
}

void MediationOverlay::Present(const std::shared_ptr<ShownAd>& ad) {
    // The ad being replaced is reported as not watched to its end, so its callback still runs.
    if (_ad) _ad->Finish(false);
    _ad = ad;
    _elapsed = 0.0f;
    if (_formatText) _formatText->text = FormatTitle(ad->format);
    if (_adRoot) _adRoot->gameObject().SetActive(true);
    // Run at once so that the countdown and the close button fit the new ad and not the one
    // before.
    Update();
}

// Seconds until a rewarded ad's video ends, or until another format may be closed. It goes
// negative afterwards: a 5 s wait gives -1 after 6 s.
float MediationOverlay::Remaining() const {
    if (!_ad) return 0.0f;
    const float total =
        _ad->format == AdFormat::Rewarded ? _ad->showSeconds : _ad->closeButtonSeconds;
    return total - _elapsed;
}

bool MediationOverlay::IsCloseButtonShown() const {
    // The button's own active flag can stay set from the last ad while the ad root is hidden, so
    // _ad is tested too.
    return _ad && _closeButton && _closeButton->gameObject().activeSelf();
}

std::string MediationOverlay::CountdownText() const {
    return _countdownText ? _countdownText->text : std::string();
}

bool MediationOverlay::IsBannerShown() const {
    return _bannerRoot && _bannerRoot->gameObject().activeSelf();
}

void MediationOverlay::PressClose() {
    // This also guarantees that _ad is set for the line below.
    if (!IsCloseButtonShown()) return;
    // A rewarded ad closed before its end forfeits the reward; the others count as watched.
    End(_ad->format != AdFormat::Rewarded || Remaining() <= 0.0f);
}

void MediationOverlay::End(bool watchedToEnd) {
    // _ad is emptied before Finish because the callback may present another ad, which must not be
    // cleared afterwards. The local pointer keeps this ad alive through the call.
    std::shared_ptr<ShownAd> ad = std::move(_ad);
    _ad = nullptr;
    if (_adRoot) _adRoot->gameObject().SetActive(false);
    if (ad) ad->Finish(watchedToEnd);
}

void MediationOverlay::Update() {
    if (_bannerRoot) {
        // Handled before the return below, because a banner can show without a full-screen ad.
        const bool banner = MediationSdk::Instance().IsAnyBannerVisible();
        if (_bannerRoot->gameObject().activeSelf() != banner)
            _bannerRoot->gameObject().SetActive(banner);
    }
    if (!_ad) return;
    // Whoever shares the ad may have finished it already; End then only takes it off the screen,
    // as a second Finish does nothing.
    if (_ad->finished()) {
        End(false);
        return;
    }
    // Unscaled, so the ad runs on while the game's time scale is 0.
    _elapsed += Engine::Time::unscaledDeltaTime();
    const float remaining = Remaining();
    // Rounded up, so 4.2 s left reads 5, and 0 shows only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    const bool rewarded = _ad->format == AdFormat::Rewarded;
    // A rewarded ad ends by itself here; the other formats stay until the button is pressed.
    if (rewarded && remaining <= 0.0f) {
        End(true);
        return;
    }
    // With a 5 s wait, an interstitial reads "Close in 3 s" after 2.5 s and goes blank at 5 s,
    // when the button appears.
    if (_countdownText)
        _countdownText->text = rewarded           ? fmt::format("Reward in {} s", seconds)
                               : remaining > 0.0f ? fmt::format("Close in {} s", seconds)
                                                  : std::string();
    if (_closeCaption) _closeCaption->text = rewarded ? "Close (no reward)" : "Close";
    const bool closable = rewarded || remaining <= 0.0f;
    if (_closeButton && _closeButton->gameObject().activeSelf() != closable)
        _closeButton->gameObject().SetActive(closable);
}

}  // namespace Sdk::Mediation

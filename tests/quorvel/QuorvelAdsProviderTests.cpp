/*
 * Shows self-promotion ads through the ads service and checks when they are offered, which game
 * comes next, how the window closes and what the game gets back afterwards. Each test calls Make
 * to build a service with two providers, a scripted one for banners and the self-promotion one
 * with its window, then shows an ad and closes it. Time scale, sound, screen and network state
 * belong to the whole engine, so the fixture resets them around each test. The closing wait runs
 * in real time, because a shown ad stops game time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioListener.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "tests/quorvel/FakeAdsProvider.h"

namespace {

namespace fs = std::filesystem;
using Quorvel::AdType;
using Quorvel::Services::Ads::AdsService;
using Quorvel::Services::Ads::FakeAdWindow;
using Quorvel::Services::Ads::QuorvelAdsProvider;
using QuorvelTests::FakeAdsProvider;
using Game = QuorvelAdsProvider::SelfAdImageSettings;

// The self-promotion provider behind a scripted mediation provider that takes banner hides,
// with pictures in an assets folder of the test's own.
class QuorvelAdsProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tilekeep-fakead-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // These files decide which games can be shown: Alpha has just a landscape picture, Gamma
        // just an upright one and Beta has both. They hold plain text, enough to be found but not
        // to be decoded.
        Picture("Alpha", "horizontal");
        Picture("Beta", "vertical");
        Picture("Beta", "horizontal");
        Picture("Gamma", "vertical");
        Engine::Resources::SetRoot(root);
        Engine::Application::Reset();
        // The provider offers its ads only without a network, so offline is the starting state for
        // the tests.
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
        Engine::AudioListener::Reset();
        Engine::Screen::Reset();
        Engine::SceneManager::RegisterScene("Empty", [] {});
        runtime.Start("Empty");
    }
    void TearDown() override {
        // Scenes and objects go first, so no live component is left when the resource root and the
        // engine state are put back.
        Engine::SceneManager::UnloadAll();
        Engine::SceneManager::ClearRegistry();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Resources::SetRoot({});
        Engine::Application::Reset();
        // A test's launcher may hold references to its own local variables, so it must not outlive
        // the test.
        Engine::Application::SetUrlLauncher([](const std::string&) { return false; });
        Engine::AudioListener::Reset();
        Engine::Screen::Reset();
        // A test may end with an ad still on screen, which leaves the scale at 0 and would freeze
        // the next test.
        Engine::Time::SetTimeScale(1.0f);
        fs::remove_all(root);
    }

    void Picture(const std::string& game, const std::string& orientation) {
        fs::create_directories(root / "Quorvel" / "FakeAd" / game);
        std::ofstream(root / "Quorvel" / "FakeAd" / game / (orientation + ".png")) << "png";
    }

    // Reads picturePlace, closeButton and builtHidden, so a test sets them before the call. The
    // pointers filled in here hold until TearDown destroys the objects.
    void Make(std::vector<Game> games) {
        {
            Engine::ConstructionScope scope;
            Engine::GameObject* object = Engine::GameObject::Create("Ads Service");
            service = object->AddComponent<AdsService>();
            // Without these zeros the cool-downs could refuse the first show, or those that
            // Rotation makes one after another.
            service->adsSettings.firstSessionInterstitialPlayCooldown = 0.0f;
            service->adsSettings.interstitialPlayCooldown = 0.0f;
            mediation = Engine::GameObject::Create("Mediation", &object->transform())
                            ->AddComponent<FakeAdsProvider>();
            // Only banners are ready here, so interstitials are left to the self-promotion
            // provider.
            mediation->ready = {AdType::InterstitialBanner};
            mediation->acceptsHides = true;
            provider = Engine::GameObject::Create("Quorvel", &object->transform())
                           ->AddComponent<QuorvelAdsProvider>();
            window = Engine::GameObject::Create("Window", &provider->transform())
                         ->AddComponent<FakeAdWindow>();
            // Window and provider refer to each other, so both links have to be set.
            window->provider = provider;
            provider->_fakeAdWindow = window;
            if (picturePlace) {
                auto* place = Engine::RectTransform::Create("Picture", &window->transform());
                place->SetSizeDelta({900, 1400});
                image = place->gameObject().AddComponent<Engine::Image>();
                image->color = Engine::Color(0.25f, 0.55f, 0.85f);
                image->preserveAspect = true;
                auto* stand = Engine::RectTransform::Create("Placeholder", place);
                window->placeholder = stand;
                window->gameNameText = stand->gameObject().AddComponent<Engine::Text>();
                window->_adImage = image;
            }
            if (closeButton) {
                window->_closeAdButton =
                    Engine::RectTransform::Create("Close", &window->transform())
                        ->gameObject()
                        .AddComponent<Engine::Button>();
            }
            if (builtHidden) window->gameObject().SetActive(false);
            provider->ads = std::move(games);
            service->adsProviders = {mediation, provider};
        }
        // Two frames: the service measures its start in game time, the cool-down in real time.
        runtime.RunFrames(2);
    }

    static std::vector<Game> ThreeGames() {
        return {{"Alpha", "com.q.alpha", "", ""},
                {"Beta", "com.q.beta", "", ""},
                {"Gamma", "com.q.gamma", "", ""}};
    }

    // The folder of the game each show picks, shows closed at once.
    std::vector<std::string> Rotation(int shows) {
        std::vector<std::string> picked;
        for (int i = 0; i < shows; ++i) {
            if (!service->TryShowAd(AdType::Interstitial, nullptr, {})) {
                // A refused show is noted as a dash and opens no window, so there is nothing to
                // close.
                picked.push_back("-");
                continue;
            }
            picked.push_back(provider->CurrentAd()->_gameFolderName);
            // Closes the window directly, without the six-second wait that holds back the close
            // button, so the next show can follow at once.
            window->HideFakeAd();
        }
        return picked;
    }

    fs::path root;
    Engine::Runtime runtime;
    AdsService* service = nullptr;
    FakeAdsProvider* mediation = nullptr;
    QuorvelAdsProvider* provider = nullptr;
    FakeAdWindow* window = nullptr;
    // Make gives the window a picture place with a placeholder in it.
    bool picturePlace = false;
    // Stays null unless picturePlace was set before Make.
    Engine::Image* image = nullptr;
    // Make gives the window a close button of its own, or builds it hidden as the game does.
    bool closeButton = false;
    bool builtHidden = false;
};

TEST_F(QuorvelAdsProviderTest, OnlyAnOfflineDeviceGetsItsInterstitialsAndAppOpenAds) {
    Make(ThreeGames());
    // Make left the window active here, since builtHidden is off, so it was hidden during the
    // start.
    EXPECT_FALSE(window->gameObject().activeSelf());
    struct Case {
        Engine::NetworkReachability reachability;
        AdType type;
        bool ready;
    };
    // Being offline is not enough: rewarded ads and banners are refused even then. Both kinds of
    // connection count as online.
    const Case cases[] = {
        {Engine::NetworkReachability::NotReachable, AdType::Interstitial, true},
        {Engine::NetworkReachability::NotReachable, AdType::AppOpen, true},
        {Engine::NetworkReachability::NotReachable, AdType::Rewarded, false},
        {Engine::NetworkReachability::NotReachable, AdType::InterstitialBanner, false},
        {Engine::NetworkReachability::ReachableViaCarrierDataNetwork, AdType::Interstitial, false},
        {Engine::NetworkReachability::ReachableViaLocalAreaNetwork, AdType::AppOpen, false},
    };
    for (const Case& c : cases) {
        Engine::Application::SetInternetReachability(c.reachability);
        EXPECT_EQ(provider->IsAdsReady(c.type), c.ready)
            << static_cast<int>(c.reachability) << " " << Quorvel::AdTypeName(c.type);
    }
    EXPECT_FALSE(provider->TryShowAd(AdType::Rewarded, nullptr, {}));
}

TEST_F(QuorvelAdsProviderTest, TheRotationSkipsGamesWithoutAPictureOrAnIdentifier) {
    struct Case {
        const char* name;
        std::vector<Game> games;
        bool landscape;
        std::vector<std::string> picked;
    };
    // In portrait Alpha has no picture, so the turn goes to Beta, then Gamma, then past Alpha to
    // Beta again. In landscape Gamma is the one passed over, which gives Alpha, Beta, Alpha, Beta.
    const Case cases[] = {
        {"all pictured", ThreeGames(), false, {"Beta", "Gamma", "Beta", "Gamma"}},
        {"landscape", ThreeGames(), true, {"Alpha", "Beta", "Alpha", "Beta"}},
        {"alpha without a vertical picture, then beta",
         {{"Alpha", "com.q.alpha", "", ""}, {"Beta", "com.q.beta", "", ""}},
         false,
         {"Beta", "Beta", "Beta"}},
        {"no identifier",
         {{"Beta", "", "", ""}, {"Gamma", "com.q.gamma", "", ""}},
         false,
         {"Gamma", "Gamma"}},
        {"none qualifies",
         {{"Alpha", "com.q.alpha", "", ""}, {"Missing", "com.q.m", "", ""}},
         false,
         {"-", "-"}},
        {"no games", {}, false, {"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh scene, or the rotation would go on from where the last case
        // stopped. The framework has already run SetUp once, so TearDown comes first, and the
        // framework's own TearDown ends the last case.
        TearDown();
        SetUp();
        // Set after SetUp, which resets the screen, and before any show picks a picture.
        if (c.landscape) Engine::Screen::SetResolution(1920, 1080);
        Make(c.games);
        EXPECT_EQ(Rotation(static_cast<int>(c.picked.size())), c.picked);
    }
}

TEST_F(QuorvelAdsProviderTest, TheCloseButtonComesAfterSixSecondsOfRealTimeWhileTheGameIsFrozen) {
    Make(ThreeGames());
    std::optional<bool> result;
    ASSERT_TRUE(service->TryShowAd(AdType::Interstitial, [&](bool ok) { result = ok; }, {}));
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_NE(window->AdImage(), nullptr);
    // Alpha has no upright picture, so Beta is the first game shown.
    EXPECT_EQ(window->ImageURL(), "https://play.google.com/store/apps/details?id=com.q.beta");

    std::vector<std::string> texts;
    const double shownAt = Engine::Time::realtimeSinceStartup();
    const double gameTimeAtShow = Engine::Time::time();
    // The limit of 10 seconds ends the loop if the button never appears; the check on 6.0 seconds
    // then fails instead of the test hanging.
    while (!window->IsCloseButtonShown() && Engine::Time::realtimeSinceStartup() - shownAt < 10.0) {
        window->PressCloseButton();  // withheld: nothing happens
        runtime.Frame();
        // A text stays up for many frames, so it is kept only when it differs from the last one.
        if (window->IsTimerTextShown() && (texts.empty() || texts.back() != window->TimerText()))
            texts.push_back(window->TimerText());
    }
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - shownAt, 6.0, 0.05);
    // The text gives the whole seconds left, rounded down: after the first frame a little under 6
    // remain and read 5, and the last second reads 0.
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(window->IsTimerTextShown());
    // The end of the countdown only brings the button. The caller hears nothing until it is
    // pressed.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(Engine::Time::time(), gameTimeAtShow);
    window->PressCloseButton();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(result, true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// The game builds the window hidden, so it is never drawn before the ads service starts: it
// wakes on its first show and its own close button closes it after the wait.
TEST_F(QuorvelAdsProviderTest, AWindowBuiltHiddenWakesOnItsFirstShowAndClosesByItsButton) {
    closeButton = true;
    builtHidden = true;
    Make(ThreeGames());
    EXPECT_FALSE(window->gameObject().activeSelf());
    std::optional<bool> result;
    ASSERT_TRUE(service->TryShowAd(AdType::Interstitial, [&](bool ok) { result = ok; }, {}));
    EXPECT_TRUE(window->gameObject().activeInHierarchy());
    const double shownAt = Engine::Time::realtimeSinceStartup();
    while (!window->IsCloseButtonShown() && Engine::Time::realtimeSinceStartup() - shownAt < 10.0)
        runtime.Frame();
    // Goes through the button's own click event, not PressCloseButton, so it also proves that a
    // window which was never active before this show has connected its button.
    window->_closeAdButton.Get()->onClick.Invoke();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(result, true);
}

TEST_F(QuorvelAdsProviderTest, TheGameSpeedSoundAndBannerComeBackAsTheyWere) {
    Make(ThreeGames());
    ASSERT_TRUE(service->TryShowAd(AdType::InterstitialBanner, nullptr, {}));
    ASSERT_TRUE(service->IsBannerShown());
    // Neither value is the usual one, so a close that reset speed and sound to defaults, instead
    // of restoring them, would fail below.
    Engine::Time::SetTimeScale(2.0f);
    Engine::AudioListener::SetVolume(0.7f);
    // Drops the banner's own show, so that the list below holds only what the interstitial caused.
    mediation->calls.clear();

    ASSERT_TRUE(service->TryShowAd(AdType::Interstitial, nullptr, {}));
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(Engine::AudioListener::pause());
    EXPECT_FALSE(service->IsBannerShown());
    EXPECT_EQ(mediation->calls, std::vector<std::string>{"hide InterstitialBanner"});

    // RunFor moves on although the time scale is 0, and 6.1 seconds is just past the closing wait.
    runtime.RunFor(6.1);
    window->PressCloseButton();
    EXPECT_EQ(Engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(Engine::AudioListener::volume(), 0.7f);
    EXPECT_FALSE(Engine::AudioListener::pause());
    EXPECT_TRUE(service->IsBannerShown());
    EXPECT_EQ(mediation->calls.back(), "show InterstitialBanner");

    // Without a banner before, none is asked for after.
    service->TryHideAd(AdType::InterstitialBanner, nullptr);
    // Cleared after the hide, because mediation notes that call too.
    mediation->calls.clear();
    service->TryShowAd(AdType::Interstitial, nullptr, {});
    runtime.RunFor(6.1);
    window->PressCloseButton();
    EXPECT_EQ(mediation->calls, std::vector<std::string>{});
}

TEST_F(QuorvelAdsProviderTest, ARefusedShowLeavesTheGameAlone) {
    // Alpha has no upright picture, so no game qualifies and the show is refused.
    Make({{"Alpha", "com.q.alpha", "", ""}});
    Engine::Time::SetTimeScale(2.0f);
    std::optional<bool> result;
    EXPECT_FALSE(service->TryShowAd(AdType::Interstitial, [&](bool ok) { result = ok; }, {}));
    // The caller is told of the refusal through its callback as well as by the returned value.
    EXPECT_EQ(result, false);
    EXPECT_EQ(Engine::Time::timeScale(), 2.0f);
    EXPECT_FALSE(window->gameObject().activeSelf());
    // A hide that reaches it with no ad on screen restores nothing.
    EXPECT_TRUE(provider->TryHideAd(AdType::Interstitial, nullptr));
    EXPECT_EQ(Engine::Time::timeScale(), 2.0f);
}

TEST_F(QuorvelAdsProviderTest, ThePictureOpensTheStorePageThroughTheApplication) {
    std::vector<std::string> opened;
    Engine::Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Make(ThreeGames());
    service->TryShowAd(AdType::Interstitial, nullptr, {});
    window->GoToUrl();
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.q.beta"});
    // A game entry with nothing filled in gives an empty address, not a store link that lacks its
    // id.
    EXPECT_EQ(Game{}.GetGameURL(), "");
}

TEST_F(QuorvelAdsProviderTest, TheWindowShowsThePictureFittedOrItsPlaceholderWhenItIsNoPicture) {
    // Gamma's picture is a real one; Beta's is no PNG.
    Engine::Resources::SetRoot({});
    // The real picture is found under the default root, so the test's own root is put back only
    // after this lookup.
    const auto real = Engine::Resources::Path("Quorvel/FakeAd/SkyOrchard/vertical", "png");
    ASSERT_TRUE(real);
    Engine::Resources::SetRoot(root);
    // SetUp has already written a text file under this name, so the copy has to be allowed to
    // replace it.
    fs::copy_file(*real, root / "Quorvel" / "FakeAd" / "Gamma" / "vertical.png",
                  fs::copy_options::overwrite_existing);
    picturePlace = true;
    Make(ThreeGames());
    const Engine::Color authored = image->color;

    Engine::LogCapture log;
    ASSERT_TRUE(service->TryShowAd(AdType::Interstitial, nullptr, {}));
    ASSERT_EQ(provider->CurrentAd()->_gameFolderName, "Beta");
    // The show was accepted all the same: a picture that cannot be decoded does not make the
    // rotation pass over its game. The window falls back to the placeholder and leaves the image's
    // colour as it was.
    EXPECT_FALSE(window->IsPictureShown());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Beta/vertical.png: not a PNG picture"));
    EXPECT_EQ(image->texture(), 0);
    EXPECT_EQ(image->color, authored);
    EXPECT_TRUE(window->placeholder->gameObject().activeSelf());
    // Closing this show lets the next one move on to Gamma, whose picture can be decoded.
    window->HideFakeAd();

    ASSERT_TRUE(service->TryShowAd(AdType::Interstitial, nullptr, {}));
    ASSERT_EQ(provider->CurrentAd()->_gameFolderName, "Gamma");
    EXPECT_TRUE(window->IsPictureShown());
    EXPECT_NE(image->texture(), 0);
    // The sprite takes the picture's own size, not the 900 by 1400 of the place it is shown in.
    EXPECT_EQ(image->sprite.size, Engine::Vector2(360, 640));
    // White replaces the authored blue, which would otherwise tint the picture.
    EXPECT_EQ(image->color, Engine::Color::white);
    EXPECT_FALSE(window->placeholder->gameObject().activeSelf());
}

}  // namespace

/*
 * Tests the loading splash from the first frame of the loading scene until its removal. The splash
 * loads the match scene, survives the change of scene, and is then asked to hide, which waits for
 * the mediation SDK or for a limit of five seconds. The first fixture places it before an empty
 * scene registered under the match scene's name and calls HideSplash itself; the second uses the
 * game's real scenes and lets the match do so. Time scale, SDK, scene registry and object registry
 * are global, so the fixtures reset what they touch.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Content/LoadingScene.h"
#include "game/Content/MainScene.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUILoadingController.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/support/StandInNetwork.h"

namespace {

using Engine::Ref;
using Engine::SceneManager;
using GameGUI::GUILoadingController;

// Fields other than the share keep the defaults of GameConfig, so a test varies this one value
// alone.
std::shared_ptr<const Data::GameConfig> ConfigWithShare(float share) {
    auto config = std::make_shared<Data::GameConfig>();
    config->loadingSceneProgressPercent = share;
    return config;
}

// False when the splash has no animator, so a missing animator reads as a trigger that was not
// set.
bool HideTriggerSet(const GUILoadingController& splash) {
    return splash.animator && splash.animator->GetBool(GUILoadingController::HideTrigger());
}

// The authored splash in a loading scene of its own, over a stand-in "Main Scene" that counts
// its loads.
class LoadingSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::SetTimeScale(1.0f);
        AdsTests::ResetNetwork();
        // The builder reads config when the scene loads, not when it is registered. A test can
        // therefore replace config up to the moment it starts the runtime.
        SceneManager::RegisterScene("Loading", [this] { splash = Content::BuildSplash(config); });
        SceneManager::RegisterScene(GUILoadingController::MainSceneName, [this] {
            ++mainSceneLoads;
            Engine::GameObject::Create("Match");
        });
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        SceneManager::UnloadAll();
        // The registered builders capture this fixture, so they must not stay behind once it is
        // destroyed.
        SceneManager::ClearRegistry();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Sdk::Mediation::MediationSdk::Reset();
    }

    // Starts the loading scene and runs frames until "Main Scene" is the active scene.
    void LoadThrough() {
        runtime.Start("Loading");
        ASSERT_NE(splash, nullptr);
        // Ten frames is a bound: a load that never finishes fails the check below and does not
        // hang the test.
        for (int i = 0; i < 10 && SceneManager::GetActiveScene().name() != "Main Scene"; ++i)
            runtime.Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Main Scene");
        runtime.Frame();
    }

    // The key is set before initialisation starts. The SDK does not become ready within this call;
    // frames have to run first, and tests use that gap.
    static void InitializeSdk() {
        auto& sdk = Sdk::Mediation::MediationSdk::Instance();
        sdk.SetSdkKey("test-key");
        sdk.InitializeSdk();
    }

    std::shared_ptr<const Data::GameConfig> config = ConfigWithShare(0.75f);
    GUILoadingController* splash = nullptr;
    int mainSceneLoads = 0;
    Engine::Runtime runtime;
};

TEST_F(LoadingSplashTest, BarFillsToTheShareWhileTheMatchSceneLoadsAndStaysThere) {
    struct Shown {
        float bar;
        std::string text;
    };
    std::vector<Shown> shown;
    runtime.Start("Loading");
    ASSERT_NE(splash, nullptr);
    // A Ref turns false when its object is destroyed, while the raw splash pointer would give no
    // sign of it.
    const Ref<GUILoadingController> ref(splash);
    const auto record = [&] {
        shown.push_back({splash->progressBar->value(), splash->progressText->text});
    };
    // Each frame is recorded up to the one in which the match scene becomes active, with ten
    // entries as the limit in case it never does.
    while (SceneManager::GetActiveScene().name() != "Main Scene" && shown.size() < 10) {
        runtime.Frame();
        record();
    }
    // A further 120 frames show that the bar neither moves on to 100% nor falls back after the
    // load.
    for (int i = 0; i < 120; ++i) {
        runtime.Frame();
        record();
    }
    // The engine's load reports 0, 0.45 and 0.9, then the new scene: the bar shows each times
    // the share, then exactly the share.
    const std::vector<Shown> expected{{0.0f, "0%"}, {0.3375f, "33%"}, {0.675f, "67%"}};
    // Makes sure the second loop below has at least one entry to check.
    ASSERT_GT(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shown[i].bar, expected[i].bar, 1e-5f);
        EXPECT_EQ(shown[i].text, expected[i].text);
    }
    // The earlier rows are the load times 0.75: 0.45 gives 0.3375, cut to 33%, and 0.9 gives
    // 0.675, cut to 67%. From here on it is the share itself.
    for (std::size_t i = expected.size(); i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(shown[i].bar, 0.75f);
        EXPECT_EQ(shown[i].text, "75%");
    }
    // It outlived the loading scene, and the match scene was loaded once.
    EXPECT_TRUE(ref);
    EXPECT_EQ(GUILoadingController::Instance(), splash);
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(LoadingSplashTest, ProgressTruncatesToAWholePercent) {
    runtime.Start("Loading");
    ASSERT_NE(splash, nullptr);
    struct Case {
        float progress;
        const char* text;
    };
    // 0.5 of the load with the default share of 0.75.
    for (const Case& c : {Case{0.375f, "37%"}, Case{0.0f, "0%"}, Case{0.999f, "99%"},
                          Case{0.6f, "60%"}, Case{1.0f, "100%"}}) {
        SCOPED_TRACE(c.text);
        // UpdateProgress takes the value for the bar, with the share already applied. The text is
        // cut, not rounded: 0.375 is 37.5 percent and shows 37%, and 0.999 shows 99%. 0.6 has no
        // exact float and must still not drop to 59%.
        splash->UpdateProgress(c.progress);
        EXPECT_FLOAT_EQ(splash->progressBar->value(), c.progress);
        EXPECT_EQ(splash->progressText->text, c.text);
    }
}

TEST_F(LoadingSplashTest, AnotherShareStopsTheBarThere) {
    // Replaced before LoadThrough, since the scene builder picks up config at that point.
    config = ConfigWithShare(0.5f);
    LoadThrough();
    runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(splash->progressBar->value(), 0.5f);
    EXPECT_EQ(splash->progressText->text, "50%");
}

TEST_F(LoadingSplashTest, WithTheSdkInitialisedTheTriggerIsSetInTheSameFrame) {
    InitializeSdk();
    runtime.Start("Loading");
    // RunFor ends early once the callback returns true, so two seconds is the longest wait and not
    // a fixed one.
    runtime.RunFor(2.0, [] { return Sdk::Mediation::MediationSdk::Instance().IsInitialized(); });
    ASSERT_TRUE(Sdk::Mediation::MediationSdk::Instance().IsInitialized());
    const int frame = Engine::Time::frameCount();
    // No frame runs between this call and the checks, so a completed task means that HideSplash
    // had nothing to wait for.
    Engine::Task<> hide = splash->HideSplash();
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(HideTriggerSet(*splash));
    EXPECT_EQ(Engine::Time::frameCount(), frame);
}

TEST_F(LoadingSplashTest, HidesOnceTheSdkReportsThenTheClipRemovesIt) {
    LoadThrough();
    InitializeSdk();  // reports after ExactSettings' half second
    const Ref<GUILoadingController> ref(splash);
    Engine::Task<> hide = splash->HideSplash();
    // Taken just after the SDK was started, so the half second measured below is the SDK's own
    // delay.
    const double asked = Engine::Time::realtimeSinceStartup();
    runtime.RunFor(3.0, [&] { return hide.IsCompleted(); });
    ASSERT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(Sdk::Mediation::MediationSdk::Instance().IsInitialized());
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - asked, 0.5, 0.05);
    EXPECT_TRUE(ref) << "the trigger starts the clip; OnHidden removes the splash";
    EXPECT_EQ(GUILoadingController::Instance(), splash);

    // The clip fades the splash out and its end event removes it.
    const float alphaAtStart = splash->canvasGroup->alpha;
    runtime.RunFrames(12);
    ASSERT_TRUE(ref);
    EXPECT_LT(splash->canvasGroup->alpha, alphaAtStart);
    EXPECT_GT(splash->canvasGroup->alpha, 0.0f);
    runtime.RunFor(1.0, [&] { return !ref; });
    EXPECT_FALSE(ref);
    EXPECT_EQ(GUILoadingController::Instance(), nullptr);
}

TEST_F(LoadingSplashTest, WithoutTheSdkItHidesAfterFiveSecondsOfRealTimeAndWarns) {
    LoadThrough();
    // The SDK is never started; a paused game must not stop the real-time limit either.
    Engine::Time::SetTimeScale(0.0f);
    const Ref<GUILoadingController> ref(splash);
    // Created before HideSplash, so that the absence of the warning at 4.9 seconds is checked as
    // well as its presence afterwards.
    Engine::LogCapture log;
    Engine::Task<> hide = splash->HideSplash();
    const double asked = Engine::Time::realtimeSinceStartup();
    // Stops just short of the limit: nothing may have happened yet. The 0.2 seconds that follow
    // carry the wait past 5.
    runtime.RunFor(4.9);
    EXPECT_FALSE(hide.IsCompleted());
    EXPECT_FALSE(HideTriggerSet(*splash));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "mediation SDK"));
    runtime.RunFor(0.2, [&] { return hide.IsCompleted(); });
    ASSERT_TRUE(hide.IsCompleted());
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - asked, 5.0, 0.05);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "mediation SDK is not initialised"));
    // The time scale is still 0, so the removal also shows that the hide clip does not depend on
    // scaled time.
    runtime.RunFor(1.0, [&] { return !ref; });
    EXPECT_FALSE(ref);
}

TEST_F(LoadingSplashTest, ASecondSplashRemovesItselfAndLoadsNothing) {
    Ref<GUILoadingController> second;
    // Registering "Loading" again makes the scene build two splashes. The first one built becomes
    // the instance, and splash points to it.
    SceneManager::RegisterScene("Loading", [this, &second] {
        splash = Content::BuildSplash(config);
        second = Content::BuildSplash(config);
    });
    LoadThrough();
    EXPECT_EQ(GUILoadingController::Instance(), splash);
    EXPECT_FALSE(second);
    // A second splash that started its own load before removing itself would bring this to 2.
    EXPECT_EQ(mainSceneLoads, 1);
}

// A fresh preference store, so the stored level index is 0.
class PrefsFolder {
public:
    PrefsFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("tilekeep-splash-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Engine::Prefs::SetDataFolder(_folder);
    }
    ~PrefsFolder() {
        // As the folder is about to be deleted, the store is given another path first.
        Engine::Prefs::SetDataFolder(_folder / "unused");
        std::filesystem::remove_all(_folder);
    }

private:
    std::filesystem::path _folder;
};

// The game's own scenes: the loading scene in front of the real match.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        Engine::Random::InitState(20240611);
        Engine::Time::SetTimeScale(1.0f);
        // Both tests below rely on an SDK that has not been initialised when the scene starts.
        Sdk::Mediation::MediationSdk::Reset();
        Content::RegisterScenes();
    }
    void TearDown() override {
        SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
        Sdk::Mediation::MediationSdk::Reset();
        Engine::Time::SetTimeScale(1.0f);
    }

    // The result follows the order in which the registry returns the units, so two lists are equal
    // when the same number of units stand at the same places in the same order.
    static std::vector<Engine::Vector3> UnitPlaces() {
        std::vector<Engine::Vector3> places;
        for (auto* unit : Engine::FindObjectsOfType<Gameplay::Units::Unit>())
            places.push_back(unit->transform().position());
        return places;
    }

    // Declared before the runtime and so destroyed after it: the preference folder outlasts
    // whatever the runtime still does.
    PrefsFolder prefs;
    Engine::Runtime runtime;
};

TEST_F(GameStartTest, TheMatchWaitsBehindTheSplashUntilTheSdkIsReady) {
    runtime.Start(Content::LoadingScene::Name);
    Gameplay::Controllers::GameController* controller = nullptr;
    // The controller does not exist until the loading scene has given way to the match, so it is
    // looked for after each frame, for one second at most.
    runtime.RunFor(1.0, [&] {
        controller = Engine::FindObjectOfType<Gameplay::Controllers::GameController>();
        return controller != nullptr;
    });
    ASSERT_NE(controller, nullptr);
    runtime.Frame();
    auto* splash = GUILoadingController::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(controller->IsGamePaused());
    EXPECT_FALSE(Sdk::Mediation::MediationSdk::Instance().IsInitialized());
    const auto before = UnitPlaces();
    ASSERT_FALSE(before.empty());
    // Half a second of frames without movement shows that the match is really held back, beyond
    // what the paused flag says.
    runtime.RunFor(0.5);
    EXPECT_EQ(UnitPlaces(), before) << "units stand still behind the splash";

    const Ref<GUILoadingController> ref(splash);
    // Five seconds bounds the wait. The check on the SDK below makes sure the splash went because
    // the SDK was ready and not because its own time limit ran out.
    runtime.RunFor(5.0, [&] { return !ref; });
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Sdk::Mediation::MediationSdk::Instance().IsInitialized());
    EXPECT_FALSE(controller->IsGamePaused());
    runtime.RunFor(0.5);
    EXPECT_NE(UnitPlaces(), before);
}

TEST_F(GameStartTest, TheMatchSceneOpenedDirectlyStartsAtOnce) {
    runtime.Start(Content::MainScene::Name);
    // One frame is enough here: without a splash there is no wait for the SDK, which is still not
    // initialised when the match runs.
    runtime.Frame();
    auto* controller = Engine::FindObjectOfType<Gameplay::Controllers::GameController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(GUILoadingController::Instance(), nullptr);
    EXPECT_FALSE(Sdk::Mediation::MediationSdk::Instance().IsInitialized());
    EXPECT_FALSE(controller->IsGamePaused());
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Providers/AppmetricaAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FacebookAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FirebaseAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/TenjinAnalyticsProvider.h"
#include "sdk/Analytics/AppMetricaSdk.h"
#include "sdk/Analytics/FacebookSdk.h"
#include "sdk/Analytics/FirebaseSdk.h"
#include "sdk/Analytics/StandInSettings.h"
#include "sdk/Analytics/TenjinSdk.h"
#include "sdk/Purchasing/PurchasingSdk.h"
#include "tests/game/match/PrefsFolder.h"
#include "tests/quorvel/AnalyticsFiles.h"

namespace AnalyticsTests {

// A scene of a test's own, built by `build`, on fresh stand-ins writing to a data folder of the
// test's own. Latencies of the stand-ins: Firebase's check 0.5 s, Facebook's initialisation
// 0.2 s.
class AnalyticsTest : public ::testing::Test {
public:
    void SetUp() override {
        Sdk::Analytics::AppMetricaSdk::Reset();
        Sdk::Analytics::FacebookSdk::Reset();
        Sdk::Analytics::FirebaseSdk::Reset();
        Sdk::Analytics::TenjinSdk::Reset();
        Sdk::Purchasing::PurchasingSdk::Reset();
        Sdk::Analytics::StandInSettings::Override({});
        Engine::Application::SetFocused(true);
    }
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Sdk::Analytics::StandInSettings::Reload();
        Engine::Application::SetFocused(true);
    }

    // Builds the scene and runs its first frame (Awake, Start).
    void Start(std::function<void()> build) {
        Engine::SceneManager::RegisterScene("Analytics Test", std::move(build));
        runtime.Start("Analytics Test");
        runtime.RunFrames(1);
    }

    template <class T>
    static T* Add(const std::string& name) {
        return Engine::GameObject::Create(name)->AddComponent<T>();
    }

    // The instance, with the four providers under their own flags as the game's scene has them.
    static Quorvel::Services::Analytics::AnalyticsService* AddServiceWithProviders() {
        using namespace Quorvel::Services::Analytics;
        auto* service = Add<AnalyticsService>("Analytics Service");
        service->isInstance = true;
        service->analyticsProviders = {
            {AnalyticsProviderType::AppMetrica, Add<AppmetricaAnalyticsProvider>("AppMetrica")},
            {AnalyticsProviderType::Facebook, Add<FacebookAnalyticsProvider>("Facebook")},
            {AnalyticsProviderType::Firebase, Add<FirebaseAnalyticsProvider>("Firebase")},
            {AnalyticsProviderType::Tenjin, Add<TenjinAnalyticsProvider>("Tenjin")}};
        return service;
    }
    // The provider of type T that `service` holds.
    template <class T>
    static T* ProviderOf(const Quorvel::Services::Analytics::AnalyticsService& service) {
        for (const auto& [flags, provider] : service.analyticsProviders)
            if (auto* found = dynamic_cast<T*>(provider.Get())) return found;
        return nullptr;
    }

    MatchTests::PrefsFolder prefs;
    Engine::Runtime runtime;
};

}  // namespace AnalyticsTests

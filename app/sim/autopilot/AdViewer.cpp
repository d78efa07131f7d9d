/*
 * Sets up advertising for a run and closes the self-promotion window with nobody at the screen.
 * PrepareAds changes application-wide state, while AttachAdViewer adds a component that takes the
 * window from the ads provider in Start and polls it in Update. A window that is inactive or has
 * no close button yet is left for a later frame.
 */
#include "app/sim/autopilot/AdViewer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioListener.h"
#include "game/Content/MainScene.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"
#include "sdk/Mediation/MediationSdk.h"

namespace Sim {

using Quorvel::Services::Ads::QuorvelAdsProvider;

void PrepareAds(const AdsOptions& options) {
    Content::MainScene::SetAdsEnabled(options.enabled);
    Engine::Application::SetInternetReachability(
        options.offline ? Engine::NetworkReachability::NotReachable
                        : Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Engine::AudioListener::Reset();
    // Reset comes before the seed, which is given to the instance that exists afterwards.
    Sdk::Mediation::MediationSdk::Reset();
    Sdk::Mediation::MediationSdk::Instance().SetSeed(options.seed);
}

void AdViewer::Start() {
    if (auto* provider = Engine::FindObjectOfType<QuorvelAdsProvider>())
        _window = provider->_fakeAdWindow;
}

void AdViewer::Update() {
    auto* window = _window.Get();
    if (!window || !window->IsCloseButtonShown() || !window->gameObject().activeInHierarchy())
        return;
    window->PressCloseButton();
    ++_closedAds;
}

AdViewer* AttachAdViewer() {
    // Checked before the object is created, so a null result leaves no empty object behind.
    if (!Engine::FindObjectOfType<QuorvelAdsProvider>()) return nullptr;
    Engine::GameObject* object = Engine::GameObject::Create("Ad Viewer");
    Engine::DontDestroyOnLoad(object);
    return object->AddComponent<AdViewer>();
}

}  // namespace Sim

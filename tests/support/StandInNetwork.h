#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "sdk/Mediation/AdPresenter.h"
#include "sdk/Mediation/MediationSdk.h"
#include "sdk/Mediation/MediationSettings.h"

// The mediation stand-in made exact for tests: fixed latencies, every load fills, no display
// fails, and a presenter that leaves each ad on screen until the test ends it.
namespace AdsTests {

inline Sdk::Mediation::MediationSettings ExactSettings(float loadSeconds = 1.0f) {
    Sdk::Mediation::MediationSettings s;
    s.initializeSeconds = 0.5f;
    for (Sdk::Mediation::FormatSettings* f :
         {&s.interstitial, &s.rewarded, &s.appOpen, &s.banner}) {
        f->loadSecondsMin = f->loadSecondsMax = loadSeconds;
        f->fillRate = 1.0f;
    }
    s.displayFailureRate = 0.0f;
    s.closeEarlyRate = 0.0f;
    return s;
}

class ScriptedPresenter final : public Sdk::Mediation::IAdPresenter {
public:
    void Present(const std::shared_ptr<Sdk::Mediation::ShownAd>& ad) override {
        current = ad;
        ++presented;
    }
    // Ends the ad on screen: watched to the end or closed early.
    void Finish(bool watchedToEnd) {
        if (auto ad = std::exchange(current, nullptr)) ad->Finish(watchedToEnd);
    }

    std::shared_ptr<Sdk::Mediation::ShownAd> current;
    int presented = 0;
};

// A fresh stand-in with `settings` and a scripted presenter.
inline std::shared_ptr<ScriptedPresenter> ResetNetwork(
    const Sdk::Mediation::MediationSettings& settings = ExactSettings()) {
    Sdk::Mediation::MediationSdk::Reset();
    auto& sdk = Sdk::Mediation::MediationSdk::Instance();
    sdk.SetSettings(settings);
    auto presenter = std::make_shared<ScriptedPresenter>();
    sdk.SetPresenter(presenter);
    return presenter;
}

// The stand-in's requests of one operation ("load INTER", "show REWARDED", ...), in order.
inline std::vector<Sdk::Mediation::MediationSdk::Request> RequestsOf(const std::string& operation) {
    std::vector<Sdk::Mediation::MediationSdk::Request> found;
    for (const auto& r : Sdk::Mediation::MediationSdk::Instance().Requests())
        if (r.operation == operation) found.push_back(r);
    return found;
}

}  // namespace AdsTests

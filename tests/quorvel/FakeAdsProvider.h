/*
 * Stands in for an ad provider: it answers from fields a test sets, notes calls as short texts in
 * the order they come, and holds the callback of an accepted show until the test finishes it.
 * Readiness questions are answered but leave no note.
 */
#pragma once

#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quorvel/Services/AdsService/Scripts/AdsProviders/AdsProvider.h"

namespace QuorvelTests {

// A provider whose answers a test sets, and which notes every call it receives.
class FakeAdsProvider : public Quorvel::Services::Ads::AdsProvider {
public:
    using AdType = Quorvel::AdType;

    std::set<AdType> ready;
    bool acceptsShows = true;
    bool acceptsHides = false;
    std::vector<std::string> calls;
    Quorvel::Services::Ads::AdCallback pending;

    void Initialize(Quorvel::Services::Ads::IAdsService* service) override {
        adsService = service;
        isInitialized = true;
        calls.push_back("init");
    }
    bool IsAdsReady(AdType adType) override { return ready.count(adType) > 0; }
    bool TryShowAd(AdType adType, Quorvel::Services::Ads::AdCallback callback,
                   const std::string& placement) override {
        // Noted before the refusal below, so refused shows count too. The space belongs to the
        // placement: without one the text ends at the type name.
        calls.push_back(fmt::format("show {}{}", Quorvel::AdTypeName(adType),
                                    placement.empty() ? "" : " " + placement));
        if (!acceptsShows) return false;
        // A later accepted show replaces a callback that is still waiting.
        pending = std::move(callback);
        return true;
    }
    bool TryHideAd(AdType adType, Quorvel::Services::Ads::AdCallback) override {
        calls.push_back(fmt::format("hide {}", Quorvel::AdTypeName(adType)));
        return acceptsHides;
    }
    void LoadAd(AdType adType) override {
        calls.push_back(fmt::format("load {}", Quorvel::AdTypeName(adType)));
    }
    void LoadAd(AdType adType, std::function<void()>) override {
        calls.push_back(fmt::format("load {} then", Quorvel::AdTypeName(adType)));
    }

    // Ends the pending show.
    void Finish(bool success) {
        // The field is emptied before the callback runs, so a callback that starts another show
        // can store a new one, and a second Finish does nothing.
        if (auto callback = std::exchange(pending, nullptr)) callback(success);
    }
    void Pay(const Quorvel::Services::Analytics::AdRevenueData& data) {
        SendRevenuePaidInterstitial(data);
        SendRevenuePaidRewarded(data);
        SendRevenuePaidBanner(data);
        SendRevenuePaidMrec(data);
    }
    int ShowCalls() const {
        int n = 0;
        // A bool adds 0 or 1, so accepted and refused shows both count.
        for (const auto& c : calls) n += c.starts_with("show");
        return n;
    }
};

}  // namespace QuorvelTests

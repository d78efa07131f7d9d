#pragma once

#include <cstdint>
#include <string>

#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"
#include "sdk/Analytics/TenjinSdk.h"

namespace Quorvel::Services::Analytics {

// Sends to Tenjin; connects at start and whenever the application regains focus.
class TenjinAnalyticsProvider final : public AnalyticsProvider {
public:
    enum class ConversationType : std::uint8_t { Low = 0, Medium = 1, High = 2 };

    struct Settings {
        Sdk::Analytics::AppStoreType StoreType = Sdk::Analytics::AppStoreType::googleplay;
        std::string ApiKeyAndroid;
        std::string ApiKeyIos;
        bool RequestATT = false;
        bool IsOptInParams = true;
    };

    Settings settings;
    bool _loadFromQuorvelSettings = true;
    // The key used when the settings give no Android key; configuration, never built in.
    std::string defaultApiKeyAndroid;

    void InitializeOnStart() override;
    // The engine has no focus callback: the provider watches the application's focus instead.
    void Update() override;

    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const std::string& value) override;
    void SendEvent(const std::string& eventName, const AnalyticsValues& values) override;
    void SendEvent(const std::string& eventName, const AnalyticsData& data) override;
    // An event whose value is the amount as decimal text.
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& revenue) override;
    void SendRevenue(const std::string& eventName, const RevenueData& revenue,
                     const AnalyticsValues& values) override;
    void SendConversationValue(std::int32_t conversationValue, ConversationType conversationType);

    const std::string& apiKey() const { return _apiKey; }

private:
    void Connect();
    Sdk::Analytics::TenjinSdk& Instance();

    std::string _apiKey;
    Sdk::Analytics::TenjinSdk* _instance = nullptr;
    bool _wasFocused = true;
};

}  // namespace Quorvel::Services::Analytics

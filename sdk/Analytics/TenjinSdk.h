#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk::Analytics {

enum class AppStoreType : std::uint8_t { unspecified = 0, googleplay = 1, amazon = 2, other = 3 };

std::string_view AppStoreTypeName(AppStoreType type);
// The type named `name` ("googleplay", ...), if there is one.
std::optional<AppStoreType> AppStoreTypeFromName(std::string_view name);

// Stand-in for the Tenjin SDK: one instance per API key, every call recorded in
// analytics/tenjin.jsonl.
class TenjinSdk {
public:
    static TenjinSdk& GetInstance(const std::string& apiKey);

    void SetAppStoreType(AppStoreType type);
    void OptInParams(const std::vector<std::string>& parameters);
    void Connect();
    void SendEvent(const std::string& name);
    void SendEvent(const std::string& name, const std::string& value);
    void Transaction(const std::string& productId, const std::string& currencyCode,
                     std::int32_t quantity, double unitPrice,
                     const std::optional<std::string>& transactionId, const std::string& receipt,
                     const std::string& signature);

    // Forgets every instance (tests, the sim between runs); references handed out before stay
    // usable.
    static void Reset();

private:
    explicit TenjinSdk(std::string apiKey) : _apiKey(std::move(apiKey)) {}
    std::string _apiKey;
};

}  // namespace Sdk::Analytics

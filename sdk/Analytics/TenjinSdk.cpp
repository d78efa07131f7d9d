/*
 * Records Tenjin-style calls as JSON lines and hands out one object per API key. GetInstance logs
 * the masked key and looks the key up in a static map, creating the object on the first request;
 * the object's methods then append to the shared log. Their lines carry no key, so calls on
 * different instances look alike in the file. Reset moves the objects to a second list, which
 * keeps earlier references valid.
 */
#include "sdk/Analytics/TenjinSdk.h"

#include <map>
#include <memory>

#include "sdk/Analytics/CallLog.h"

namespace Sdk::Analytics {

namespace {

struct TenjinState {
    CallLog log{"tenjin.jsonl"};
    std::map<std::string, std::unique_ptr<TenjinSdk>> instances;
    // Instances forgotten by Reset stay alive: a provider may still hold one.
    std::vector<std::unique_ptr<TenjinSdk>> retired;
};

TenjinState& TheTenjinState() {
    static TenjinState state;
    return state;
}

// AppStoreTypeFromName searches this list, so a new enum value must be added here as well as in
// AppStoreTypeName.
constexpr AppStoreType kStoreTypes[] = {AppStoreType::unspecified, AppStoreType::googleplay,
                                        AppStoreType::amazon, AppStoreType::other};

}  // namespace

std::string_view AppStoreTypeName(AppStoreType type) {
    switch (type) {
        case AppStoreType::unspecified:
            return "unspecified";
        case AppStoreType::googleplay:
            return "googleplay";
        case AppStoreType::amazon:
            return "amazon";
        case AppStoreType::other:
            break;
    }
    return "other";
}

// Compares against the names AppStoreTypeName gives, so both directions agree. The match is exact:
// "amazon" is found, "Amazon" gives nullopt.
std::optional<AppStoreType> AppStoreTypeFromName(std::string_view name) {
    for (AppStoreType type : kStoreTypes)
        if (AppStoreTypeName(type) == name) return type;
    return std::nullopt;
}

TenjinSdk& TenjinSdk::GetInstance(const std::string& apiKey) {
    TenjinState& state = TheTenjinState();
    state.log.Write({{"call", "get_instance"}, {"api_key", MaskedKey(apiKey)}});
    // A new key gets an empty pointer here, filled on the next line.
    auto& instance = state.instances[apiKey];
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new TenjinSdk(apiKey));
    return *instance;
}

void TenjinSdk::SetAppStoreType(AppStoreType type) {
    TheTenjinState().log.Write({{"call", "set_app_store_type"}, {"store_type", AppStoreTypeName(type)}});
}

void TenjinSdk::OptInParams(const std::vector<std::string>& parameters) {
    TheTenjinState().log.Write({{"call", "opt_in_params"}, {"parameters", parameters}});
}

void TenjinSdk::Connect() {
    TheTenjinState().log.Write({{"call", "connect"}});
}

void TenjinSdk::SendEvent(const std::string& name) {
    TheTenjinState().log.Write({{"call", "send_event"}, {"name", name}});
}

void TenjinSdk::SendEvent(const std::string& name, const std::string& value) {
    TheTenjinState().log.Write({{"call", "send_event"}, {"name", name}, {"value", value}});
}

void TenjinSdk::Transaction(const std::string& productId, const std::string& currencyCode,
                            std::int32_t quantity, double unitPrice,
                            const std::optional<std::string>& transactionId,
                            const std::string& receipt, const std::string& signature) {
    // A missing transaction id is written as null, so the field is there either way.
    TheTenjinState().log.Write({{"call", "transaction"},
                          {"product_id", productId},
                          {"currency_code", currencyCode},
                          {"quantity", quantity},
                          {"unit_price", unitPrice},
                          {"transaction_id", transactionId ? nlohmann::ordered_json(*transactionId)
                                                           : nlohmann::ordered_json(nullptr)},
                          {"receipt", receipt},
                          {"signature", signature}});
}

void TenjinSdk::Reset() {
    TenjinState& state = TheTenjinState();
    // The objects must be moved out before the clear, which would destroy them. The same key then
    // gets a new instance from GetInstance.
    for (auto& [key, instance] : state.instances) state.retired.push_back(std::move(instance));
    state.instances.clear();
}

}  // namespace Sdk::Analytics

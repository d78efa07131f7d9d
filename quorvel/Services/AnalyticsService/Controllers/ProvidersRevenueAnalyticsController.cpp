/*
 * Turns a purchased product into a revenue report by unpacking JSON nested in JSON: the receipt
 * holds Payload as text, and that text is an object with "json" and "signature". All checks come
 * before the first send, so a bad receipt reaches no provider at all. Price, currency and ids come
 * from the product, the signed data from the receipt.
 */
#include "quorvel/Services/AnalyticsService/Controllers/ProvidersRevenueAnalyticsController.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Debug.h"
#include "quorvel/Services/AnalyticsService/IAnalyticsService.h"
#include "sdk/Purchasing/PurchasingSdk.h"

namespace Quorvel::Services::Analytics {

namespace {

using Receipt = ProvidersRevenueAnalyticsController::Receipt;

void Refuse(const Sdk::Purchasing::Product& product, const std::string& reason) {
    Engine::Debug::LogErrorFormat(
        "ProvidersRevenueAnalyticsController: the purchase of \"{}\" is not reported: {}",
        product.definition.id, reason);
}

// The text entry `key` of `object`, if it has one.
std::optional<std::string> TextEntry(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    // A value of another type counts as missing, since get would throw on it.
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<Receipt> ParseReceipt(const std::string& text) {
    // With false as the last argument a syntax error yields a discarded value instead of an
    // exception, and the object check below rejects it.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Receipt receipt;
    // A missing entry does not fail the receipt here; SendRevenue judges the Payload afterwards.
    receipt.Store = TextEntry(json, "Store").value_or("");
    receipt.TransactionID = TextEntry(json, "TransactionID").value_or("");
    receipt.Payload = TextEntry(json, "Payload").value_or("");
    return receipt;
}

}  // namespace

void ProvidersRevenueAnalyticsController::SendRevenue(const Sdk::Purchasing::Product& product) {
    const std::optional<Receipt> receipt = ParseReceipt(product.receipt);
    if (!receipt) return Refuse(product, "its receipt is not a JSON object");
    const nlohmann::json payload = nlohmann::json::parse(receipt->Payload, nullptr, false);
    if (!payload.is_object()) return Refuse(product, "the receipt's Payload is not a JSON object");
    const std::optional<std::string> data = TextEntry(payload, "json");
    const std::optional<std::string> signature = TextEntry(payload, "signature");
    if (!data) return Refuse(product, "the receipt's Payload has no \"json\" entry");
    if (!signature) return Refuse(product, "the receipt's Payload has no \"signature\" entry");

    RevenueData revenue;
    revenue.Price = product.metadata.localizedPrice;
    revenue.CurrencyCode = product.metadata.isoCurrencyCode;
    revenue.Quantity = 1;
    revenue.ProductID = product.definition.id;
    // The undivided text goes along with the two entries taken from it.
    revenue.Payload = receipt->Payload;
    revenue.Data = *data;
    revenue.Signature = *signature;
    revenue.TransactionID = product.transactionID;
    IAnalyticsService* service = AnalyticsService();
    // Null until the analytics service has called SetupService; the purchase is then dropped
    // without a log.
    if (!service) return;
    // One call per entry, so an entry listed twice reports the purchase twice.
    for (AnalyticsProviderType provider : _providers)
        service->SendRevenue(provider, _revenueEventName, revenue, {});
}

}  // namespace Quorvel::Services::Analytics

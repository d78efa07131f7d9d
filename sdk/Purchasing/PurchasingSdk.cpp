/*
 * Fabricates completed purchases with numbered transaction ids and a store-style receipt. One
 * process-wide counter supplies the numbers, and Reset starts it again, so ids repeat across
 * resets.
 */
#include "sdk/Purchasing/PurchasingSdk.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace Sdk::Purchasing {

namespace {

int& PurchaseCount() {
    static int count = 0;
    return count;
}

}  // namespace

Product PurchasingSdk::CompletePurchase(const std::string& productId,
                                        const std::string& isoCurrencyCode, double localizedPrice) {
    // The first purchase gets 1, giving "GPA.0001"; the padding is a minimum, so 10000 prints in
    // full.
    const int number = ++PurchaseCount();
    Product product;
    product.definition.id = productId;
    product.metadata = {isoCurrencyCode, localizedPrice};
    product.transactionID = fmt::format("GPA.{:04}", number);
    // The order is dumped to a string inside the payload, itself a string inside the receipt, so a
    // reader parses three times to reach it.
    const nlohmann::ordered_json order = {{"orderId", product.transactionID},
                                          {"productId", productId},
                                          {"purchaseState", 0},
                                          {"quantity", 1}};
    const nlohmann::ordered_json payload = {
        {"json", order.dump()}, {"signature", fmt::format("stand-in-signature-{:04}", number)}};
    product.receipt = nlohmann::ordered_json{
        {"Store", "GooglePlay"},
        {"TransactionID", product.transactionID},
        {"Payload",
         payload.dump()}}.dump();
    return product;
}

void PurchasingSdk::Reset() {
    PurchaseCount() = 0;
}

}  // namespace Sdk::Purchasing

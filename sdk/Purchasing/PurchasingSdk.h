#pragma once

#include <string>

namespace Sdk::Purchasing {

struct ProductDefinition {
    std::string id;
};

struct ProductMetadata {
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

// A purchased product as the purchase package hands it over: `receipt` is its JSON text, with the
// store's own purchase record and signature as JSON text inside its "Payload".
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    std::string transactionID;
    std::string receipt;
};

// Stand-in for the purchase package: completes a purchase at once, with a receipt of the form a
// store returns. Transaction ids count up from "GPA.0001" per process, so runs repeat.
class PurchasingSdk {
public:
    static Product CompletePurchase(const std::string& productId,
                                    const std::string& isoCurrencyCode, double localizedPrice);
    static void Reset();
};

}  // namespace Sdk::Purchasing

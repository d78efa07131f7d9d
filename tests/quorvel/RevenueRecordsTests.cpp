/*
 * Checks the amounts and starting values of an AdRevenueData record, whose constructor takes
 * either a double in whole currency units or a 64-bit integer in millionths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/RevenueData/RevenueData.h"

namespace {

using Quorvel::Services::Analytics::AdRevenueData;

TEST(AdRevenueDataTest, AnAmountThatIsNoNumberIsZero) {
    for (double amount :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(AdRevenueData(amount, "USD").AdRevenue, 0.0) << amount;
        // The fallback 7.0 differs from the constructor's 0.0, which shows that the helper returns
        // the caller's value and not a fixed zero.
        EXPECT_EQ(AdRevenueData::GetFiniteDoubleOrDefault(amount, 7.0), 7.0);
    }
    EXPECT_EQ(AdRevenueData(0.25, "USD").AdRevenue, 0.25);
}

TEST(AdRevenueDataTest, MicrosAreMillionths) {
    // Compared without tolerance: 1500000 / 1000000 is exactly 1.5.
    EXPECT_EQ(AdRevenueData(std::int64_t{1500000}, "EUR").AdRevenue, 1.5);
    EXPECT_EQ(AdRevenueData(std::int64_t{1}, "EUR").AdRevenue, 0.000001);
}

TEST(AdRevenueDataTest, AFreshRecordIsOfTypeOtherWithEmptyTexts) {
    const AdRevenueData data(0.5, "USD");
    EXPECT_EQ(data.Currency, "USD");
    EXPECT_EQ(data.AdType, AdRevenueData::AdTypeEnum::Other);
    for (const std::string* text : {&data.AdNetwork, &data.AdUnitId, &data.AdUnitName,
                                    &data.AdPlacementId, &data.AdPlacementName, &data.Precision})
        EXPECT_TRUE(text->empty());
    EXPECT_TRUE(data.Payload.empty());
}

}  // namespace

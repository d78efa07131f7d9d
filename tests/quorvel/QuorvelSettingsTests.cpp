/*
 * Checks how QuorvelSettings is filled from JSON and what happens when a field cannot be read.
 * Load reads the shipped asset, while FromJson takes its text directly, so odd and broken input
 * can be tried without a file. The name given to FromJson heads the error messages, followed by
 * the path of the field.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Debug.h"
#include "quorvel/Data/QuorvelSettings.h"

namespace {

using Quorvel::AdType;
using Quorvel::Services::QuorvelSettings;

TEST(QuorvelSettingsTest, TheShippedAssetLoadsWithItsStartLoadOrder) {
    // The capture has to exist before Load runs, otherwise errors logged during loading would not
    // be counted.
    Engine::LogCapture log;
    const auto settings = QuorvelSettings::Load();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_FALSE(settings->applovinRewardedAdUnitIdAndroid.empty());
    ASSERT_FALSE(settings->adTypeStartLoadOrder->empty());
    EXPECT_TRUE(settings->adTypeStartLoadOrder->front().isStartLoadImmediately);
}

TEST(QuorvelSettingsTest, AbsentFieldsKeepTheDefaultsAndTypesReadByNameOrNumber) {
    // The three entries try one ad type by name, one by number and one left out: 5 reads as
    // RewardedBanner and the empty object stays None.
    const auto settings =
        QuorvelSettings::FromJson("QV.json",
                                  R"({"bannerWidth": 300, "adTypeStartLoadOrder": [
              {"isStartLoadImmediately": true, "adType": "AppOpen"}, {"adType": 5}, {}]})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->bannerWidth, 300);
    EXPECT_EQ(settings->applovinAppOpenAdUnitIdAndroid, "YOUR_BANNER_AD_UNIT_ID");
    EXPECT_EQ(settings->sessionTimeoutSec, 60u);
    EXPECT_TRUE(settings->isOptInParams);
    const auto& order = *settings->adTypeStartLoadOrder;
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].adType, AdType::AppOpen);
    EXPECT_TRUE(order[0].isStartLoadImmediately);
    EXPECT_EQ(order[1].adType, AdType::RewardedBanner);
    EXPECT_EQ(order[2].adType, AdType::None);
}

TEST(QuorvelSettingsTest, ABrokenFieldIsNamedWithItsFile) {
    struct Case {
        const char* json;
        const char* message;
    };
    // List elements are named by their index from zero. The value 4 lies just past the upper bound
    // of [0, 3].
    const Case cases[] = {
        {R"({"bannerWidth": "wide"})", "QV.json: /bannerWidth: expected a whole number"},
        {R"({"adTypeStartLoadOrder": [{"adType": "Video"}]})",
         "QV.json: /adTypeStartLoadOrder/0/adType: expected an ad type"},
        {R"({"adTypeStartLoadOrder": [{"adType": 9}]})",
         "QV.json: /adTypeStartLoadOrder/0/adType: expected an ad type"},
        {R"({"adTypeStartLoadOrder": [3]})",
         "QV.json: /adTypeStartLoadOrder/0: expected an object"},
        {R"({"storeType": 4})", "QV.json: /storeType: 4 is outside [0, 3]"},
        {R"({"sessionTimeoutSec": -1})", "QV.json: /sessionTimeoutSec: -1 is outside"},
        {R"({"clientTokens": [1]})", "QV.json: /clientTokens/0: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture per case keeps an earlier case's message from satisfying this one.
        Engine::LogCapture log;
        EXPECT_FALSE(QuorvelSettings::FromJson("QV.json", c.json));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
    }
}

TEST(QuorvelSettingsTest, TheSdkKeyCanComeFromTheEnvironment) {
    ::setenv(QuorvelSettings::SdkKeyVariable, "key-from-the-environment", 1);
    const auto settings = QuorvelSettings::Load();
    ::unsetenv(QuorvelSettings::SdkKeyVariable);
    // The variable is already unset here, so an assertion that ends the test early cannot leave it
    // behind for others.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->applovinSdkKey, "key-from-the-environment");
    // A second Load without the variable shows that the override was not kept from the first.
    EXPECT_NE(QuorvelSettings::Load()->applovinSdkKey, "key-from-the-environment");
}

}  // namespace

/*
 * Turns happenings of a match into named events and passes them to the analytics service under the
 * AppMetrica provider. Level, purchase and interstitial events go through Send with one text
 * value, while destroyed buildings and rewarded ads carry a key and value pair. Both ways test the
 * service pointer first, so an event raised before SetupService is dropped silently.
 */
#include "game/Analytics/AppMetricaAnalyticsController.h"

#include <fmt/format.h>

#include "engine/base/Debug.h"
#include "quorvel/Services/AnalyticsService/IAnalyticsService.h"

namespace Analytics {

namespace {

using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;
using Quorvel::Services::Analytics::AnalyticsProviderType;

// The number is used as given, so level 3 becomes "level_3".
std::string LevelValue(std::int32_t levelNumber) {
    return fmt::format("level_{0}", levelNumber);
}

// The key names the owner of the lost building by colour: the main player is blue, and Purple is
// reported as lilac.
const char* EventKey(Player player) {
    switch (player) {
        case Player::Main:
            return "blue_destroyed";
        case Player::Red:
            return "red_destroyed";
        case Player::Purple:
            return "lilac_destroyed";
        case Player::Yellow:
            return "yellow_destroyed";
        default:
            return "";
    }
}

// The event texts differ from the enum names: Castle is reported as a kingdom and Tower as
// barracks.
const char* BuildingText(BuildingType type) {
    switch (type) {
        case BuildingType::Castle:
            return "kingdom_destroyed";
        case BuildingType::Farm:
            return "farm_destroyed";
        case BuildingType::Tower:
            return "barracks_destroyed";
        default:
            return "";
    }
}

// Interstitial has no text here because AdsSuccess handles it before calling this.
const char* RewardedText(AdsTypes type) {
    switch (type) {
        case AdsTypes::Resurrection:
            return "rew_resurrection";
        case AdsTypes::Coins:
            return "rew_get_coins";
        case AdsTypes::Wood:
            return "rew_get_wood";
        default:
            return "";
    }
}

}  // namespace

void AppMetricaAnalyticsController::Initialize() {
    Engine::Debug::Log("AppMetricaController");
}

void AppMetricaAnalyticsController::Send(const std::string& eventName, const std::string& value) {
    if (auto* service = AnalyticsService()) service->SendEvent(ProviderType(), eventName, value);
}

void AppMetricaAnalyticsController::LevelStart(std::int32_t levelNumber) {
    Send("level_start", LevelValue(levelNumber));
}

void AppMetricaAnalyticsController::LevelFinish(std::int32_t levelNumber) {
    Send("level_finish", LevelValue(levelNumber));
}

void AppMetricaAnalyticsController::LevelFail(std::int32_t levelNumber) {
    Send("level_fail", LevelValue(levelNumber));
}

void AppMetricaAnalyticsController::BoughtBuilding(BuildingType type) {
    // Every type other than Farm is reported as barracks.
    Send("bought_building", type == BuildingType::Farm ? "bought_farm" : "bought_barracks");
}

void AppMetricaAnalyticsController::BuildingDestroyed(Player player, BuildingType type) {
    if (player == Player::Main && type == BuildingType::Castle) return;
    // A farm lost by Red is sent as "building_destroyed" with the key "red_destroyed" and the
    // value "farm_destroyed".
    DestroyedBuilding(BuildingText(type), EventKey(player));
}

void AppMetricaAnalyticsController::DestroyedBuilding(const std::string& buildingType,
                                                      const std::string& eventKey) {
    if (auto* service = AnalyticsService())
        service->SendEvent(ProviderType(), "building_destroyed",
                           Quorvel::Services::Analytics::AnalyticsValues{{eventKey, buildingType}});
}

void AppMetricaAnalyticsController::AdsSuccess(AdsTypes type) {
    if (type == AdsTypes::Interstitial) {
        Send("ads_success", "ads_success_int");
        return;
    }
    if (auto* service = AnalyticsService())
        service->SendEvent(ProviderType(), "ads_success",
                           Quorvel::Services::Analytics::AnalyticsValues{
                               {"ads_success_rew", std::string(RewardedText(type))}});
}

}  // namespace Analytics

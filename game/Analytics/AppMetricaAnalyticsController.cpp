#include "game/Analytics/AppMetricaAnalyticsController.h"

#include <fmt/format.h>

#include "engine/base/Debug.h"

namespace Analytics {

void AppMetricaAnalyticsController::Initialize() {
    Engine::Debug::Log("AppMetricaController");
}

void AppMetricaAnalyticsController::LevelStart(std::int32_t levelNumber) {
    _reported.push_back(fmt::format("LevelStart {}", levelNumber));
}

void AppMetricaAnalyticsController::LevelFinish(std::int32_t levelNumber) {
    _reported.push_back(fmt::format("LevelFinish {}", levelNumber));
}

void AppMetricaAnalyticsController::LevelFail(std::int32_t levelNumber) {
    _reported.push_back(fmt::format("LevelFail {}", levelNumber));
}

void AppMetricaAnalyticsController::BoughtBuilding(Gameplay::Buildings::BuildingType type) {
    _reported.push_back(fmt::format("BoughtBuilding {}", static_cast<int>(type)));
}

void AppMetricaAnalyticsController::BuildingDestroyed(Gameplay::Model::Player player,
                                                      Gameplay::Buildings::BuildingType type) {
    _reported.push_back(
        fmt::format("BuildingDestroyed {} {}", static_cast<int>(player), static_cast<int>(type)));
}

void AppMetricaAnalyticsController::AdsSuccess(AdsTypes /*type*/) {}

}  // namespace Analytics

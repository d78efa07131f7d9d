#include "game/Analytics/AppMetricaAnalyticsController.h"

#include "engine/base/Debug.h"

namespace Analytics {

void AppMetricaAnalyticsController::Initialize() {
    Engine::Debug::Log("AppMetricaController");
}

void AppMetricaAnalyticsController::LevelStart(std::int32_t /*levelNumber*/) {}

void AppMetricaAnalyticsController::LevelFinish(std::int32_t /*levelNumber*/) {}

void AppMetricaAnalyticsController::LevelFail(std::int32_t /*levelNumber*/) {}

void AppMetricaAnalyticsController::BoughtBuilding(Gameplay::Buildings::BuildingType /*type*/) {}

void AppMetricaAnalyticsController::BuildingDestroyed(Gameplay::Model::Player /*player*/,
                                                      Gameplay::Buildings::BuildingType /*type*/) {}

void AppMetricaAnalyticsController::AdsSuccess(AdsTypes /*type*/) {}

}  // namespace Analytics

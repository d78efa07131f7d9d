#pragma once

#include <cstdint>

#include "game/Analytics/AdsTypes.h"
#include "game/Analytics/AnalyticsController.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"

namespace Analytics {

// The match's events for AppMetrica; the events themselves come with the analytics issue.
class AppMetricaAnalyticsController final
    : public Quorvel::Services::Analytics::AnalyticsController {
public:
    Quorvel::Services::Analytics::AnalyticsProviderType ProviderType() const override {
        return Quorvel::Services::Analytics::AnalyticsProviderType::AppMetrica;
    }
    void Initialize() override;

    void LevelStart(std::int32_t levelNumber);
    void LevelFinish(std::int32_t levelNumber);
    void LevelFail(std::int32_t levelNumber);
    void BoughtBuilding(Gameplay::Buildings::BuildingType type);
    void BuildingDestroyed(Gameplay::Model::Player player, Gameplay::Buildings::BuildingType type);
    void AdsSuccess(AdsTypes type);
};

}  // namespace Analytics

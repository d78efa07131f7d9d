#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // Until the events are sent, the shell notes what it was asked to report, in order
    // ("BuildingDestroyed 2 3": the player and type values), for tests to read.
    const std::vector<std::string>& Reported() const { return _reported; }

private:
    std::vector<std::string> _reported;
};

}  // namespace Analytics

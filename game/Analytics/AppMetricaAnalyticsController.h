#pragma once

#include <cstdint>
#include <string>

#include "game/Analytics/AdsTypes.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"
#include "quorvel/Services/AnalyticsService/Controllers/AnalyticsController.h"

namespace Analytics {

// What the player does in a match, as events for AppMetrica.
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
    // Nothing for the human's own castle: its fall is reported by LevelFail.
    void BuildingDestroyed(Gameplay::Model::Player player, Gameplay::Buildings::BuildingType type);
    void DestroyedBuilding(const std::string& buildingType, const std::string& eventKey);
    void AdsSuccess(AdsTypes type);

private:
    void Send(const std::string& eventName, const std::string& value);
};

}  // namespace Analytics

#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ObjectTemplate.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Content/Result.h"
#include "game/Data/GameResources.h"
#include "game/Data/LevelTemplates.h"
#include "game/Gameplay/Buildings/BuildingType.h"

namespace Data {

// A configuration file that cannot be read; the message names the file and the field.
class GameConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All tuning of a match. Loaded from "GameConfig" in the assets; fields missing from the file
// keep the defaults below, except the four prices, which the file must give.
class GameConfig {
public:
    std::int32_t levelsCount = 40;
    std::int32_t firstLevelOfCycleNumber = 8;
    // Authoring helpers; a match never instantiates them.
    Engine::ObjectTemplate treeTemplate;
    Engine::ObjectTemplate castleTemplate;
    Engine::ObjectTemplate smallLevelTemplate;
    Engine::ObjectTemplate bigLevelTemplate;
    float changingCameraSizeStep = 0.2f;
    Engine::Vector3 cameraBasePosition{0.0f, 0.0f, 0.0f};
    float cameraBaseSize = 0.0f;
    float planeBaseSizeX = 0.0f;
    float planeBaseSizeZ = 0.0f;
    Engine::Vector3 dragOffset{0.0f, 0.0f, 0.5f};
    Engine::Vector3 buildingsMarkOffset{0.0f, 0.17f, 0.0f};
    Engine::Vector3 buildingsMarkScale{1.0f, 1.0f, 1.0f};
    Engine::Color minusMarkColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color plusMarkColor{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Vector3 markSize{0.7f, 0.1f, 0.2f};
    Engine::Vector3 minusMarkOffset{0.0f, 0.1f, 0.0f};
    Engine::Vector3 plusMarkOffset{0.0f, -0.2f, 0.0f};
    Engine::Vector3 buttonsOffset{0.0f, 0.1f, 0.0f};
    float buttonsSize = 0.5f;
    float restoreCastleFarmerTime = 1.0f;
    std::int32_t maxNumberOfWoodsForFarmer = 10;
    std::int32_t coinsForConquerEmptyTile = 1;
    std::int32_t coinsForConquerEnemyTile = 2;
    std::int32_t coinsForKillingUnit = 1;
    std::int32_t coinsForDestroyingBuilding = 1;
    GameResources priceForFarm;
    GameResources priceForTower;
    GameResources priceForSpyShelter;
    GameResources priceForImproveCastle;
    std::int32_t recoveryCoins = 20;
    std::int32_t recoveryWoods = 20;
    std::int32_t recoveryTiles = 8;
    float recoveryTimeOffset = 0.08f;
    std::int32_t coinsAdReward = 30;
    std::int32_t woodsAdReward = 30;
    float initCoinsRewardDelay = 3.0f;
    float adDuration = 10.0f;
    float rewardAdCooldown = 20.0f;
    float tilesRatioToEnemiesAdTrigger = 2.0f;
    float waitAfterLoad = 1.5f;
    float hideSplashDelay = 0.5f;
    float loadingSceneProgressPercent = 0.75f;

    float ChangingCameraSizeStep() const { return changingCameraSizeStep; }
    Engine::Vector3 CameraBasePosition() const { return cameraBasePosition; }
    float CameraBaseSize() const { return cameraBaseSize; }
    float PlaneBaseSizeX() const { return planeBaseSizeX; }
    float PlaneBaseSizeZ() const { return planeBaseSizeZ; }
    Engine::Vector3 DragOffset() const { return dragOffset; }
    Engine::Vector3 BuildingsMarkOffset() const { return buildingsMarkOffset; }
    Engine::Vector3 BuildingsMarkScale() const { return buildingsMarkScale; }
    Engine::Color MinusMarkColor() const { return minusMarkColor; }
    Engine::Color PlusMarkColor() const { return plusMarkColor; }
    Engine::Vector3 MarkSize() const { return markSize; }
    Engine::Vector3 MinusMarkOffset() const { return minusMarkOffset; }
    Engine::Vector3 PlusMarkOffset() const { return plusMarkOffset; }
    Engine::Vector3 ButtonsOffset() const { return buttonsOffset; }
    float ButtonsSize() const { return buttonsSize; }
    float RestoreCastleFarmerTime() const { return restoreCastleFarmerTime; }
    std::int32_t MaxNumberOfWoodsForFarmer() const { return maxNumberOfWoodsForFarmer; }
    std::int32_t CoinsForConquerEmptyTile() const { return coinsForConquerEmptyTile; }
    std::int32_t CoinsForConquerEnemyTile() const { return coinsForConquerEnemyTile; }
    std::int32_t CoinsForKillingUnit() const { return coinsForKillingUnit; }
    std::int32_t CoinsForDestroyingBuilding() const { return coinsForDestroyingBuilding; }
    GameResources PriceForFarm() const { return priceForFarm; }
    GameResources PriceForTower() const { return priceForTower; }
    GameResources PriceForSpyShelter() const { return priceForSpyShelter; }
    GameResources PriceForImproveCastle() const { return priceForImproveCastle; }
    std::int32_t RecoveryCoins() const { return recoveryCoins; }
    std::int32_t RecoveryWoods() const { return recoveryWoods; }
    std::int32_t RecoveryTiles() const { return recoveryTiles; }
    float RecoveryTimeOffset() const { return recoveryTimeOffset; }
    std::int32_t CoinsAdReward() const { return coinsAdReward; }
    std::int32_t WoodsAdReward() const { return woodsAdReward; }
    float InitCoinsRewardDelay() const { return initCoinsRewardDelay; }
    float AdDuration() const { return adDuration; }
    float RewardAdCooldown() const { return rewardAdCooldown; }
    float TilesRatioToEnemiesAdTrigger() const { return tilesRatioToEnemiesAdTrigger; }
    float WaitAfterLoad() const { return waitAfterLoad; }
    float HideSplashDelay() const { return hideSplashDelay; }
    float LoadingSceneProgressPercent() const { return loadingSceneProgressPercent; }

    // The level number ("Level N") for a 0-based level index: 1..levelsCount, then the cycle
    // from firstLevelOfCycleNumber to levelsCount.
    std::int32_t GetLevelNumberForIndex(std::int32_t index) const;
    // The template of that level, through LoadLevelTemplate; invalid (and logged) if missing.
    LevelTemplate GetLevelForIndex(std::int32_t index) const;

    // (0, 0) for anything but a farm, a spy shelter or a tower.
    GameResources PriceForBuilding(Gameplay::Buildings::BuildingType building) const;

    void SaveCameraSettings(const Engine::Vector3& position, float size,
                            const Engine::Vector3& planeSize);

    // Throw GameConfigError naming `fileName` and the JSON path of the bad field.
    static GameConfig FromJson(const nlohmann::json& json, std::string_view fileName);
    static GameConfig FromText(std::string_view text, std::string_view fileName);
    // Loads "<name>.json" through Engine::Resources; the error names the file and the field.
    static Content::Result<std::shared_ptr<const GameConfig>> Read(
        std::string_view name = "GameConfig");
    // Read, or null with the error logged.
    static std::shared_ptr<const GameConfig> Load(std::string_view name = "GameConfig");
};

}  // namespace Data

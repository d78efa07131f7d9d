#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Vector3.h"
#include "game/Data/BotData.h"
#include "game/Data/GameResources.h"
#include "game/GameInput/IInputSystemHandler.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Controllers/ContactReport.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Model/Player.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Engine {
class Transform;
}
namespace Data {
class GameConfig;
class LevelData;
}  // namespace Data
namespace Ads {
class AdController;
class AdRewardedResourcesController;
}  // namespace Ads
namespace Audio {
class AudioService;
}
namespace Services {
class ProgressService;
}
namespace Quorvel::Services::Analytics {
class AnalyticsService;
}
namespace Analytics {
class AppMetricaAnalyticsController;
}
namespace GameGUI {
class GUIController;
}
namespace GameInput {
class InputSystem;
}
namespace Utils {
class CameraSizeModifier;
}
namespace Tutorial {
class TutorialLevelData;
}
namespace Gameplay {
class ResourceItem;
}
namespace Gameplay::Bots {
class BotController;
}
namespace Gameplay::Buildings {
class Building;
class UnitRestorer;
}  // namespace Gameplay::Buildings
namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Controllers {

class IGameControllerEventsHandler;

// Runs a match: builds the level of the stored index, keeps a record per player and a bot per
// computer player, starts, pauses and clears the match, applies the game speed and refreshes
// the HUD.
class GameController : public Engine::Component, public GameInput::IInputSystemHandler {
public:
    // Scene references and tuning.
    Engine::Ref<Engine::Transform> unitsContainer;
    Engine::Ref<GameInput::InputSystem> inputSystem;
    Engine::Ref<Engine::Transform> levelContainer;
    Engine::Ref<Ads::AdRewardedResourcesController> adRewardedResourcesController;
    Engine::Ref<Ads::AdController> adController;
    Engine::Template<Buildings::Building> farmTemplate;
    Engine::Template<Buildings::Building> spyShelterTemplate;
    Engine::Template<Buildings::Building> towerTemplate;
    Engine::Template<Buildings::Building> castleTemplate;
    Engine::ObjectTemplate woodTemplate;
    Engine::Template<Bots::BotController> botControllerTemplate;
    float delayBetweenCollectedResourcesAnimation = 0.1f;
    float delayBetweenCollectedResourcesAnimationOnDestroyPlayer = 0.4f;
    std::shared_ptr<const Data::GameConfig> gameConfig;
    Engine::Ref<GameGUI::GUIController> guiController;
    Engine::Ref<Utils::CameraSizeModifier> mainCamera;

    // Every contact a unit reports, before the rules act on it (tests and the sim's trace).
    Engine::Event<const ContactReport&> contactReported;
    // What the rules did, as it happens (tests and the sim's trace; the game does not listen).
    Engine::Event<const MatchEvent&> matchEvent;

    GameController();
    // A copy takes the authored fields only; a match's state belongs to one controller.
    GameController(const GameController& other);
    ~GameController() override;

    void Start() override;

    // Every tile of the current level.
    std::vector<Tiles::Tile*> Tiles() const;
    const std::vector<Engine::Ref<Tiles::Tile>>& TileRefs() const { return _tiles; }
    // Null when none, or once the handler's object is gone.
    IGameControllerEventsHandler* EventsHandler() const;
    void SetEventsHandler(IGameControllerEventsHandler* handler);

    void InitLevel(const std::vector<Buildings::Building*>& castles,
                   const std::vector<Tiles::Tile*>& tiles, const std::vector<Units::Unit*>& units,
                   const Data::BotData& redBotData, const Data::BotData& purpleBotData,
                   const Data::BotData& yellowBotData);
    void RegisterUnit(Units::Unit& unit);
    void SetGameInactive(bool isPaused);
    void OnXTime(float speed);
    void OnPause();
    void OnImproveCastle();
    void ImproveCastle(Model::Player player);
    void PlayNextLevel();
    // Moves the stored level on by one, unless that level cannot be loaded.
    void AdvanceToNextLevel();
    // Why the current level could not be built (shown on the HUD); empty once one is built.
    const std::string& LevelError() const { return _levelError; }
    void ResetLevel();

    std::int32_t GetCoinsForPlayer(Model::Player player) const;
    std::int32_t GetWoodsForPlayer(Model::Player player) const;
    bool HasPlayer(Model::Player player) const;
    // The record of a player in the match, or null.
    PlayerData* GetPlayerData(Model::Player player) const;
    // The players in the match, in the record dictionary's order.
    std::vector<Model::Player> Players() const;
    const std::vector<Engine::Ref<Bots::BotController>>& BotControllers() const {
        return _botControllers;
    }
    bool IsGamePaused() const { return _isGamePaused; }
    Tiles::Tile* MainInitTile() const { return _mainInitTile.Get(); }
    Tutorial::TutorialLevelData* CurrentTutorialLevelData() const {
        return _currentTutorialLevelData.Get();
    }
    Data::LevelData* CurrentLevelData() const { return _currentLevelData.Get(); }

    // IInputSystemHandler
    void InputSystemUnitSelected(Units::Unit& unit) override;
    void InputSystemBuildingSelected(Tiles::Tile& tile, Buildings::BuildingType type) override;

    // Contacts reported by units.
    void UnitCollidedWithTile(Units::Unit& unit, Tiles::Tile& tile);
    void UnitCollidedWithBuilding(Units::Unit& unit, Buildings::Building& building);
    void UnitCollidedWithResource(Units::Unit& unit, Gameplay::ResourceItem& resourceItem);
    void UnitCollidedWithUnit(Units::Unit& unit, Units::Unit& collidedUnit);
    // The nearest standing castle of another player; the zero vector when there is none.
    Engine::Vector3 GetClosestKingdomPositionToPosition(Model::Player caller,
                                                        const Engine::Vector3& position) const;

    void UpdateGUI();

    // Conquest and combat.
    void ConquerTile(Model::Player owner, Units::Unit* conquer, Tiles::Tile& tile,
                     bool killUnitsInTile, bool addCoins, bool checkForTrigger,
                     bool playDestroySound);
    // Takes a life; true when the building has none left.
    bool TryDestroyBuilding(Model::Player destroyer, Buildings::Building& building,
                            bool destroyUnit);

    // Construction and economy.
    bool CanPlayerBuild(Model::Player player, Buildings::BuildingType building) const;
    void BuildInTileForPlayer(Tiles::Tile& tile, Model::Player player,
                              Buildings::BuildingType buildingType);
    std::int32_t GetNumberOfBuilt(Model::Player player, Buildings::BuildingType building) const;
    std::vector<Tiles::Tile*> GetTilesForPlayer(Model::Player player, bool onlyEmpty) const;
    void AddRewardedCoins();
    void AddRewardedWoods();

    // Match end.
    Engine::Task<> ShowWinScreen();
    Engine::Task<> ShowLostScreen();
    // A tutorial level's last step: the level is finished and reported like a won match, then
    // the win screen shows.
    Engine::Task<> WinLevelByTutorial();
    // A testing aid: one life off each listed player's castle.
    void ForceDestroyPlayers(const std::vector<Model::Player>& players);

private:
    void SetLevelError(std::string message);
    std::string _levelError;
    void DestroyUnit(Model::Player destroyer, Units::Unit& unit, bool addReward);
    void SetNewCastleUnit(Model::Player player, Units::Unit* unit,
                          Buildings::UnitRestorer* restorer);
    // A unit still in play: listed in its owner's record and not dead or hidden.
    bool IsUnitInPlay(const Units::Unit& unit) const;

    void CollectFarmerResources(Units::Unit& unit, Tiles::Tile* tile);
    Engine::Task<> TryToAddResourceForUnit(Units::Unit& unit, Tiles::Tile* tile, float delay);
    void AddResourceToUnit(Units::Unit& unit);
    Engine::Task<> AnimateCollectedResources(Tiles::Tile* tile, std::int32_t coins,
                                             std::int32_t woods, float initDelay,
                                             float durationBetweenAnimations,
                                             bool showCoinsSeparately, bool showWoodsSeparately);

    Engine::Task<> DestroyPlayer(Model::Player destroyer, Model::Player destroyingPlayer);
    Engine::Task<> CheckIfGameCompleted(Model::Player destroyer, Model::Player destroyingPlayer);
    Engine::Task<> RecoverPlayer(Model::Player main, Tiles::Tile* initTile);
    void AnimateUnitsForWin(Model::Player player);

    void PlayAudioDestroyBuilding(const Buildings::Building& building);
    void PlayAudioUnitKilled(const Units::Unit* killer, const Units::Unit& killed);
    void PlayAudioBuildingDeployed(Model::Player player, Buildings::BuildingType buildingType);
    void PlayAudioAddCoins(Model::Player player);
    void PlayAudioWoodCollect(Model::Player player);
    void PlayAudioWoodDelivered(Model::Player player);
    void PlayAudioCellRotationDestroyedCastle();
    void RaiseMatchEvent(const MatchEvent& event) const;

    void SetupServices();
    Engine::Task<> StartGame();
    void InstantiateCurrentLevel(bool showCurrentLevel);
    void ClearData();
    PlayerData& AddDataForPlayer(Model::Player player);
    void ActivateGameInput(bool onlyInteractable);
    void DeactivateGameInput();
    Engine::Task<> HandlePauseButton();
    Engine::Task<> InstantiateCurrentLevelAfter(int milliseconds);
    void ShowCurrentLevelOnHud();

    // The record dictionary: a freed slot is reused by the next new player, last freed first,
    // and walking goes by slot, so the order of players is that of the dictionary the rules
    // were written against. Records are shared so that a sequence under way keeps the record it
    // started with after the player leaves the match or the level is rebuilt.
    struct DataSlot {
        Model::Player player = Model::Player::None;
        std::shared_ptr<PlayerData> data;
    };
    std::shared_ptr<PlayerData> SharedData(Model::Player player) const;
    // Who holds the land of `destroyer` now: itself while it is in the match, else whoever
    // its own destroyer's land went to, and so on; None when nobody does.
    Model::Player LandHolder(Model::Player destroyer) const;
    // Counts a farmer's wood capacity from the configuration.
    void SetFarmerCapacity(Units::Unit& unit) const;
    void RemoveDataForPlayer(Model::Player player);
    // Removes the slot only while it still holds `data`.
    void RemoveData(const PlayerData& data);
    void ClearDatas();

    std::vector<Engine::Ref<Tiles::Tile>> _tiles;
    IGameControllerEventsHandler* _eventsHandler = nullptr;
    // The handler's component when it is one, so a destroyed handler reads as none.
    Engine::Ref<Engine::Component> _eventsHandlerObject;
    std::vector<DataSlot> _datas;
    std::vector<std::size_t> _freeDataSlots;
    std::vector<Engine::Ref<Bots::BotController>> _botControllers;
    Engine::Ref<Tiles::Tile> _mainInitTile;
    Engine::Vector3 _castlePosition;
    Data::GameResources _mainResources;
    bool _isGamePaused = false;
    Engine::Ref<Audio::AudioService> _audioService;
    Engine::Ref<Services::ProgressService> _progressService;
    Engine::Ref<Quorvel::Services::Analytics::AnalyticsService> _analyticsService;
    Engine::Ref<Analytics::AppMetricaAnalyticsController> _appMetrica;
    Engine::Ref<Tutorial::TutorialLevelData> _currentTutorialLevelData;
    Engine::Ref<Data::LevelData> _currentLevelData;
    // The kind of unit whose contact is being resolved, named in the events of the damage it
    // does; none for damage without a unit (a second chance, a forced fall).
    std::optional<Units::UnitType> _damagingUnit;
    class DamageBy {
    public:
        DamageBy(GameController& controller, std::optional<Units::UnitType> unitType);
        ~DamageBy() { _controller._damagingUnit = _saved; }
        DamageBy(const DamageBy&) = delete;
        DamageBy& operator=(const DamageBy&) = delete;

    private:
        GameController& _controller;
        std::optional<Units::UnitType> _saved;
    };
    // Per player value: the destroyer of a player that fell in this match, None otherwise.
    std::array<Model::Player, 5> _fellTo{};
    // Counts the times the records were dropped, so a sequence can tell its match is gone.
    std::uint64_t _matchGeneration = 0;
};

}  // namespace Gameplay::Controllers

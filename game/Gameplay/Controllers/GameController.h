#pragma once

#include <cstdint>
#include <memory>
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
#include "game/Gameplay/Controllers/ContactReport.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Model/Player.h"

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
}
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

private:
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
    // were written against.
    struct DataSlot {
        Model::Player player = Model::Player::None;
        std::unique_ptr<PlayerData> data;
    };
    void RemoveDataForPlayer(Model::Player player);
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
};

}  // namespace Gameplay::Controllers

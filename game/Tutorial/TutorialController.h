#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Tutorial/TutorialAction.h"

namespace Data {
class GameConfig;
}
namespace GameGUI {
class GUIController;
}
namespace Gameplay::Controllers {
class GameController;
}

namespace Tutorial {

class TutorialAnimator;

// The steps of a tutorial level, run on the human player's events: when the player can pay for
// a farm (or a tower) the match freezes and the hand shows where to build it, until it is built;
// a final step wins the level once every tile has an owner. Computer players' events and
// events after the last step change nothing.
class TutorialController : public Engine::Component,
                           public Gameplay::Controllers::IGameControllerEventsHandler {
public:
    using TutorialAction = Tutorial::TutorialAction;

    // Set by the level, or taken from the interface at Init.
    Engine::Ref<TutorialAnimator> tutorialAnimator;
    std::vector<TutorialAction> actions;
    // The hinted tile is the human's empty tile nearest this point.
    Engine::Vector3 levelCenter;

    void Init(Gameplay::Controllers::GameController* gameController,
              std::shared_ptr<const Data::GameConfig> gameConfig,
              GameGUI::GUIController* guiController);
    void OnDestroy() override;
    void SetPaused(bool isPaused);
    bool IsPaused() const { return _isPaused; }

    void TileConquered(Gameplay::Model::Player player, Gameplay::Tiles::Tile& tile) override;
    void CoinsAddedForPlayer(Gameplay::Model::Player player) override;
    void WoodsAddedForPlayer(Gameplay::Model::Player player) override;
    void BuildingIsBuilt(Gameplay::Model::Player player, Gameplay::Tiles::Tile& tile,
                         Gameplay::Buildings::BuildingType buildingType) override;
    void GameSpeedChanged() override;

    std::int32_t CurrentActionIndex() const { return _currentActionIndex; }
    bool IsAwaitingForBuildingFarm() const { return _isAwaitingForBuildingFarm; }
    bool IsAwaitingForBuildingTower() const { return _isAwaitingForBuildingTower; }
    // The world position of the human's empty tile nearest levelCenter (the first in tile order
    // on a tie); the origin when it has none.
    Engine::Vector3 GetSuitableTilePosition() const;

private:
    void HandleCurrentAction();
    // Freezes the match and shows the hand from the building's button; false when the price
    // is not there yet.
    bool ShowBuildHint(Gameplay::Buildings::BuildingType type);
    void CheckForBuildFarmActionPerformed(Gameplay::Buildings::BuildingType type);

    Engine::Ref<Gameplay::Controllers::GameController> _gameController;
    std::shared_ptr<const Data::GameConfig> _gameConfig;
    Engine::Ref<GameGUI::GUIController> _guiController;
    bool _isPaused = false;
    bool _isAwaitingForBuildingFarm = false;
    bool _isAwaitingForBuildingTower = false;
    std::int32_t _currentActionIndex = 0;
};

}  // namespace Tutorial

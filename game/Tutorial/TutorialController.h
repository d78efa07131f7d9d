#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"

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

// The steps of a tutorial level. This issue links it to the match (it becomes the events
// handler) and keeps its pause flag; the steps come with the tutorial issue.
class TutorialController : public Engine::Component,
                           public Gameplay::Controllers::IGameControllerEventsHandler {
public:
    void Init(Gameplay::Controllers::GameController* gameController,
              std::shared_ptr<const Data::GameConfig> gameConfig,
              GameGUI::GUIController* guiController);
    void SetPaused(bool isPaused) { _isPaused = isPaused; }
    bool IsPaused() const { return _isPaused; }

    void TileConquered(Gameplay::Model::Player player, Gameplay::Tiles::Tile& tile) override;
    void CoinsAddedForPlayer(Gameplay::Model::Player player) override;
    void WoodsAddedForPlayer(Gameplay::Model::Player player) override;
    void BuildingIsBuilt(Gameplay::Model::Player player, Gameplay::Tiles::Tile& tile,
                         Gameplay::Buildings::BuildingType buildingType) override;
    void GameSpeedChanged() override;

private:
    Engine::Ref<Gameplay::Controllers::GameController> _gameController;
    std::shared_ptr<const Data::GameConfig> _gameConfig;
    Engine::Ref<GameGUI::GUIController> _guiController;
    bool _isPaused = false;
};

}  // namespace Tutorial

#include "game/Tutorial/TutorialController.h"

#include "game/GameGUI/GUIController.h"
#include "game/Gameplay/Controllers/GameController.h"

namespace Tutorial {

void TutorialController::Init(Gameplay::Controllers::GameController* gameController,
                              std::shared_ptr<const Data::GameConfig> gameConfig,
                              GameGUI::GUIController* guiController) {
    _gameController = gameController;
    _gameConfig = std::move(gameConfig);
    _guiController = guiController;
    if (gameController) gameController->SetEventsHandler(this);
}

void TutorialController::TileConquered(Gameplay::Model::Player /*player*/,
                                       Gameplay::Tiles::Tile& /*tile*/) {}

void TutorialController::CoinsAddedForPlayer(Gameplay::Model::Player /*player*/) {}

void TutorialController::WoodsAddedForPlayer(Gameplay::Model::Player /*player*/) {}

void TutorialController::BuildingIsBuilt(Gameplay::Model::Player /*player*/,
                                         Gameplay::Tiles::Tile& /*tile*/,
                                         Gameplay::Buildings::BuildingType /*buildingType*/) {}

void TutorialController::GameSpeedChanged() {}

}  // namespace Tutorial

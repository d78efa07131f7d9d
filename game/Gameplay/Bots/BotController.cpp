#include "game/Gameplay/Bots/BotController.h"

#include "game/Gameplay/Controllers/GameController.h"

namespace Gameplay::Bots {

void BotController::Init(Controllers::GameController& gameController, Model::Player player,
                         const Data::BotData& botData) {
    _gameController = &gameController;
    _player = player;
    _botData = botData;
}

}  // namespace Gameplay::Bots

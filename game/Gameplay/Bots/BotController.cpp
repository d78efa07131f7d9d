/*
 * Runs a computer player's building on a timer. Update gathers game time and calls TryToBuild once
 * the interval has passed; that lists the building types still allowed, then asks the game
 * controller to put one on a tile the player owns. Init must supply the controller first,
 * otherwise each attempt ends without effect.
 */
#include "game/Gameplay/Bots/BotController.h"

#include <vector>

#include "engine/core/Time.h"
#include "game/Extensions/EnumerableExtensions.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Gameplay::Bots {

using Buildings::BuildingType;
using Extensions::EnumerableExtensions;

void BotController::Init(Controllers::GameController& gameController, Model::Player player,
                         const Data::BotData& botData) {
    _gameController = &gameController;
    _player = player;
    _botData = botData;
}

void BotController::Update() {
    // Stopping freezes the timer, and Play carries on from the time already gathered.
    if (_isStopped) return;
    _timePassed += Engine::Time::deltaTime();
    // The comparison is strict and the excess is discarded: with a checkTime of 2 and steps of
    // 0.5, the attempt comes at 2.5 and counting restarts from 0, even if nothing was built.
    if (_timePassed > _botData.checkTime) {
        TryToBuild();
        _timePassed = 0.0f;
    }
}

void BotController::TryToBuild() {
    Controllers::GameController* controller = _gameController.Get();
    // Resuming the match plays every listed bot, a fallen player's too; it has no record left.
    if (!controller || !controller->HasPlayer(_player)) return;

    std::vector<BuildingType> candidates;
    // A type qualifies only below its limit, so with maxFarms at 3 a third farm is allowed and a
    // fourth is not.
    if (controller->CanPlayerBuild(_player, BuildingType::Farm) &&
        controller->GetNumberOfBuilt(_player, BuildingType::Farm) < _botData.maxFarms)
        candidates.push_back(BuildingType::Farm);
    if (controller->CanPlayerBuild(_player, BuildingType::Tower) &&
        controller->GetNumberOfBuilt(_player, BuildingType::Tower) < _botData.maxTowers)
        candidates.push_back(BuildingType::Tower);
    if (candidates.empty()) return;

    Tiles::Tile* tile =
        EnumerableExtensions::RandomObject(controller->GetTilesForPlayer(_player, true));
    const BuildingType type = EnumerableExtensions::RandomObject(candidates);
    // No building stands on no tile.
    if (!tile) return;
    controller->BuildInTileForPlayer(*tile, _player, type);
}

}  // namespace Gameplay::Bots

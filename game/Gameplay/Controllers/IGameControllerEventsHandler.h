/*
 * Interface for a listener that wants to follow conquests, income, construction and speed changes
 * as a match runs; its notifications are pure virtual, so an implementer has to define them all,
 * with an empty body where one is of no interest.
 */
#pragma once

#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Tiles {
class Tile;
}

namespace Gameplay::Controllers {

// Receives the match's events (the tutorial does).
class IGameControllerEventsHandler {
public:
    virtual ~IGameControllerEventsHandler() = default;
    virtual void TileConquered(Model::Player owner, Tiles::Tile& tile) = 0;
    virtual void CoinsAddedForPlayer(Model::Player player) = 0;
    virtual void WoodsAddedForPlayer(Model::Player player) = 0;
    virtual void BuildingIsBuilt(Model::Player player, Tiles::Tile& tile,
                                 Buildings::BuildingType buildingType) = 0;
    virtual void GameSpeedChanged() = 0;
};

}  // namespace Gameplay::Controllers

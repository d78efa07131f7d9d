/*
 * Callback interface through which InputSystem reports a tapped unit, or the tile and building
 * type of a finished drag; references are passed because both are checked beforehand.
 */
#pragma once

#include "game/Gameplay/Buildings/BuildingType.h"

namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace GameInput {

// Receives what the player did on the board.
class IInputSystemHandler {
public:
    virtual ~IInputSystemHandler() = default;
    virtual void InputSystemUnitSelected(Gameplay::Units::Unit& unit) = 0;
    virtual void InputSystemBuildingSelected(Gameplay::Tiles::Tile& tile,
                                             Gameplay::Buildings::BuildingType type) = 0;
};

}  // namespace GameInput

#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Gameplay::Tiles {
class Tile;
}

namespace Sim {

// The words the sim prints: the players as the game names them, kinds as the level files do.
using Gameplay::Model::PlayerName;
std::string_view UnitTypeName(Gameplay::Units::UnitType type);
std::string_view BuildingTypeName(Gameplay::Buildings::BuildingType type);

// A tile's [column, row] in its level file, read back from the name the level builder gives it
// ("Tile 3,8"); none for a tile that was not built from a file.
std::optional<std::pair<int, int>> TileCell(const Gameplay::Tiles::Tile& tile);
std::optional<std::pair<int, int>> ParseTileCell(std::string_view name);

}  // namespace Sim

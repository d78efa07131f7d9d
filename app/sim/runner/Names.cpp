/*
 * Turns unit and building kinds into the words used in the output, and a tile's object name back
 * into its column and row. The two word functions give a default word to a kind they do not list.
 * TileCell hands the tile's object name to ParseTileCell, which takes a name only when the whole
 * of it fits.
 */
#include "app/sim/runner/Names.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Sim {

using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;
using Gameplay::Units::UnitType;

std::string_view UnitTypeName(UnitType type) {
    switch (type) {
        case UnitType::Farmer:
            return "farmer";
        case UnitType::Spy:
            return "spy";
        default:
            return "warrior";
    }
}

std::string_view BuildingTypeName(BuildingType type) {
    switch (type) {
        case BuildingType::Castle:
            return "castle";
        case BuildingType::Farm:
            return "farm";
        case BuildingType::SpyShelter:
            return "spyShelter";
        default:
            return "tower";
    }
}

std::optional<std::pair<int, int>> ParseTileCell(std::string_view name) {
    constexpr std::string_view prefix = "Tile ";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    int column = 0;
    int row = 0;
    const char* end = name.data() + name.size();
    // For "Tile 3,8" the first parse must stop at the comma and the second at the end. "Tile 3, 8"
    // gives none, because from_chars skips no spaces.
    auto [columnEnd, columnError] = std::from_chars(name.data(), name.data() + comma, column);
    auto [rowEnd, rowError] = std::from_chars(name.data() + comma + 1, end, row);
    // from_chars accepts a minus sign, so negative cells are turned away here.
    if (columnError != std::errc() || rowError != std::errc() || columnEnd != name.data() + comma ||
        rowEnd != end || column < 0 || row < 0)
        return std::nullopt;
    return std::pair{column, row};
}

std::optional<std::pair<int, int>> TileCell(const Gameplay::Tiles::Tile& tile) {
    return ParseTileCell(tile.gameObject().name());
}

}  // namespace Sim

#pragma once

#include <cstdint>

namespace Gameplay::Tiles {

// The four sides of a tile.
enum class RelatedTileDirection : std::int32_t { Forward = 0, Right = 1, Backward = 2, Left = 3 };

}  // namespace Gameplay::Tiles

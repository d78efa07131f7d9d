#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/Gameplay/Tiles/RelatedTileDirection.h"

namespace Gameplay::Tiles {

// Where the decoration stages go for a combination of missing sides.
struct TileComponentsData {
    std::vector<RelatedTileDirection> missedDirections;
    Engine::Vector3 platformLocalRotation;
    Engine::Vector3 stageLocalRotation;
    Engine::Vector3 stageLocalPosition;
};

}  // namespace Gameplay::Tiles

#pragma once

#include <cstdint>

namespace Gameplay {
class ResourceItem;
}
namespace Gameplay::Buildings {
class Building;
}
namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Controllers {

// One contact a unit reported to the match controller, as the controller received it. Raised
// before the rules act on it, so the pointers are live while the event runs.
struct ContactReport {
    enum class Kind : std::uint8_t { Tile, Building, Resource, Unit };

    Kind kind = Kind::Tile;
    Units::Unit* unit = nullptr;
    // The other party: exactly one of these is set, by kind.
    Tiles::Tile* tile = nullptr;
    Buildings::Building* building = nullptr;
    Gameplay::ResourceItem* resourceItem = nullptr;
    Units::Unit* otherUnit = nullptr;
};

}  // namespace Gameplay::Controllers

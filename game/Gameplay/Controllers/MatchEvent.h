#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/Data/GameResources.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Gameplay::Tiles {
class Tile;
}

namespace Gameplay::Controllers {

// What the match controller did, raised from inside the rules as it happens (the sim's trace
// and tests read it; the game itself does not).
enum class MatchEventKind : std::uint8_t {
    Conquer,    // tile, player = from, other = to, unitType = conqueror (if any), amount = coins
    Kill,       // unitType = killed, player = its owner, other = by, amount = reward
    Life,       // a building's lives changed: player = owner, buildingType, tile, amount = lives,
                // unitType = the kind of unit that did it (if any)
    Destroyed,  // player = owner, buildingType, tile, other = by, unitType as for Life,
                // detail = "damage" | "elimination" (removed when its player fell)
    Build,      // player, buildingType, tile, price
    Wood,       // player, detail = "pickup" | "delivery", amount = pieces
    Handover,   // tile, player = from, other = to
    CastleFarmer,  // player, tile, detail = "farm" (a farm's farmer took over; the farm's tile) |
                   // "hidden" (it died and waits; other = by) | "restored" (back on that tile)
    Eliminated,    // player, other = by
    End,           // detail = "win" | "loss", raised where the level's finish or fail is reported
    Turn,          // a tapped unit of the human turned back: player, unitType
};

struct MatchEvent {
    MatchEventKind kind = MatchEventKind::Conquer;
    Model::Player player = Model::Player::None;
    Model::Player other = Model::Player::None;
    const Tiles::Tile* tile = nullptr;
    std::optional<Units::UnitType> unitType;
    std::optional<Buildings::BuildingType> buildingType;
    std::int32_t amount = 0;
    Data::GameResources price;
    std::string_view detail;
};

}  // namespace Gameplay::Controllers

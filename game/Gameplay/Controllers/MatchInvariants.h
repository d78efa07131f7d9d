#pragma once

#include <optional>
#include <string>

namespace Gameplay::Tiles {
class Tile;
}

namespace Gameplay::Controllers {

class GameController;

// The bookkeeping every rule must keep: land, records, stocks and lives agree.
struct MatchInvariantBreak {
    std::string rule;  // which rule, in words
    const Tiles::Tile* tile = nullptr;
};

// The first break found, or none. Looks at the board and the records only; changes nothing.
//   - every tile's owner is None or a player in the match whose record holds that tile;
//   - no record holds a tile of another owner;
//   - no stock is negative;
//   - every building of a record has between 0 and the maximum number of lives.
std::optional<MatchInvariantBreak> CheckMatchInvariants(const GameController& controller);

}  // namespace Gameplay::Controllers

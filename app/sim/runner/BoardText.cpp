/*
 * Renders a running match as plain text by reading the controller's tiles and each listed player's
 * summary, changing neither. Tiles are first collected with their cells and marks, which also
 * gives the board's extent, and then written into a grid of blanks, so holes need no handling of
 * their own. The legend and one line per player follow, in the order the caller passed the
 * players.
 */
#include "app/sim/runner/BoardText.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/sim/runner/Names.h"
#include "app/sim/runner/PlayerSummary.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Sim {

namespace {

using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

char OwnerLetter(Player player) {
    switch (player) {
        case Player::Main:
            return 'M';
        case Player::Red:
            return 'R';
        case Player::Purple:
            return 'P';
        case Player::Yellow:
            return 'Y';
        default:
            return '.';
    }
}

// The checks run from most to least important: a building hides a resource, and both hide the
// owner. A castle therefore shows as 'C' whoever holds it, and only a bare tile shows its owner's
// letter.
char TileChar(const Tile& tile) {
    if (const auto* building = tile.Building()) {
        switch (building->Type()) {
            case BuildingType::Castle:
                return 'C';
            case BuildingType::Farm:
                return 'f';
            case BuildingType::SpyShelter:
                return 's';
            // Every building type not listed above is drawn as a tower, so a new type needs its
            // own case here and an entry in the legend.
            default:
                return 't';
        }
    }
    if (tile.HasResource()) return '^';
    return OwnerLetter(tile.GetOwner());
}

}  // namespace

std::string BoardText(const Gameplay::Controllers::GameController& controller,
                      const std::vector<Player>& players, double gameSeconds) {
    struct Placed {
        int column, row;
        char mark;
    };
    // Marks wait here because the grid can be sized only after all the tiles have been seen.
    std::vector<Placed> placed;
    int columns = 0;
    int rows = 0;
    for (const Tile* tile : controller.Tiles()) {
        const auto cell = TileCell(*tile);
        if (!cell) continue;
        placed.push_back({cell->first, cell->second, TileChar(*tile)});
        // Cells count from 0, so the highest column 6 means 7 columns.
        columns = std::max(columns, cell->first + 1);
        rows = std::max(rows, cell->second + 1);
    }
    // Each column takes two characters, a blank and then the mark, so column 3 lands at index 7.
    // The last column lands at 2 * columns - 1, the final character of the line.
    std::vector<std::string> lines(static_cast<std::size_t>(rows),
                                   std::string(static_cast<std::size_t>(2 * columns), ' '));
    for (const Placed& p : placed) lines[p.row][2 * p.column + 1] = p.mark;

    std::string out = fmt::format("board at {:.2f} s\n", gameSeconds);
    // Only trailing blanks go; leading ones hold the columns in place. A row made up of holes
    // still prints as an empty line, so the rows below keep their position.
    for (std::string& line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    out +=
        "legend: M Main, R Red, P Purple, Y Yellow, . unowned, C castle, f farm, t tower, "
        "s spy shelter, ^ tree, blank hole\n";
    for (Player player : players) {
        const PlayerSummary s = PlayerSummary::Of(controller, player);
        // A fallen player gets a short line without stock figures.
        if (!s.alive) {
            out += fmt::format("{:<7} fallen\n", PlayerName(player));
            continue;
        }
        out += fmt::format(
            "{:<7} tiles {:>3}  coins {:>4}  woods {:>4}  buildings {:>2}  units {:>2}  castle "
            "lives {}\n",
            PlayerName(player), s.tiles, s.coins, s.woods, s.buildings, s.units, s.castleLives);
    }
    return out;
}

}  // namespace Sim

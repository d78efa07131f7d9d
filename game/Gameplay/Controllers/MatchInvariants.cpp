/*
 * Walks over the board and then over the player records, and stops at the first rule that does not
 * hold. Ownership is checked from both ends, because a tile and a record each keep their own side
 * of it. The check belongs between completed steps: while DestroyPlayer hands a tile over, owner
 * and records disagree for a moment.
 */
#include "game/Gameplay/Controllers/MatchInvariants.h"

#include <fmt/format.h>

#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Gameplay::Controllers {

using Buildings::Building;
using Model::Player;
using Model::PlayerName;

std::optional<MatchInvariantBreak> CheckMatchInvariants(const GameController& controller) {
    for (const auto& tileRef : controller.TileRefs()) {
        const Tiles::Tile* tile = tileRef.Get();
        if (!tile) continue;
        const Player owner = tile->GetOwner();
        if (owner == Player::None) continue;
        const PlayerData* record = controller.GetPlayerData(owner);
        // An owned tile whose owner has no record points to a player who left the match without
        // passing on the land.
        if (!record)
            return MatchInvariantBreak{
                fmt::format("the tile's owner {} is not in the match", PlayerName(owner)), tile};
        if (!record->HasTile(*tile))
            return MatchInvariantBreak{
                fmt::format("the record of its owner {} does not hold the tile", PlayerName(owner)),
                tile};
    }
    for (const Player player : controller.Players()) {
        const PlayerData* record = controller.GetPlayerData(player);
        // Finds a record that kept a tile after it changed hands. The first pass misses this when
        // the new owner's record is in order.
        for (const auto& tile : record->Tiles())
            if (tile && tile->GetOwner() != player)
                return MatchInvariantBreak{
                    fmt::format("the record of {} holds a tile of {}", PlayerName(player),
                                PlayerName(tile->GetOwner())),
                    tile.Get()};
        // A stock belongs to no place on the board, so this break carries no tile.
        if (record->Coins() < 0 || record->Woods() < 0)
            return MatchInvariantBreak{
                fmt::format("the stock of {} is negative ({} coins, {} woods)", PlayerName(player),
                            record->Coins(), record->Woods()),
                nullptr};
        // Both limits are allowed: 0 and MaxLives pass, while -1 and MaxLives + 1 do not.
        for (const auto& building : record->Buildings())
            if (building &&
                (building->NumberOfLives() < 0 || building->NumberOfLives() > Building::MaxLives))
                return MatchInvariantBreak{
                    fmt::format("a building of {} has {} lives", PlayerName(player),
                                building->NumberOfLives()),
                    building->Tile()};
    }
    return std::nullopt;
}

}  // namespace Gameplay::Controllers

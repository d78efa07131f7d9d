/*
 * Takes a snapshot of one player's record as plain values, so the result stays usable after the
 * match is gone.
 */
#include "app/sim/runner/PlayerSummary.h"

#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"

namespace Sim {

PlayerSummary PlayerSummary::Of(const Gameplay::Controllers::GameController& controller,
                                Gameplay::Model::Player player) {
    PlayerSummary summary;
    summary.player = player;
    const Gameplay::Controllers::PlayerData* record = controller.GetPlayerData(player);
    // The early return leaves everything but the player at its default: not alive, all counts 0.
    if (!record || record->IsDestroyed()) return summary;
    summary.alive = true;
    summary.tiles = static_cast<std::int32_t>(record->TileCount());
    summary.coins = record->Coins();
    summary.woods = record->Woods();
    // Empty entries are skipped, so the count can be lower than the list's size.
    for (const auto& building : record->Buildings())
        if (building) ++summary.buildings;
    for (const auto& unit : record->Units())
        if (unit) ++summary.units;
    if (const auto* castle = record->Castle()) summary.castleLives = castle->NumberOfLives();
    return summary;
}

}  // namespace Sim

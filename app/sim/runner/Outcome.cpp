/*
 * Builds the deciding text from two events: the destruction of the human's castle stores its
 * taker, and a later elimination makes that the answer. The unit kind is included only when the
 * events come in that order.
 */
#include "app/sim/runner/Outcome.h"

#include <fmt/format.h>

#include "app/sim/runner/Names.h"
#include "game/Gameplay/Controllers/MatchEvent.h"

namespace Sim {

using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Gameplay::Model::Player;

void Outcome::Observe(const MatchEvent& event) {
    // After a second chance the human may fall again: the last fall is what decided.
    if (event.player != Player::Main) return;
    if (event.kind == MatchEventKind::Destroyed && event.buildingType == BuildingType::Castle) {
        _castleTakenBy = event.unitType ? fmt::format("{} {}", PlayerName(event.other),
                                                      UnitTypeName(*event.unitType))
                                        : std::string(PlayerName(event.other));
    } else if (event.kind == MatchEventKind::Eliminated) {
        // Clearing the taker afterwards keeps it out of the next fall.
        _decidedBy = _castleTakenBy.empty() ? std::string(PlayerName(event.other)) : _castleTakenBy;
        _castleTakenBy.clear();
    }
}

}  // namespace Sim

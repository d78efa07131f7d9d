#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Buildings/BuildingType.h"

namespace Gameplay::Controllers {
class GameController;
}
namespace Gameplay::Tiles {
class Tile;
}

namespace Sim {

// Who plays the human player when nobody does: `None` leaves it idle.
enum class AutopilotMode { None, Builder };

std::optional<AutopilotMode> ParseAutopilotMode(std::string_view name);
std::string_view AutopilotModeName(AutopilotMode mode);

// Plays the human player's construction the way a person would through the build buttons: it
// drops what it can afford on its own empty tiles nearest its castle (farms first, then towers
// and spy shelters) and improves its castle when it has lost a life and the price is there.
// Every choice is a function of the board, so a seed gives the same match.
class BuilderAutopilot : public Engine::Component {
public:
    Engine::Ref<Gameplay::Controllers::GameController> gameController;
    // Seconds of game time between two decisions; it follows the time scale like a bot.
    float checkTime = 0.5f;
    std::int32_t maxFarms = 2;
    // After the farms: this many towers for every spy shelter.
    std::int32_t towersPerSpyShelter = 2;

    void Update() override;

    // One decision: an improvement, one building, or nothing. True when something was done.
    bool Act();

    // What the next building will be, given what stands (farms, then towers and shelters).
    Gameplay::Buildings::BuildingType NextBuildingType() const;
    // The human's empty tile nearest its castle (the first in record order on a tie), or null.
    Gameplay::Tiles::Tile* ChooseTile() const;

private:
    float _timePassed = 0.0f;
};

// Adds the autopilot of `mode` to the active scene for `controller`; null for `None`.
BuilderAutopilot* AttachAutopilot(AutopilotMode mode,
                                  Gameplay::Controllers::GameController& controller);

}  // namespace Sim

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/Gameplay/Buildings/BuildingType.h"

namespace Data {
class LevelData;
}
namespace Gameplay::Controllers {
class GameController;
}
namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace Sim {

// Who plays the human player when nobody does: `None` leaves it idle, `Builder` only builds,
// `Player` builds and taps units like a person (a measuring tool of the headless match only).
enum class AutopilotMode { None, Builder, Player };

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

// Builds as `BuilderAutopilot` does and taps its own units, through the input system's handler,
// when turning one back sends it toward land it can take or away from a wall it is about to hit.
// It taps at a person's pace, in game time: a unit is tapped `reactionDelay` after the turn
// became worth it (if it still is), and never sooner than `tapInterval` after the previous tap.
// It reads only the board and the clock, so a seed gives the same match.
class PlayerAutopilot final : public BuilderAutopilot {
public:
    float reactionDelay = 0.35f;
    float tapInterval = 0.5f;
    // Tiles looked at ahead of a unit and how much more the way back must be worth.
    float lookAhead = 3.0f;
    float turnMargin = 0.6f;

    void Update() override;

    // What heading `direction` (on the ground plane) from the unit's position is worth to it:
    // land it can take counts, nearer more; its own land nothing; a wall ahead costs.
    float HeadingWorth(const Gameplay::Units::Unit& unit, Engine::Vector3 direction) const;
    // True when turning the unit back is worth a tap.
    bool WorthTurning(const Gameplay::Units::Unit& unit) const;
    // The human's unit most worth turning back, or null.
    Gameplay::Units::Unit* ChooseUnit() const;
    // Taps the unit as the input system does; false when the board takes no taps.
    bool Tap(Gameplay::Units::Unit& unit);

private:
    Gameplay::Tiles::Tile* TileAt(Engine::Vector3 position) const;
    void IndexTiles() const;

    double _clock = 0.0;
    double _lastTap = -1.0e9;
    Engine::Ref<Gameplay::Units::Unit> _pending;
    double _pendingAt = 0.0;
    // Tiles by grid cell, relative to the first tile; filled on first use.
    mutable std::unordered_map<std::int64_t, Engine::Ref<Gameplay::Tiles::Tile>> _tiles;
    mutable Engine::Vector3 _gridOrigin;
    mutable Engine::Ref<Data::LevelData> _indexedLevel;
};

// Adds the autopilot of `mode` to the active scene for `controller`; null for `None`.
BuilderAutopilot* AttachAutopilot(AutopilotMode mode,
                                  Gameplay::Controllers::GameController& controller);

}  // namespace Sim

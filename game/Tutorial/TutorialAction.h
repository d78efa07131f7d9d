#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tutorial {

// What one step of a tutorial level waits for.
enum class ActionTrigger : std::int32_t {
    ConquerAllTiles = 0,              // every tile has an owner: the level is won
    BuildFarmAsResourcesEarned = 1,   // the farm is affordable: hint, then wait for a farm
    BuildTowerAsResourcesEarned = 2,  // the same with the tower
};

struct TutorialAction {
    ActionTrigger Trigger = ActionTrigger::ConquerAllTiles;
};

// The names level files use, which are the enumeration's own.
std::string_view ActionTriggerName(ActionTrigger trigger);
std::optional<ActionTrigger> ParseActionTrigger(std::string_view name);

}  // namespace Tutorial

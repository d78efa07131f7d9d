/*
 * Converts tutorial triggers to and from their text names by searching one shared table.
 */
#include "game/Tutorial/TutorialAction.h"

namespace Tutorial {

namespace {
// Both directions read these rows; a trigger without one is named "?" and cannot be parsed.
constexpr std::pair<ActionTrigger, std::string_view> kNames[] = {
    {ActionTrigger::ConquerAllTiles, "ConquerAllTiles"},
    {ActionTrigger::BuildFarmAsResourcesEarned, "BuildFarmAsResourcesEarned"},
    {ActionTrigger::BuildTowerAsResourcesEarned, "BuildTowerAsResourcesEarned"},
};
}  // namespace

std::string_view ActionTriggerName(ActionTrigger trigger) {
    for (const auto& [value, name] : kNames)
        if (value == trigger) return name;
    // No row uses this text, so parsing it gives nullopt.
    return "?";
}

std::optional<ActionTrigger> ParseActionTrigger(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace Tutorial

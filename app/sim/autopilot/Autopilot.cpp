#include "app/sim/autopilot/Autopilot.h"

#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Data/GameConfig.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Sim {

using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

std::optional<AutopilotMode> ParseAutopilotMode(std::string_view name) {
    if (name == "none") return AutopilotMode::None;
    if (name == "builder") return AutopilotMode::Builder;
    return std::nullopt;
}

std::string_view AutopilotModeName(AutopilotMode mode) {
    return mode == AutopilotMode::Builder ? "builder" : "none";
}

void BuilderAutopilot::Update() {
    _timePassed += Engine::Time::deltaTime();
    if (_timePassed <= checkTime) return;
    _timePassed = 0.0f;
    Act();
}

BuildingType BuilderAutopilot::NextBuildingType() const {
    const GameController* controller = gameController.Get();
    if (!controller) return BuildingType::Farm;
    if (controller->GetNumberOfBuilt(Player::Main, BuildingType::Farm) < maxFarms)
        return BuildingType::Farm;
    const std::int32_t towers = controller->GetNumberOfBuilt(Player::Main, BuildingType::Tower);
    const std::int32_t shelters =
        controller->GetNumberOfBuilt(Player::Main, BuildingType::SpyShelter);
    return towers >= towersPerSpyShelter * (shelters + 1) ? BuildingType::SpyShelter
                                                          : BuildingType::Tower;
}

Tile* BuilderAutopilot::ChooseTile() const {
    const GameController* controller = gameController.Get();
    const PlayerData* record = controller ? controller->GetPlayerData(Player::Main) : nullptr;
    const Building* castle = record ? record->Castle() : nullptr;
    if (!castle) return nullptr;
    const Engine::Vector3 home = castle->transform().position();
    Tile* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Tile* tile : controller->GetTilesForPlayer(Player::Main, true)) {
        const float distance = Engine::Vector3::Distance(tile->transform().position(), home);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = tile;
        }
    }
    return best;
}

bool BuilderAutopilot::Act() {
    GameController* controller = gameController.Get();
    if (!controller || !controller->gameConfig) return false;
    PlayerData* record = controller->GetPlayerData(Player::Main);
    if (!record || record->IsDestroyed()) return false;
    // A person cannot touch the board while it is off (an ended match, a popover).
    if (const auto* input = controller->inputSystem.Get(); input && !input->IsActive())
        return false;

    const Building* castle = record->Castle();
    if (castle && !castle->IsMaxNumberOfLifes() &&
        record->HasResources(controller->gameConfig->priceForImproveCastle)) {
        controller->OnImproveCastle();
        return true;
    }

    const BuildingType type = NextBuildingType();
    if (!controller->CanPlayerBuild(Player::Main, type)) return false;
    Tile* tile = ChooseTile();
    if (!tile) return false;
    controller->InputSystemBuildingSelected(*tile, type);
    return true;
}

BuilderAutopilot* AttachAutopilot(AutopilotMode mode, GameController& controller) {
    if (mode == AutopilotMode::None) return nullptr;
    auto* pilot = Engine::GameObject::Create("Autopilot")->AddComponent<BuilderAutopilot>();
    pilot->gameController = &controller;
    return pilot;
}

}  // namespace Sim

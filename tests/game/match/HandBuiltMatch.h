#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/LevelBuilder.h"
#include "game/Content/LevelLoader.h"
#include "game/Data/BotData.h"
#include "game/Data/GameConfig.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

// Matches set up by hand: the real loader, builder and templates, without the controller's own
// start (no scene, no GUI).
namespace MatchTests {

// Initialises the match on the level under `root` as the controller does for the current
// level: the castles among its buildings, its tiles and its units.
inline void InitLevelOn(Gameplay::Controllers::GameController& controller,
                        const Engine::GameObject& root, const Data::BotData& red = {},
                        const Data::BotData& purple = {}, const Data::BotData& yellow = {}) {
    std::vector<Gameplay::Buildings::Building*> castles;
    for (auto* building : root.GetComponentsInChildren<Gameplay::Buildings::Building>())
        if (building->IsCastle()) castles.push_back(building);
    controller.InitLevel(castles, root.GetComponentsInChildren<Gameplay::Tiles::Tile>(),
                         root.GetComponentsInChildren<Gameplay::Units::Unit>(), red, purple,
                         yellow);
}

// A controller kept disabled (the test initialises the match itself, see InitLevelOn) with the
// shared templates, and `levelText` built beside it into `level`. `prepare` runs before the
// level is built, inside the same construction scope, for what a test adds to the controller.
// A text that does not parse fails the test and gives null.
inline Gameplay::Controllers::GameController* BuildLevelByHand(
    const char* levelText, const std::shared_ptr<const Data::GameConfig>& config,
    Engine::GameObject*& level,
    const std::function<void(Gameplay::Controllers::GameController&,
                             const Content::GameTemplates&)>& prepare = {}) {
    auto file = Content::LevelLoader::ParseText(levelText, "hand-built test level");
    if (!file.ok()) {
        ADD_FAILURE() << file.error();
        return nullptr;
    }
    auto templates = Content::GameTemplates::Shared();
    Engine::ConstructionScope scope;
    Engine::GameObject* root = Engine::GameObject::Create("Game Controller");
    auto* controller = root->AddComponent<Gameplay::Controllers::GameController>();
    controller->SetEnabled(false);
    controller->gameConfig = config;
    controller->unitsContainer =
        &Engine::GameObject::Create("Units", &root->transform())->transform();
    controller->farmTemplate = templates->farm;
    controller->towerTemplate = templates->tower;
    controller->spyShelterTemplate = templates->spyShelter;
    controller->castleTemplate = templates->castle;
    controller->woodTemplate = templates->wood;
    if (prepare) prepare(*controller, *templates);
    level = Content::LevelBuilder::Build(file.value(), *templates, nullptr);
    return controller;
}

}  // namespace MatchTests

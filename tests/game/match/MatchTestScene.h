/*
 * Provides the scene that the match tests run in: a configuration with known prices, a disabled
 * controller, a container for units, and helpers that make units and buildings. A test places its
 * objects with the helpers and then hands them to the controller, which sorts them into player
 * records. The time scale is global, so it is set to 1 both before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/Data/GameConfig.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/board/BoardTestScene.h"

namespace MatchTests {

using Engine::Vector3;
using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;
using Gameplay::Units::UnitType;

// A board of real tiles and units, a controller with its containers and a configuration.
class MatchTest : public BoardTests::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Engine::Time::SetTimeScale(1.0f);
        // Filled through a non-const pointer and then kept as const. Each price is coins, then
        // woods, and the four rise in both, so one stock can afford some of them and not others.
        auto cfg = std::make_shared<Data::GameConfig>();
        cfg->priceForFarm = {10, 0};
        cfg->priceForSpyShelter = {15, 5};
        cfg->priceForTower = {20, 10};
        cfg->priceForImproveCastle = {30, 15};
        config = cfg;

        // The scope also covers the disabling below, so the controller is already off when its
        // object comes up.
        Engine::ConstructionScope scope;
        Engine::GameObject* root = Engine::GameObject::Create("GameController");
        controller = root->AddComponent<GameController>();
        controller->gameConfig = config;
        // Tests build their boards by hand; a running controller would build a level at start.
        controller->SetEnabled(false);
        units = &Engine::GameObject::Create("Units")->transform();
        // Raising the container to 0.5 makes local and world heights differ, so a test can tell
        // which of them the controller sets.
        units->SetPosition(Vector3(0.0f, 0.5f, 0.0f));
        controller->unitsContainer = units;
    }
    void TearDown() override {
        // Tests change the speed or pause the game, and a scale of 0 left behind would freeze
        // whatever runs next.
        Engine::Time::SetTimeScale(1.0f);
        BoardTest::TearDown();
    }

    // The unit is made without a parent. It moves under the units container only if the test
    // passes it to InitLevel. The yaw is in degrees.
    Unit* MakeUnit(UnitType type, Player owner, const Vector3& position, float yaw = 0.0f) {
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create(std::string("unit ") +
                                                            std::to_string(static_cast<int>(type)));
        go->transform().SetPosition(position);
        go->transform().SetRotation(Engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* body = go->AddComponent<Engine::Rigidbody>();
        // Without gravity the unit keeps the height the test gave it.
        body->useGravity = false;
        auto* unit = go->AddComponent<Unit>();
        unit->unitType = type;
        unit->owner = owner;
        unit->sphereCollider = go->AddComponent<Engine::SphereCollider>();
        unit->sphereCollider->SetRadius(0.25f);
        // Only farmers get a collector, so a test should not expect one on the other unit types.
        if (type == UnitType::Farmer) {
            auto* stack = go->AddComponent<Gameplay::Units::ResourceCollector>();
            stack->resourceContainer =
                &Engine::GameObject::Create("woods", &go->transform())->transform();
        }
        return unit;
    }

    // A building standing in the tile's object container (without a collider of its own).
    Building* MakeBuilding(BuildingType type, Player owner, Tile& tile, int lives = 1) {
        // Sets the owner of the building only. The tile keeps its own, so a caller who wants both
        // to match sets the tile's owner too, as CastleAt does.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create("building", tile.ObjectContainer());
        go->transform().SetLocalPosition(Vector3::zero);
        auto* building = go->AddComponent<Building>();
        building->type = type;
        building->owner = owner;
        building->numberOfLives = lives;
        return building;
    }

    // A castle away from the board, for records that need one.
    Building* MakeLooseCastle(Player owner, const Vector3& position) {
        // This castle has no tile, and its number of lives is left at the building's default.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create("castle");
        go->transform().SetPosition(position);
        auto* building = go->AddComponent<Building>();
        building->type = BuildingType::Castle;
        building->owner = owner;
        return building;
    }

    // Dereferences both colliders, so the unit and the tile must each have one.
    static bool Ignored(const Unit& unit, const Tile& tile) {
        return Engine::Physics::GetIgnoreCollision(*unit.Collider(), *tile.Collider());
    }

    // Shared with the controller until a derived fixture gives that another configuration.
    std::shared_ptr<const Data::GameConfig> config;
    GameController* controller = nullptr;
    Engine::Transform* units = nullptr;
};

}  // namespace MatchTests

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sim/autopilot/Autopilot.h"
#include "app/sim/runner/Names.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Data/GameConfig.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/match/HandBuiltMatch.h"

namespace {

using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

// Main's castle at the left end of a row of its own tiles, a tree next to it; Red far off.
constexpr const char* kRow = R"({
  "cameraSize": 5,
  "tiles": ["MMMMMMMMM", "RRR......"],
  "contents": [
    {"at": [0, 0], "type": "castle"},
    {"at": [1, 0], "type": "tree"},
    {"at": [0, 1], "type": "castle"}
  ]
})";

class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        Content::Layers::Register();
        Engine::Random::InitState(3);
        Engine::Time::SetTimeScale(1.0f);
        runtime = std::make_unique<Engine::Runtime>();
        config = Data::GameConfig::Load("GameConfig");
        ASSERT_TRUE(config);

        Engine::GameObject* level = nullptr;
        controller = MatchTests::BuildLevelByHand(
            kRow, config, level, [this](GameController& c, const Content::GameTemplates&) {
                input = Engine::GameObject::Create("Input")->AddComponent<GameInput::InputSystem>();
                c.inputSystem = input;
            });
        ASSERT_NE(controller, nullptr);
        MatchTests::InitLevelOn(*controller, *level);
        for (Player player : controller->Players())
            controller->GetPlayerData(player)->SetSpeedMultiplier(0.0f);
        input->Activate();
        pilot = Sim::AttachAutopilot(Sim::AutopilotMode::Builder, *controller);
        ASSERT_NE(pilot, nullptr);
    }
    void TearDown() override {
        runtime.reset();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    PlayerData& Main() { return *controller->GetPlayerData(Player::Main); }

    // Kind and column of every building of Main, in building order.
    std::vector<std::pair<BuildingType, int>> Built() {
        std::vector<std::pair<BuildingType, int>> built;
        for (const auto& building : Main().Buildings())
            built.emplace_back(building->Type(), Sim::TileCell(*building->Tile())->first);
        return built;
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<const Data::GameConfig> config;
    GameController* controller = nullptr;
    GameInput::InputSystem* input = nullptr;
    Sim::BuilderAutopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, BuildsTwoFarmsThenTowersAndSheltersNearestTheCastleFirst) {
    Main().AddCoins(1000);
    Main().AddWoods(1000);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(pilot->Act());
    // [1,0] holds a tree, so the nearest empty tiles are [2,0], [3,0], ...
    const std::vector<std::pair<BuildingType, int>> expected = {
        {BuildingType::Farm, 2},  {BuildingType::Farm, 3},       {BuildingType::Tower, 4},
        {BuildingType::Tower, 5}, {BuildingType::SpyShelter, 6}, {BuildingType::Tower, 7},
    };
    EXPECT_EQ(Built(), expected);
}

TEST_F(AutopilotTest, WaitsForTheNextBuildingsPriceInsteadOfBuyingACheaperOne) {
    Main().AddCoins(2 * config->priceForFarm.coins);
    Main().AddWoods(2 * config->priceForFarm.woods);
    EXPECT_TRUE(pilot->Act());
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(pilot->NextBuildingType(), BuildingType::Tower);
    Main().AddCoins(config->priceForSpyShelter.coins);
    Main().AddWoods(config->priceForSpyShelter.woods);
    EXPECT_FALSE(pilot->Act());
    EXPECT_EQ(Main().Buildings().size(), 2u);
}

TEST_F(AutopilotTest, ImprovesADamagedCastleBeforeBuilding) {
    Building* castle = Main().Castle();
    castle->DecreaseLife();
    ASSERT_EQ(castle->NumberOfLives(), Building::MaxLives - 1);
    Main().AddCoins(1000);
    Main().AddWoods(1000);
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(castle->NumberOfLives(), Building::MaxLives);
    EXPECT_EQ(Main().Coins(), 1000 - config->priceForImproveCastle.coins);
    EXPECT_TRUE(Main().Buildings().empty());
    // At full lives the next decision is a building.
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(Main().Buildings().size(), 1u);
}

TEST_F(AutopilotTest, DoesNothingWhileTheBoardIsOffOrWithoutMeans) {
    EXPECT_FALSE(pilot->Act());  // no coins
    Main().AddCoins(1000);
    input->Deactivate();
    EXPECT_FALSE(pilot->Act());
    input->Activate();
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(Main().Buildings().size(), 1u);
}

TEST_F(AutopilotTest, DecidesEveryCheckTimeOfGameTime) {
    Main().AddCoins(1000);
    Main().AddWoods(1000);
    pilot->checkTime = 0.5f;
    runtime->RunFor(2.1);
    EXPECT_EQ(Main().Buildings().size(), 4u);
    Engine::Time::SetTimeScale(0.0f);
    runtime->RunFor(2.0);
    EXPECT_EQ(Main().Buildings().size(), 4u);
}

TEST(AutopilotModeTest, NamesAndNone) {
    EXPECT_EQ(Sim::ParseAutopilotMode("builder"), Sim::AutopilotMode::Builder);
    EXPECT_EQ(Sim::ParseAutopilotMode("none"), Sim::AutopilotMode::None);
    EXPECT_EQ(Sim::ParseAutopilotMode("Builder"), std::nullopt);
    EXPECT_EQ(Sim::AutopilotModeName(Sim::AutopilotMode::Builder), "builder");
}

}  // namespace

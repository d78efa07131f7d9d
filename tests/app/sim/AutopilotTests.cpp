/*
 * Plays a small hand-built match with the builder and the player autopilot and checks what they
 * decide, in which order and how often. The base fixture builds the level, switches input on and
 * attaches the builder, which tests step directly through Act or let run on game time. The derived
 * fixture adds the player autopilot and sets one farmer on a chosen tile and heading, so that
 * turning it is the only thing left to observe. Units are given no speed, since a walking farmer
 * would change what lies ahead of it during a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sim/autopilot/Autopilot.h"
#include "app/sim/runner/Names.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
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

// Common ground for both autopilots: a level from kRow, with Main's pieces on the top row and
// Red's castle on the row behind it. The raw pointers refer to objects in the registry and must
// not be used after TearDown.
class AutopilotTest : public ::testing::Test {
protected:
    // The order matters: physics is cleared before the layers are registered, and the input system
    // reaches the controller in the build callback, before InitLevelOn starts the level. Random
    // gets a fixed seed and the time scale is put back to 1, because a test here sets it to 0.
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
    // The runtime goes first, so that no frame can run on objects the registry is about to
    // destroy.
    void TearDown() override {
        runtime.reset();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    PlayerData& Main() { return *controller->GetPlayerData(Player::Main); }

    // Kind and column of every building of Main, in building order.
    std::vector<std::pair<BuildingType, int>> Built() {
        std::vector<std::pair<BuildingType, int>> built;
        // The column is read back from the tile's name through TileCell, so the expected lists
        // speak in board columns and not in world positions.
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
    // Far more than six buildings cost, so the order seen is the pilot's own and not forced by a
    // lack of means.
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
    // The means cover exactly two farms. The shelter's price added later would buy a shelter at
    // once, yet the pilot must hold out for the tower, so Act returns false and the count stays at
    // 2.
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
    // One life below the maximum is enough to put the repair ahead of building.
    castle->DecreaseLife();
    ASSERT_EQ(castle->NumberOfLives(), Building::MaxLives - 1);
    Main().AddCoins(1000);
    Main().AddWoods(1000);
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(castle->NumberOfLives(), Building::MaxLives);
    EXPECT_EQ(Main().Coins(), 1000 - config->priceForImproveCastle.coins);
    // The castle is not among Buildings(): the list is empty while the castle stands.
    EXPECT_TRUE(Main().Buildings().empty());
    // At full lives the next decision is a building.
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(Main().Buildings().size(), 1u);
}

TEST_F(AutopilotTest, DoesNothingWhileTheBoardIsOffOrWithoutMeans) {
    EXPECT_FALSE(pilot->Act());  // no coins
    Main().AddCoins(1000);
    // Between the refused and the accepted call only the input state changes, so the refusal is
    // due to the board being off and not to the means.
    input->Deactivate();
    EXPECT_FALSE(pilot->Act());
    input->Activate();
    EXPECT_TRUE(pilot->Act());
    EXPECT_EQ(Main().Buildings().size(), 1u);
}

TEST_F(AutopilotTest, DecidesEveryCheckTimeOfGameTime) {
    Main().AddCoins(1000);
    Main().AddWoods(1000);
    // Decisions fall at 0.5, 1.0, 1.5 and 2.0 seconds, which makes four buildings. The extra 0.1
    // second keeps the fourth clear of frame rounding and is too short for a fifth.
    pilot->checkTime = 0.5f;
    runtime->RunFor(2.1);
    EXPECT_EQ(Main().Buildings().size(), 4u);
    // With a time scale of 0 game time stands still, so two more seconds of running must add
    // nothing.
    Engine::Time::SetTimeScale(0.0f);
    runtime->RunFor(2.0);
    EXPECT_EQ(Main().Buildings().size(), 4u);
}

// Main's castle farmer stands on [4,0] of the top row: forward (+z) is the board's edge, behind
// it lies Red's row, unowned from [3,1] on.
class PlayerAutopilotTest : public AutopilotTest {
protected:
    void SetUp() override {
        AutopilotTest::SetUp();
        // The cast is unchecked and relies on Player mode creating a PlayerAutopilot. A null
        // result stays null through it, so the assertion below still catches a failed attach.
        player = static_cast<Sim::PlayerAutopilot*>(
            Sim::AttachAutopilot(Sim::AutopilotMode::Player, *controller));
        ASSERT_NE(player, nullptr);
        const auto units = Main().Units();
        ASSERT_FALSE(units.empty());
        farmer = units.front().Get();
        // The teleport's sweep meets the tree and the castle on the way once; then it rests.
        Place(TileAt(4, 0).transform().position());
        runtime->RunFrames(1);
        Face(Engine::Vector3::forward);
    }
    // Body and transform are both written, so physics and game code agree on the position without
    // waiting for a physics step. Face does the same for the rotation.
    void Place(Engine::Vector3 position) {
        if (auto* body = farmer->gameObject().GetComponent<Engine::Rigidbody>())
            body->SetPosition(position);
        farmer->transform().SetPosition(position);
    }

    Tile& TileAt(int column, int row) {
        // Throws instead of asserting, because a function that returns a reference has nothing to
        // return when the tile is missing.
        for (Tile* tile : controller->Tiles())
            if (Sim::TileCell(*tile) == std::pair{column, row}) return *tile;
        throw std::runtime_error("no such tile");
    }
    void Face(Engine::Vector3 direction) {
        const auto rotation = Engine::Quaternion::LookRotation(direction);
        if (auto* body = farmer->gameObject().GetComponent<Engine::Rigidbody>())
            body->SetRotation(rotation);
        farmer->transform().SetRotation(rotation);
    }
    // For a forward vector of length 1, z above 0.5 means a heading less than 60 degrees away from
    // +z.
    bool FacesForward() const { return farmer->transform().forward().z > 0.5f; }

    Sim::PlayerAutopilot* player = nullptr;
    Gameplay::Units::Unit* farmer = nullptr;
};

TEST_F(PlayerAutopilotTest, TurnsAUnitFromTheWallTowardLandItCanTakeAfterAReaction) {
    EXPECT_TRUE(player->WorthTurning(*farmer));
    EXPECT_EQ(player->ChooseUnit(), farmer);
    // The tap has to fall between 0.1 second before and 0.1 second after the reaction delay: still
    // facing the wall at the first check, turned at the second.
    runtime->RunFor(player->reactionDelay - 0.1);
    EXPECT_TRUE(FacesForward()) << "tapped before a person could react";
    runtime->RunFor(0.2);
    EXPECT_FALSE(FacesForward());
    // Heading for the unowned row, nothing is worth another tap.
    EXPECT_FALSE(player->WorthTurning(*farmer));
    runtime->RunFor(2.0);
    EXPECT_FALSE(FacesForward());
}

TEST_F(PlayerAutopilotTest, LeavesAUnitAloneWhenTheWayBackIsNoBetter) {
    // Along its own row both ways: nothing to take within sight, no wall close by.
    Face(Engine::Vector3::right);
    EXPECT_FALSE(player->WorthTurning(*farmer));
    EXPECT_EQ(player->ChooseUnit(), nullptr);
    runtime->RunFor(1.0);
    EXPECT_GT(farmer->transform().forward().x, 0.5f);
}

TEST_F(PlayerAutopilotTest, TapsAtMostTwiceASecondAndNotWhileTheBoardIsOff) {
    // Whenever it is turned, the unit is put back facing the wall.
    int taps = 0;
    // At 60 frames a second this is three seconds, so two taps a second allow at most 6. The lower
    // bound of 4 leaves room for the reaction before the first tap.
    for (int frame = 0; frame < 180; ++frame) {
        runtime->RunFrames(1);
        if (!FacesForward()) {
            ++taps;
            Face(Engine::Vector3::forward);
        }
    }
    EXPECT_GE(taps, 4);
    EXPECT_LE(taps, 6);
    // The loop leaves the unit facing the wall, a heading worth a tap, so it is the switched-off
    // input alone that keeps it from being turned.
    input->Deactivate();
    runtime->RunFor(2.0);
    EXPECT_TRUE(FacesForward());
}

// Parsing is case-sensitive. An unknown name gives no value, which differs from "none", a mode of
// its own.
TEST(AutopilotModeTest, NamesAndNone) {
    EXPECT_EQ(Sim::ParseAutopilotMode("player"), Sim::AutopilotMode::Player);
    EXPECT_EQ(Sim::AutopilotModeName(Sim::AutopilotMode::Player), "player");
    EXPECT_EQ(Sim::ParseAutopilotMode("builder"), Sim::AutopilotMode::Builder);
    EXPECT_EQ(Sim::ParseAutopilotMode("none"), Sim::AutopilotMode::None);
    EXPECT_EQ(Sim::ParseAutopilotMode("Builder"), std::nullopt);
    EXPECT_EQ(Sim::AutopilotModeName(Sim::AutopilotMode::Builder), "builder");
}

}  // namespace

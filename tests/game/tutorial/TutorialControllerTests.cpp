/*
 * Checks how the tutorial steps listed in a level file are carried out during a match. A test
 * builds a 3 by 3 level with its own step list, then feeds the tutorial events, either directly or
 * through the controller, which reports to the tutorial once Init has run. A build step waits
 * until the human can pay, then pauses the match and shows the hand until the right building is
 * reported; the conquest step ends the match with a win. Results are read from the step index, the
 * pause state, the hand and the recorded endings. The last test stands apart and covers loading
 * and validating the hand's profile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/Content/Layers.h"
#include "game/Content/MainScene.h"
#include "game/Content/MainSceneHud.h"
#include "game/Data/GameConfig.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIController.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Tutorial/TutorialAnimator.h"
#include "game/Tutorial/TutorialAnimatorProfile.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialLevelData.h"
#include "game/Utils/CameraSizeModifier.h"
#include "tests/game/match/HandBuiltMatch.h"

namespace {

using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Tutorial::ActionTrigger;

// Red's castle top left, the human's in the middle of the bottom row with an empty tile on
// either side; the middle row and [2,0] are unowned.
std::string LevelText(const std::string& actions, const std::string& center = "[0, 0, -1]") {
    // Both arguments are pasted into the JSON as they are, so actions must bring its own quotes
    // and commas, and center its brackets. Five of the nine tiles start owned: two by Red and
    // three by the human.
    return R"({"cameraSize": 5, "tiles": ["RR.", "...", "MMM"],
      "contents": [{"at": [0, 0], "type": "castle"}, {"at": [1, 2], "type": "castle"}],
      "tutorial": {"levelCenter": )" +
           center + R"(, "actions": [)" + actions + "]}}";
}

// Tests call Build themselves rather than relying on SetUp, because each needs its own step list
// and sometimes its own centre.
class TutorialControllerTest : public ::testing::Test {
protected:
    // The order matters: physics, layers and the random seed are set before any object exists, and
    // the tutorial can be fetched from the level only after InitLevelOn. The hand is assigned
    // before Init so that the tutorial works without a HUD.
    void Build(const std::string& actions, const std::string& center = "[0, 0, -1]") {
        Engine::Physics::ResetAll();
        Content::Layers::Register();
        Engine::Random::InitState(1);
        runtime = std::make_unique<Engine::Runtime>();
        config = Data::GameConfig::Load("GameConfig");
        ASSERT_TRUE(config);
        const std::string text = LevelText(actions, center);
        controller = MatchTests::BuildLevelByHand(text.c_str(), config, level);
        ASSERT_NE(controller, nullptr);
        MatchTests::InitLevelOn(*controller, *level);
        auto* data = level->GetComponent<Tutorial::TutorialLevelData>();
        ASSERT_NE(data, nullptr);
        tutorial = data->TutorialController();
        ASSERT_NE(tutorial, nullptr);
        // The hand without pictures: what it shows is read from its state.
        animator = Engine::GameObject::Create("Hand")->AddComponent<Tutorial::TutorialAnimator>();
        animator->animatorProfile = Animation_Profiles::TutorialAnimatorProfile::Load();
        tutorial->tutorialAnimator = animator;
        // With no interface passed there is no camera either, so hint targets come out as plain
        // tile positions that a test can compare directly.
        tutorial->Init(controller, config, nullptr);
        // Init must have made the tutorial the controller's events handler; otherwise conquests
        // made through the controller would never reach it.
        ASSERT_EQ(controller->EventsHandler(), tutorial);
        // Keeps only how matches ended, as text such as "win", so a test can check both that an
        // ending came and that it came once.
        subscription = controller->matchEvent.Subscribe([this](const MatchEvent& event) {
            if (event.kind == MatchEventKind::End) endings.emplace_back(event.detail);
        });
    }
    // The subscription's callback captures this fixture, so it is dropped first, while the
    // controller it listens to still exists.
    void TearDown() override {
        subscription = {};
        runtime.reset();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    // Returns a reference, so there is no null to hand back for an unknown tile; the exception
    // makes gtest fail the test.
    Tile& TileAt(int column, int row) {
        const std::string name = "Tile " + std::to_string(column) + "," + std::to_string(row);
        for (Tile* tile : controller->Tiles())
            if (tile->gameObject().name() == name) return *tile;
        throw std::runtime_error("no tile " + name);
    }
    // Adds the price on top of what the human already has. This alone does not make the tutorial
    // look at its step: tests must still send an event such as CoinsAddedForPlayer.
    void Afford(const Data::GameResources& price) {
        auto* main = controller->GetPlayerData(Player::Main);
        main->AddCoins(price.coins);
        main->AddWoods(price.woods);
    }
    // Uses the controller's own entry point, so the tile really changes owner and the tutorial
    // hears of it, unlike the tests' direct calls to the tutorial.
    void Conquer(Player player, int column, int row) {
        controller->ConquerTile(player, nullptr, TileAt(column, row), false, false, true, false);
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<const Data::GameConfig> config;
    Engine::GameObject* level = nullptr;
    GameController* controller = nullptr;
    Tutorial::TutorialController* tutorial = nullptr;
    Tutorial::TutorialAnimator* animator = nullptr;
    Engine::ScopedSubscription subscription;
    // Filled by the subscription made in Build, one entry for each End event.
    std::vector<std::string> endings;
};

TEST_F(TutorialControllerTest, TheLevelFileGivesTheStepsTheCentreAndTheProfile) {
    Build(R"("BuildFarmAsResourcesEarned", "BuildTowerAsResourcesEarned", "ConquerAllTiles")",
          "[1, 0, -1]");
    ASSERT_EQ(tutorial->actions.size(), 3u);
    EXPECT_EQ(tutorial->actions[0].Trigger, ActionTrigger::BuildFarmAsResourcesEarned);
    EXPECT_EQ(tutorial->actions[1].Trigger, ActionTrigger::BuildTowerAsResourcesEarned);
    EXPECT_EQ(tutorial->actions[2].Trigger, ActionTrigger::ConquerAllTiles);
    EXPECT_EQ(tutorial->levelCenter, Engine::Vector3(1.0f, 0.0f, -1.0f));
    EXPECT_EQ(tutorial->CurrentActionIndex(), 0);
    ASSERT_NE(animator->animatorProfile, nullptr);
    EXPECT_FALSE(animator->IsShowing());
}

TEST_F(TutorialControllerTest, ACoveredFarmWaitsForTheHumansFirstEventThenFreezesAndHints) {
    Build(R"("BuildFarmAsResourcesEarned")");
    Afford(config->priceForFarm);
    EXPECT_FALSE(tutorial->IsAwaitingForBuildingFarm());
    EXPECT_FALSE(controller->IsGamePaused());

    // Computer players' events never count.
    tutorial->CoinsAddedForPlayer(Player::Red);
    // Red's conquest goes through the controller while the human can already afford the farm, so
    // only the acting player keeps the hint from starting.
    Conquer(Player::Red, 2, 0);
    EXPECT_FALSE(tutorial->IsAwaitingForBuildingFarm());

    tutorial->WoodsAddedForPlayer(Player::Main);
    EXPECT_TRUE(tutorial->IsAwaitingForBuildingFarm());
    EXPECT_TRUE(controller->IsGamePaused());
    ASSERT_TRUE(animator->IsShowing());
    // A tie between [0,2] and [2,2]: the first in tile order; without a camera the point is the
    // tile's own position.
    EXPECT_EQ(animator->TargetScreenPosition(), TileAt(0, 2).transform().position());
    // A second event while the hint shows starts nothing new.
    tutorial->CoinsAddedForPlayer(Player::Main);
    EXPECT_TRUE(animator->IsShowing());
}

TEST_F(TutorialControllerTest, OnlyTheHintedBuildingOfTheHumanEndsTheStep) {
    // Moving the centre to x = 2 breaks the tie between the two empty tiles in favour of [2,2].
    Build(R"("BuildFarmAsResourcesEarned", "BuildTowerAsResourcesEarned")", "[2, 0, -1]");
    Afford(config->priceForFarm);
    tutorial->CoinsAddedForPlayer(Player::Main);
    ASSERT_TRUE(tutorial->IsAwaitingForBuildingFarm());
    EXPECT_EQ(animator->TargetScreenPosition(), TileAt(2, 2).transform().position());

    // Near misses: the human with a wrong type, Red with the right type, and the human with
    // another wrong type. Both owner and type must match to end the step.
    tutorial->BuildingIsBuilt(Player::Main, TileAt(2, 2), BuildingType::Tower);
    tutorial->BuildingIsBuilt(Player::Red, TileAt(0, 0), BuildingType::Farm);
    tutorial->BuildingIsBuilt(Player::Main, TileAt(2, 2), BuildingType::SpyShelter);
    EXPECT_TRUE(tutorial->IsAwaitingForBuildingFarm());
    EXPECT_EQ(tutorial->CurrentActionIndex(), 0);
    EXPECT_TRUE(controller->IsGamePaused());

    tutorial->BuildingIsBuilt(Player::Main, TileAt(2, 2), BuildingType::Farm);
    EXPECT_FALSE(tutorial->IsAwaitingForBuildingFarm());
    EXPECT_EQ(tutorial->CurrentActionIndex(), 1);
    EXPECT_FALSE(controller->IsGamePaused());
    EXPECT_FALSE(animator->IsShowing());
    // The step ends with an animated stop: the hand no longer counts as showing although it is
    // still fading.
    EXPECT_TRUE(animator->IsFadingOut());

    // The tower step is examined at the next event, not at the building.
    Afford(config->priceForTower);
    EXPECT_FALSE(tutorial->IsAwaitingForBuildingTower());
    tutorial->CoinsAddedForPlayer(Player::Main);
    EXPECT_TRUE(tutorial->IsAwaitingForBuildingTower());
    tutorial->BuildingIsBuilt(Player::Main, TileAt(0, 2), BuildingType::Tower);
    // Index 2 equals the number of steps, which is how a finished list looks. Later events must
    // find no step to read there.
    EXPECT_EQ(tutorial->CurrentActionIndex(), 2);

    // The list is exhausted: nothing more happens.
    Afford(config->priceForFarm);
    tutorial->CoinsAddedForPlayer(Player::Main);
    Conquer(Player::Main, 1, 1);
    EXPECT_FALSE(controller->IsGamePaused());
    EXPECT_FALSE(animator->IsShowing());
    EXPECT_EQ(tutorial->CurrentActionIndex(), 2);
    EXPECT_TRUE(endings.empty());
}

TEST_F(TutorialControllerTest, WithNoEmptyTileOfItsOwnTheHandGoesToTheOriginsScreenPoint) {
    Build(R"("BuildFarmAsResourcesEarned")");
    // A camera for the interface, as the match scene has it.
    auto* cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->transform().SetPosition(Engine::Vector3(0.0f, 5.0f, -5.0f));
    cameraObject->transform().SetRotation(Engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    auto* modifier = cameraObject->AddComponent<Utils::CameraSizeModifier>();
    modifier->mainCamera = camera;
    auto* gui = Engine::GameObject::Create("GUI")->AddComponent<GameGUI::GUIController>();
    gui->mainCamera = modifier;
    // Init runs a second time, now with an interface, so that targets are converted to screen
    // points by the camera above.
    tutorial->Init(controller, config, gui);

    // The castle holds [1,2], so towers on columns 0 and 2 fill the human's whole row. Each tower
    // is paid for separately, as building spends the resources.
    for (int column : {0, 2}) {
        Afford(config->priceForTower);
        controller->BuildInTileForPlayer(TileAt(column, 2), Player::Main, BuildingType::Tower);
    }
    // Makes sure both towers really stand; if one had been refused, an empty tile would remain and
    // the fallback would not be tested.
    ASSERT_EQ(controller->GetNumberOfBuilt(Player::Main, BuildingType::Tower), 2);
    // The origin stands for "no tile found" and is still passed on as a target, so the hint is
    // shown rather than skipped.
    EXPECT_EQ(tutorial->GetSuitableTilePosition(), Engine::Vector3::zero);
    Afford(config->priceForFarm);
    tutorial->CoinsAddedForPlayer(Player::Main);
    ASSERT_TRUE(animator->IsShowing());
    EXPECT_EQ(animator->TargetScreenPosition(), camera->WorldToScreenPoint(Engine::Vector3::zero));
}

TEST_F(TutorialControllerTest, TheInterfacesHandShowsTheHintFromTheButtonAndGoesWithTheLevel) {
    Build(R"("BuildFarmAsResourcesEarned")");
    GameGUI::GUIController* gui = Content::BuildHud().controller;
    ASSERT_NE(gui, nullptr);
    // The hand set by Build is removed first, so that Init has to take the one belonging to the
    // HUD.
    tutorial->tutorialAnimator = {};
    tutorial->Init(controller, config, gui);
    Tutorial::TutorialAnimator* hand = gui->tutorialAnimator.Get();
    ASSERT_EQ(tutorial->tutorialAnimator.Get(), hand);

    Afford(config->priceForFarm);
    tutorial->CoinsAddedForPlayer(Player::Main);
    ASSERT_TRUE(hand->IsShowing());
    const auto corners =
        dynamic_cast<Engine::RectTransform&>(gui->buildFarmButton->transform()).GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the button's middle: (100, 40)
    // and (300, 120) would give (200, 80).
    const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(hand->StartPosition().x, middle.x, 1e-3f);
    EXPECT_NEAR(hand->StartPosition().y, middle.y, 1e-3f);
    EXPECT_TRUE(hand->handContainerTransform->gameObject().activeSelf());

    // The level goes (a restart) while the hint shows: the hand must not stay for the next one.
    Engine::DestroyImmediate(level);
    EXPECT_FALSE(hand->IsShowing());
    EXPECT_FALSE(hand->handContainerTransform->gameObject().activeSelf());
}

TEST_F(TutorialControllerTest, ConquerAllTilesWinsAtTheLastTileAndOnlyThen) {
    Build(R"("ConquerAllTiles")");
    // Takes the middle row, which brings the owned tiles from five to eight of nine and leaves
    // [2,0].
    for (int column = 0; column < 3; ++column) Conquer(Player::Main, column, 1);
    EXPECT_TRUE(endings.empty()) << "[2,0] is still unowned";
    EXPECT_EQ(tutorial->CurrentActionIndex(), 0);
    // Red taking the last tile is not the human's event.
    Conquer(Player::Red, 2, 0);
    EXPECT_TRUE(endings.empty());
    EXPECT_EQ(tutorial->CurrentActionIndex(), 0);
    // The human's next event sees a board with every tile owned.
    tutorial->CoinsAddedForPlayer(Player::Main);
    EXPECT_EQ(endings, std::vector<std::string>{"win"});
    EXPECT_EQ(tutorial->CurrentActionIndex(), 1);
    // The index is already past the only step, so another event on the same full board must not
    // end the match again.
    tutorial->CoinsAddedForPlayer(Player::Main);
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(TutorialControllerTest, TheHumansConquestOfTheLastTileWinsAtOnce) {
    Build(R"("ConquerAllTiles")");
    for (int column = 0; column < 3; ++column) Conquer(Player::Main, column, 1);
    // The ninth tile falls by the human's own conquest, so no further event is needed. This relies
    // on the tile having its new owner by the time the tutorial checks the board.
    Conquer(Player::Main, 2, 0);
    EXPECT_EQ(endings, std::vector<std::string>{"win"});
}

// Runs without the fixture, since the profile needs neither a level nor a HUD. It covers the
// shipped asset, the defaults for absent fields, and the exact error texts for bad ones.
TEST(TutorialAnimatorProfileTest, TheAssetLoadsAndBadFieldsAreNamed) {
    Engine::Runtime runtime;
    const auto profile = Animation_Profiles::TutorialAnimatorProfile::Load();
    ASSERT_NE(profile, nullptr);
    EXPECT_GT(profile->handMoveDuration, 0.0f);
    EXPECT_EQ(profile->handFadeEase, "InOutQuart");

    // An empty object leaves every field at its default, so these values do not depend on the
    // asset loaded above.
    const auto defaults = Animation_Profiles::TutorialAnimatorProfile::FromJson(
        nlohmann::json::object(), "TutorialAnimatorProfile.json");
    EXPECT_FLOAT_EQ(defaults.handFadeDuration, 0.15f);
    EXPECT_FLOAT_EQ(defaults.handMovePauseInterval, 0.7f);
    EXPECT_EQ(defaults.handScaleTimesPerRound, 2);

    // Each pair is a JSON text and the full message expected: file, path of the field, reason. In
    // the second, the parser turns \n into a real line break, and the message must show it escaped
    // again so that it stays on one line. The last is a misspelt name, which must be reported
    // rather than silently leave the default in place.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"handFadeEase": "Wobbly"})",
         "TutorialAnimatorProfile.json: /handFadeEase: unknown ease \"Wobbly\""},
        {R"({"handFadeEase": "In\nSine"})",
         "TutorialAnimatorProfile.json: /handFadeEase: unknown ease \"In\\nSine\""},
        {R"({"handMoveDuration": -1})",
         "TutorialAnimatorProfile.json: /handMoveDuration: must lie in [0, 60], is -1"},
        {R"({"handMoveDurration": 1})",
         "TutorialAnimatorProfile.json: /handMoveDurration: unknown field"},
    };
    for (const auto& [text, message] : broken) {
        try {
            Animation_Profiles::TutorialAnimatorProfile::FromJson(nlohmann::json::parse(text),
                                                                  "TutorialAnimatorProfile.json");
            // Reached only if no exception came. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& error) {
            // Compared as std::string, so the texts are compared and not the pointers. JSON syntax
            // errors are not runtime_error in nlohmann's library, so a malformed case would not be
            // mistaken for a rejected field.
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace

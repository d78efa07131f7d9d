/*
 * Plays small hand-written matches frame by frame and checks when Red's bot tries to build, what
 * it picks and what it pays. StartMatch builds a level, starts the match with the given bot
 * settings and stops the units; a test then gives Red coins or wood and steps the runtime.
 * RunAttempts turns frames into bot attempts by watching the timer fall back, so tests can count
 * attempts instead of seconds. The runtime must exist before a match is built, and the seed must
 * be set before the match for its choices to repeat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Data/BotData.h"
#include "game/Data/GameConfig.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/match/HandBuiltMatch.h"

namespace {

using Gameplay::Bots::BotController;
using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

// Two rows: Main's castle on the left, Red's on the right with a tree on [3,0], so Red owns
// four empty tiles. No tile is unowned and units stand still, so only the bot changes stocks.
constexpr const char* kTwoCastles = R"({
  "cameraSize": 5,
  "tiles": ["MMRRR", "MMRRR"],
  "contents": [
    {"at": [0, 0], "type": "castle"},
    {"at": [4, 0], "type": "castle"},
    {"at": [3, 0], "type": "tree"}
  ]
})";

// As above with Purple too, so that the match goes on when Red falls to Main.
constexpr const char* kThreeCastles = R"({
  "cameraSize": 5,
  "tiles": ["MMRRR", "MMRRR", "PPPPP"],
  "contents": [
    {"at": [0, 0], "type": "castle"},
    {"at": [4, 0], "type": "castle"},
    {"at": [0, 2], "type": "castle"}
  ]
})";

// Red owns its castle tile only.
constexpr const char* kNoRoom = R"({
  "cameraSize": 5,
  "tiles": ["MR"],
  "contents": [{"at": [0, 0], "type": "castle"}, {"at": [1, 0], "type": "castle"}]
})";

// `controller` and `bot` are raw pointers to objects that TearDown destroys, so they may be used
// only between StartMatch and TearDown. Tests that play several matches call TearDown and SetUp
// themselves in a loop, so both must bear being run repeatedly within one test.
class BotControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        Content::Layers::Register();
        Engine::Random::InitState(11);
        Engine::Time::SetTimeScale(1.0f);
        runtime = std::make_unique<Engine::Runtime>();
        config = Data::GameConfig::Load("GameConfig");
        ASSERT_TRUE(config);
    }
    void TearDown() override {
        runtime.reset();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
        // The time scale is global and outlives the runtime, so a test that changes it must not
        // pass its value on to the next.
        Engine::Time::SetTimeScale(1.0f);
    }

    // Builds the level with the real builder and templates and initialises the match on it;
    // Red plays with `redBot`.
    void StartMatch(const char* levelText, const Data::BotData& redBot) {
        Engine::GameObject* level = nullptr;
        controller = MatchTests::BuildLevelByHand(
            levelText, config, level,
            [](GameController& c, const Content::GameTemplates& templates) {
                c.botControllerTemplate = templates.botController;
            });
        ASSERT_NE(controller, nullptr);
        MatchTests::InitLevelOn(*controller, *level, redBot);
        // This has to follow InitLevelOn, because the players and their records are read from the
        // initialised controller.
        for (Player player : controller->Players())
            controller->GetPlayerData(player)->SetSpeedMultiplier(0.0f);
        for (const auto& listed : controller->BotControllers())
            if (listed->Player() == Player::Red) bot = listed.Get();
        ASSERT_NE(bot, nullptr);
    }

    // Dereferences without a check, so it may be called only while Red is in the match. The test
    // with a fallen Red stops using it once HasPlayer turns false.
    PlayerData& Red() { return *controller->GetPlayerData(Player::Red); }
    int Built(BuildingType type) { return controller->GetNumberOfBuilt(Player::Red, type); }

    // Frames until the bot has made `attempts` attempts (its timer dropped back).
    void RunAttempts(int attempts) {
        // The timer grows from frame to frame and falls only on an attempt, so a frame that ends
        // lower than it began is one attempt, whether or not anything was built. With a check time
        // of 1 s and about 60 frames a second, three attempts take some 180 frames. The frame
        // limit turns a timer that stands still into a failed assertion instead of an endless
        // loop.
        for (int frame = 0; attempts > 0 && frame < 100000; ++frame) {
            const float before = bot->TimePassed();
            runtime->Frame();
            if (bot->TimePassed() < before) --attempts;
        }
        ASSERT_EQ(attempts, 0);
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<const Data::GameConfig> config;
    GameController* controller = nullptr;
    BotController* bot = nullptr;
};

TEST_F(BotControllerTest, AttemptsComeOnTheFirstFrameWithMoreThanCheckTimeAccumulated) {
    // Farms are the only kind with a cap above zero, so each paid attempt adds exactly one farm
    // and the farm count doubles as a count of attempts.
    StartMatch(kTwoCastles, {2.0f, 5, 0, 0});
    Red().AddCoins(1000);

    // Mirror the bot's own sum of frame times: the attempt is due strictly after 2 s.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Adding the same steps in the same order as the bot gives the same rounding, so this sum
        // and the bot's timer cross 2 s on the same frame.
        float accumulated = 0.0f;
        int frames = 0;
        while (true) {
            runtime->Frame();
            ++frames;
            // Read after the frame has run, so this is the step the bot has just added.
            accumulated += Engine::Time::deltaTime();
            // Leaves before the checks below, which hold only while the attempt is still to come;
            // on this frame the farm already stands.
            if (accumulated > 2.0f) break;
            ASSERT_EQ(Built(BuildingType::Farm), attempt - 1) << "early, frame " << frames;
            ASSERT_FLOAT_EQ(bot->TimePassed(), accumulated);
        }
        EXPECT_EQ(Built(BuildingType::Farm), attempt) << "frame " << frames;
        // The timer restarts at zero and drops the overshoot, which is why `accumulated` starts at
        // zero again for the second attempt.
        EXPECT_EQ(bot->TimePassed(), 0.0f);
        // At steps of 1/60 s, 120 frames make 2 s give or take rounding. A sum just above 2 fires
        // on frame 120, one that is equal or just below on frame 121.
        EXPECT_GE(frames, 120);
        EXPECT_LE(frames, 121);
    }
}

TEST_F(BotControllerTest, BuildsWithinItsCapsOnItsOwnEmptyTilesAndPays) {
    struct Case {
        int maxFarms, maxTowers;
    };
    const Case cases[] = {{2, 0}, {0, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "maxFarms " << c.maxFarms << ", maxTowers " << c.maxTowers);
        // Gives each case a new board, empty stocks and the same seed; otherwise buildings and
        // spending would add up from case to case.
        TearDown();
        SetUp();
        // The spy shelter cap is 3 in each case, so the zero count expected below shows that the
        // bot builds none even when its data allows them.
        StartMatch(kTwoCastles, {1.0f, c.maxFarms, c.maxTowers, 3});
        Red().AddCoins(1000);
        Red().AddWoods(1000);

        // Ten attempts are far more than the two buildings a case allows at most, and four tiles
        // are free, so only the caps can stop the bot.
        RunAttempts(10);

        EXPECT_EQ(Built(BuildingType::Farm), c.maxFarms);
        EXPECT_EQ(Built(BuildingType::Tower), c.maxTowers);
        EXPECT_EQ(Built(BuildingType::SpyShelter), 0);
        EXPECT_EQ(Red().Coins(), 1000 - c.maxFarms * config->priceForFarm.coins -
                                     c.maxTowers * config->priceForTower.coins);
        EXPECT_EQ(Red().Woods(), 1000 - c.maxFarms * config->priceForFarm.woods -
                                     c.maxTowers * config->priceForTower.woods);
        for (const auto& building : Red().Buildings()) {
            ASSERT_TRUE(building);
            const Tile* tile = building->Tile();
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->GetOwner(), Player::Red);
            EXPECT_FALSE(tile->HasResource()) << tile->gameObject().name();
            EXPECT_EQ(tile->Building(), building.Get());
        }
        // Main never builds through Red's bot.
        EXPECT_TRUE(controller->GetPlayerData(Player::Main)->Buildings().empty());
    }
}

TEST_F(BotControllerTest, PicksBetweenFarmsAndTowersAtRandom) {
    // Over several matches with one affordable attempt each, both kinds come first sometimes.
    int farmsFirst = 0;
    int towersFirst = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        // SetUp sets its own fixed seed, so this must come after it and before the match.
        // Otherwise all twelve matches would run on one seed and bring the same first choice.
        Engine::Random::InitState(seed);
        StartMatch(kTwoCastles, {0.5f, 1, 1, 0});
        Red().AddCoins(1000);
        Red().AddWoods(1000);
        RunAttempts(1);
        farmsFirst += Built(BuildingType::Farm);
        towersFirst += Built(BuildingType::Tower);
        ASSERT_EQ(Built(BuildingType::Farm) + Built(BuildingType::Tower), 1);
    }
    EXPECT_GT(farmsFirst, 0);
    EXPECT_GT(towersFirst, 0);
}

TEST_F(BotControllerTest, AnUnaffordableBotKeepsTryingEveryInterval) {
    StartMatch(kTwoCastles, {1.0f, 2, 2, 0});
    // Opened before the failing attempts, so that an error logged by any of them is counted at the
    // end.
    Engine::LogCapture capture;
    RunAttempts(3);
    // Buildings() leaves the castle out, so zero here means that nothing has been built.
    EXPECT_EQ(Red().Buildings().size(), 0u);
    EXPECT_EQ(Red().Coins(), 0);

    // Red now has exactly a farm's coins and no wood. The next attempt must end in a farm although
    // the caps allow towers too.
    Red().AddCoins(config->priceForFarm.coins);
    RunAttempts(1);
    EXPECT_EQ(Built(BuildingType::Farm), 1);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST_F(BotControllerTest, AtTimeScaleZeroTheTimerStands) {
    StartMatch(kTwoCastles, {1.0f, 2, 2, 0});
    Red().AddCoins(1000);
    // About half a second, which leaves the timer partway through its interval of 1 s with no
    // attempt made yet.
    runtime->RunFrames(30);
    const float held = bot->TimePassed();
    EXPECT_GT(held, 0.0f);

    Engine::Time::SetTimeScale(0.0f);
    // At normal speed this would be long enough for several attempts, and Red could pay for them.
    runtime->RunFrames(600);
    EXPECT_EQ(bot->TimePassed(), held);
    EXPECT_EQ(Red().Buildings().size(), 0u);

    Engine::Time::SetTimeScale(1.0f);
    RunAttempts(1);
    EXPECT_EQ(Red().Buildings().size(), 1u);
}

TEST_F(BotControllerTest, StopFreezesTheTimerAndPlayResumesIt) {
    StartMatch(kTwoCastles, {1.0f, 2, 2, 0});
    runtime->RunFrames(30);
    const float held = bot->TimePassed();
    bot->Stop();
    runtime->RunFrames(120);
    EXPECT_EQ(bot->TimePassed(), held);
    bot->Play();
    // One frame is enough to show that the timer goes on from `held`: had it restarted from zero,
    // it would now be far below the half second reached before.
    runtime->RunFrames(1);
    EXPECT_GT(bot->TimePassed(), held);
}

TEST_F(BotControllerTest, WithoutAnEmptyTileNothingIsBuiltOrCharged) {
    StartMatch(kNoRoom, {1.0f, 2, 2, 0});
    Red().AddCoins(1000);
    Red().AddWoods(1000);
    // Counts all buildings that exist, castles included, so a building that was created but never
    // entered in Red's record would show up too.
    const std::size_t buildingsBefore = Engine::FindObjectsOfType<Building>().size();
    Engine::LogCapture capture;

    RunAttempts(3);

    EXPECT_EQ(Red().Buildings().size(), 0u);
    EXPECT_EQ(Red().Coins(), 1000);
    EXPECT_EQ(Red().Woods(), 1000);
    EXPECT_EQ(Engine::FindObjectsOfType<Building>().size(), buildingsBefore);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST_F(BotControllerTest, ABotWhosePlayerHasFallenNeverBuilds) {
    StartMatch(kThreeCastles, {1.0f, 2, 2, 0});
    Red().AddCoins(1000);
    Engine::Ref<Building> castle = Red().Castle();
    ASSERT_TRUE(castle);
    // One life is taken per call; the MaxLives bound ends the loop even if a call takes none.
    for (int hit = 0; hit < Building::MaxLives && castle->NumberOfLives() > 0; ++hit)
        controller->TryDestroyBuilding(Player::Main, *castle, true);
    ASSERT_EQ(castle->NumberOfLives(), 0);
    // The land goes over tile by tile on real-time waits; then the record is gone.
    for (int frame = 0; frame < 600 && controller->HasPlayer(Player::Red); ++frame)
        runtime->Frame();
    ASSERT_FALSE(controller->HasPlayer(Player::Red));
    EXPECT_TRUE(bot->IsStopped());

    // Resuming the match plays every listed bot, the fallen one too.
    controller->SetGameInactive(false);
    EXPECT_FALSE(bot->IsStopped());
    int builds = 0;
    // Builds are counted from match events, since Red's record no longer exists to be asked.
    Engine::ScopedSubscription subscription =
        controller->matchEvent.Subscribe([&](const Gameplay::Controllers::MatchEvent& event) {
            if (event.kind == Gameplay::Controllers::MatchEventKind::Build) ++builds;
        });
    Engine::LogCapture capture;
    // The resumed bot's timer still runs and falls back as before; each of these attempts must end
    // without a build.
    RunAttempts(3);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

}  // namespace

/*
 * Drives the game controller through matches set up by hand and checks what it does to players,
 * bots, units, the HUD and the clock. The fixtures build on each other: the first adds a 5 x 5
 * grid to the shared match scene, the next adds the HUD, and the last adds services, input and the
 * shipped configuration. In the first two the controller component stays disabled, so a test
 * places castles and tile owners first and then calls InitLevel itself. Only the last one enables
 * the controller, whose start then runs on the first runtime frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/Ads/AdRewardedResourcesController.h"
#include "game/GameGUI/GUIBuildButton.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "game/Tutorial/TutorialController.h"
#include "tests/game/match/MatchTestScene.h"
#include "tests/game/match/PrefsFolder.h"

namespace MatchTests {
namespace {

using Gameplay::Bots::BotController;
using Gameplay::Controllers::ContactReport;

// A 5 x 5 board; castles stand on tiles given per test.
class GameControllerTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        grid = MakeGrid(5, 5);
        // InitLevel takes one flat list of tiles, while tests pick a tile as grid[column][row], so
        // the same pointers are kept in both forms.
        for (auto& column : grid)
            for (Tile* tile : column) tiles.push_back(tile);
    }

    // Gives the tile and the castle to the same player, so the castle's own tile counts towards
    // that player's tiles. Call it before InitLevel, or inside its argument list, because the
    // records are filled there.
    Building* CastleAt(int column, int row, Player owner) {
        Tile* tile = grid[column][row];
        tile->owner = owner;
        return MakeBuilding(BuildingType::Castle, owner, *tile);
    }

    std::vector<std::vector<Tile*>> grid;
    std::vector<Tile*> tiles;
};

TEST_F(GameControllerTest, EachCastleGivesARecordAndEachComputerCastleABot) {
    Building* main = CastleAt(0, 0, Player::Main);
    Building* red = CastleAt(4, 4, Player::Red);
    Building* purple = CastleAt(0, 4, Player::Purple);
    // Two more tiles without a building: Main and Red come to two tiles each, while Purple keeps
    // just the one under its castle.
    grid[1][0]->owner = Player::Main;
    grid[3][4]->owner = Player::Red;
    // The two records differ, so a bot handed the wrong one fails the comparison further down.
    const Data::BotData redBot{2.0f, 2, 0, 0};
    const Data::BotData purpleBot{3.0f, 1, 1, 0};
    controller->InitLevel({main, red, purple}, tiles, {}, redBot, purpleBot, {});

    // The comparison is ordered: the players stand in the order in which their castles were
    // passed.
    EXPECT_EQ(controller->Players(),
              (std::vector<Player>{Player::Main, Player::Red, Player::Purple}));
    EXPECT_EQ(controller->GetPlayerData(Player::Main)->Castle(), main);
    EXPECT_EQ(controller->GetPlayerData(Player::Main)->TileCount(), 2u);
    EXPECT_EQ(controller->GetPlayerData(Player::Red)->TileCount(), 2u);
    EXPECT_EQ(controller->GetPlayerData(Player::Purple)->TileCount(), 1u);
    EXPECT_FALSE(controller->HasPlayer(Player::Yellow));
    // Tiles found their contents.
    EXPECT_EQ(main->Tile(), grid[0][0]);
    EXPECT_EQ(grid[4][4]->Building(), red);
    // The starting tile of the human is the one under the Main castle.
    EXPECT_EQ(controller->MainInitTile(), grid[0][0]);

    const auto& bots = controller->BotControllers();
    // Three castles give two bots, since Main is played by the human. The assertion stops the test
    // here on a wrong size, because the lines below index the list.
    ASSERT_EQ(bots.size(), 2u);
    EXPECT_EQ(bots[0]->Player(), Player::Red);
    EXPECT_EQ(bots[0]->BotData(), redBot);
    EXPECT_EQ(bots[1]->Player(), Player::Purple);
    EXPECT_EQ(bots[1]->BotData(), purpleBot);
    EXPECT_EQ(bots[0]->transform().parent(), &controller->transform());
    EXPECT_FALSE(bots[0]->IsStopped());
}

TEST_F(GameControllerTest, YellowBotUsesTheYellowRecord) {
    // InitLevel takes the bot records in the order red, purple, yellow. Purple gets a different
    // record here although it has no castle, so a mix-up of the two positions would show.
    const Data::BotData yellowBot{1.5f, 3, 2, 1};
    controller->InitLevel({CastleAt(0, 0, Player::Main), CastleAt(4, 4, Player::Yellow)}, tiles, {},
                          {}, {9.0f, 0, 0, 0}, yellowBot);
    ASSERT_EQ(controller->BotControllers().size(), 1u);
    EXPECT_EQ(controller->BotControllers()[0]->BotData(), yellowBot);
}

TEST_F(GameControllerTest, UnitsMoveUnderTheUnitsContainerAtGroundHeight) {
    Building* main = CastleAt(0, 0, Player::Main);
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3(2.0f, 3.0f, 1.0f));
    // A scale other than one makes it visible if the change of parent were to alter the unit's
    // size.
    farmer->transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    controller->InitLevel({main}, tiles, {farmer}, {}, {}, {});

    Engine::Transform& t = farmer->transform();
    EXPECT_EQ(t.parent(), units);
    // The height is local to the container, which stands at 0.5. The farmer made at world height
    // 3.0 therefore ends at 0.5 in the world, while x and z keep their world values of 2 and 1.
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    EXPECT_FLOAT_EQ(t.position().z, 1.0f);
    EXPECT_EQ(t.localScale(), Vector3(2.0f, 2.0f, 2.0f));
    // The farmer's carrying limit has to match the configuration once the level is initialised.
    EXPECT_EQ(farmer->ResourceCollector()->MaxResources(), config->maxNumberOfWoodsForFarmer);
    EXPECT_TRUE(controller->GetPlayerData(Player::Main)->HasUnit(*farmer));
    // Collision between a unit and a tile of its own player is switched off, which is what lets
    // units pass over their own ground.
    EXPECT_TRUE(Ignored(*farmer, *grid[0][0]));
}

TEST_F(GameControllerTest, BuildingALevelAgainDropsRecordsBotsAndUnits) {
    Building* main = CastleAt(0, 0, Player::Main);
    Building* red = CastleAt(4, 4, Player::Red);
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Red, Vector3(4, 0, 4));
    controller->InitLevel({main, red}, tiles, {warrior}, {}, {}, {});
    controller->GetPlayerData(Player::Main)->AddCoins(5);
    // Refs turn false once their object is destroyed, so the test can still ask about a bot and a
    // unit that may be gone. A raw pointer would dangle after the frame below.
    Engine::Ref<BotController> bot = controller->BotControllers().at(0).Get();
    Engine::Ref<Unit> oldUnit = warrior;

    // Red has no castle in the second level, so its tile is released first. Otherwise the tile
    // would name a player who has no record.
    grid[4][4]->owner = Player::None;
    controller->InitLevel({main}, tiles, {}, {}, {}, {});
    EXPECT_EQ(controller->Players(), std::vector<Player>{Player::Main});
    // The five coins went with the old record; the second level starts Main from a new one.
    EXPECT_EQ(controller->GetCoinsForPlayer(Player::Main), 0);
    EXPECT_TRUE(controller->BotControllers().empty());
    EXPECT_TRUE(bot->IsStopped());
    EXPECT_EQ(units->childCount(), 0);  // detached at once

    // Destruction is deferred to the frame. Until it runs, the old bot and warrior still exist,
    // already stopped and detached, which is why the bot could be read above.
    runtime.Frame();
    EXPECT_FALSE(bot);
    EXPECT_FALSE(oldUnit);
}

TEST_F(GameControllerTest, InactiveGameStopsBotsAndUnits) {
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Red, Vector3(4, 0, 4));
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3(0, 0, 0));
    controller->InitLevel({CastleAt(0, 0, Player::Main), CastleAt(4, 4, Player::Red)}, tiles,
                          {warrior, farmer}, {}, {}, {});
    // The freeze works object by object: the bot is stopped and the units on both sides get a
    // speed multiplier of 0. The global time scale stays at 1, unlike with OnPause, which sets it
    // to 0.
    controller->SetGameInactive(true);
    EXPECT_TRUE(controller->IsGamePaused());
    EXPECT_TRUE(controller->BotControllers()[0]->IsStopped());
    EXPECT_FLOAT_EQ(warrior->SpeedMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(farmer->SpeedMultiplier(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);  // not the game speed

    controller->SetGameInactive(false);
    EXPECT_FALSE(controller->BotControllers()[0]->IsStopped());
    EXPECT_FLOAT_EQ(warrior->SpeedMultiplier(), 1.0f);
}

TEST_F(GameControllerTest, ClosestKingdomIsTheNearestStandingCastleOfAnotherPlayer) {
    // Main stands in the middle and the three rivals two tiles away from it on different sides, so
    // a query from the centre is a three-way tie.
    Building* main = CastleAt(2, 2, Player::Main);
    Building* red = CastleAt(4, 2, Player::Red);
    Building* purple = CastleAt(0, 2, Player::Purple);
    Building* yellow = CastleAt(2, 4, Player::Yellow);
    controller->InitLevel({main, red, purple, yellow}, tiles, {}, {}, {}, {});
    const Vector3 at22 = grid[2][2]->transform().position();
    const Vector3 redAt = red->transform().position();
    const Vector3 purpleAt = purple->transform().position();
    const Vector3 yellowAt = yellow->transform().position();

    struct Case {
        const char* what;
        Player caller;
        Vector3 from;
        Vector3 expected;
    };
    // Traced by tiles: x 3 is one column from Red at 4 and three from Purple at 0, so Red wins.
    // From the centre all rivals are two tiles away and Red comes first in the records. From Red's
    // own castle the distance to itself is zero, yet Main is returned.
    const Case cases[] = {
        {"nearest wins", Player::Main, Vector3(3.0f, 0.0f, 2.0f), redAt},
        {"tie keeps the first record", Player::Main, at22, redAt},
        {"own castle never counts", Player::Red, redAt, main->transform().position()},
        {"from far up the board", Player::Main, Vector3(2.0f, 0.0f, 9.0f), yellowAt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller->GetClosestKingdomPositionToPosition(c.caller, c.from), c.expected)
            << c.what;

    // Taking the castle out of Red's record is enough to make it count as fallen, though the
    // object still exists. Purple and Yellow are left in the tie, and Purple has the earlier
    // record.
    controller->GetPlayerData(Player::Red)->RemoveBuilding(*red);  // fallen
    EXPECT_EQ(controller->GetClosestKingdomPositionToPosition(Player::Main, at22), purpleAt);
}

TEST_F(GameControllerTest, ClosestKingdomWithoutOpponentsIsTheOrigin) {
    // The castle stands at (3, 3) and not at the origin, so a lookup that wrongly returned the
    // caller's own castle could not pass for the zero fallback. A caller cannot tell that fallback
    // from a real castle at the origin.
    controller->InitLevel({CastleAt(3, 3, Player::Main)}, tiles, {}, {}, {}, {});
    EXPECT_EQ(controller->GetClosestKingdomPositionToPosition(Player::Main, Vector3(1, 0, 1)),
              Vector3::zero);
}

TEST_F(GameControllerTest, EveryContactEntryPointReportsWhatItReceived) {
    Building* main = CastleAt(0, 0, Player::Main);
    controller->InitLevel({main}, tiles, {}, {}, {}, {});
    // Both units are made after InitLevel and handed straight to the entry points, so no physics
    // step is needed to produce a contact.
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero);
    Unit* other = MakeUnit(UnitType::Farmer, Player::Red, Vector3::zero);
    auto* tree = Engine::GameObject::Create("tree")->AddComponent<Gameplay::ResourceItem>();

    std::vector<ContactReport> reports;
    // The callback holds a reference to the local vector, so the subscription is ended before the
    // vector goes out of scope.
    auto subscription = controller->contactReported.Subscribe(
        [&reports](const ContactReport& report) { reports.push_back(report); });
    controller->UnitCollidedWithTile(*warrior, *grid[1][1]);
    controller->UnitCollidedWithBuilding(*warrior, *main);
    controller->UnitCollidedWithResource(*warrior, *tree);
    controller->UnitCollidedWithUnit(*warrior, *other);
    subscription.Unsubscribe();

    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0].kind, ContactReport::Kind::Tile);
    EXPECT_EQ(reports[0].tile, grid[1][1]);
    EXPECT_EQ(reports[1].kind, ContactReport::Kind::Building);
    EXPECT_EQ(reports[1].building, main);
    EXPECT_EQ(reports[2].kind, ContactReport::Kind::Resource);
    EXPECT_EQ(reports[2].resourceItem, tree);
    EXPECT_EQ(reports[3].kind, ContactReport::Kind::Unit);
    EXPECT_EQ(reports[3].otherUnit, other);
    for (const ContactReport& report : reports) EXPECT_EQ(report.unit, warrior);
    // Fields that do not belong to the reported kind stay null, so a subscriber has to look at the
    // kind before using a pointer.
    EXPECT_EQ(reports[0].building, nullptr);
    EXPECT_EQ(reports[3].tile, nullptr);
}

// Units walking over the board: own tiles are passed over, an enemy tile is hit, spies hit none.
TEST_F(GameControllerTest, WalkingUnitsHitOnlyTilesTheyDoNotOwn) {
    // The castles stand 20 units out on either side, clear of the board. The nearest enemy castle
    // is then straight ahead for the warrior, and neither castle gets in the way of the walk.
    Building* main = MakeLooseCastle(Player::Main, Vector3(2.0f, 0.0f, -20.0f));
    Building* red = MakeLooseCastle(Player::Red, Vector3(2.0f, 0.0f, 20.0f));
    // In the warrior's lane rows 0 to 2 are its own and row 3 is red, so the first tile it may
    // report is row 3.
    for (int row = 0; row < 3; ++row) grid[2][row]->owner = Player::Main;
    grid[2][3]->owner = Player::Red;
    grid[0][0]->owner = Player::Main;  // the spy's lane is someone else's: it must not matter
    grid[0][2]->owner = Player::Red;
    // They face the nearest enemy castle (+z) when they start.
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3(2.0f, 0.0f, 0.0f));
    Unit* spy = MakeUnit(UnitType::Spy, Player::Main, Vector3(0.0f, 0.0f, 0.0f));
    controller->InitLevel({main, red}, tiles, {warrior, spy}, {}, {}, {});

    // The report comes before the rules act, so the owner read here is the one the unit hit;
    // once the warrior has taken the red tile it walks on and may hit further tiles.
    struct TileReport {
        Unit* unit;
        Tile* tile;
        Player ownerWhenHit;
    };
    std::vector<TileReport> tileReports;
    auto subscription = controller->contactReported.Subscribe([&](const ContactReport& report) {
        if (report.kind == ContactReport::Kind::Tile)
            tileReports.push_back({report.unit, report.tile, report.tile->GetOwner()});
    });
    runtime.RunFor(
        2.0, [&] { return !tileReports.empty() && warrior->transform().position().z < 2.0f; });
    // The extra half second gives both units time to touch further tiles, so the loop below can
    // check more than the first contact.
    runtime.RunFor(0.5);
    subscription.Unsubscribe();

    ASSERT_FALSE(tileReports.empty());
    // Only the first contact is tied to a given tile. Later ones just have to come from the
    // warrior and from tiles that were not Main's at the moment of the hit.
    EXPECT_EQ(tileReports.front().tile, grid[2][3]);
    for (const TileReport& report : tileReports) {
        EXPECT_EQ(report.unit, warrior);
        EXPECT_NE(report.ownerWhenHit, Player::Main);
    }
}

// Counts speed events and ignores the other callbacks, which the interface still requires it to
// define.
class RecordingHandler final : public Gameplay::Controllers::IGameControllerEventsHandler {
public:
    void TileConquered(Player, Tile&) override {}
    void CoinsAddedForPlayer(Player) override {}
    void WoodsAddedForPlayer(Player) override {}
    void BuildingIsBuilt(Player, Tile&, BuildingType) override {}
    void GameSpeedChanged() override { ++speedChanges; }
    int speedChanges = 0;
};

TEST_F(GameControllerTest, GameSpeedIsTheTimeScaleAndReachesTheEventsHandler) {
    controller->OnXTime(2.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);  // no handler, no event

    RecordingHandler handler;
    controller->SetEventsHandler(&handler);
    controller->OnXTime(3.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 3.0f);
    EXPECT_EQ(handler.speedChanges, 1);
    // The handler is a local object, so the controller is given null before it goes out of scope.
    // The count staying at 1 shows that the next speed change no longer reaches it.
    controller->SetEventsHandler(nullptr);
    controller->OnXTime(1.0f);
    EXPECT_EQ(handler.speedChanges, 1);
}

TEST_F(GameControllerTest, TutorialHandlerReadsAsNoneOnceItsObjectIsGone) {
    auto* tutorial =
        Engine::GameObject::Create("Tutorial")->AddComponent<Tutorial::TutorialController>();
    // Init makes the tutorial register itself as the controller's events handler; the test does
    // not set it.
    tutorial->Init(controller, config, nullptr);
    EXPECT_EQ(controller->EventsHandler(), tutorial);
    // Immediate destruction leaves no frame in between, and the test does not clear the handler
    // itself, so the very next read already has to give null.
    Engine::DestroyImmediate(&tutorial->gameObject());
    EXPECT_EQ(controller->EventsHandler(), nullptr);
    controller->OnXTime(2.0f);  // must not reach the dead handler
}

TEST_F(GameControllerTest, TappingTurnsAboutTheHumansUnitsOnly) {
    controller->InitLevel({CastleAt(0, 0, Player::Main), CastleAt(4, 4, Player::Red)}, tiles, {},
                          {}, {}, {});
    Unit* own = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero, 30.0f);
    Unit* enemy = MakeUnit(UnitType::Warrior, Player::Red, Vector3::zero, 30.0f);
    controller->InputSystemUnitSelected(*own);
    controller->InputSystemUnitSelected(*enemy);
    // A tap adds half a turn: 30 + 180 = 210 degrees, with a small tolerance because the angle
    // passes through a quaternion. The enemy unit keeps its 30.
    EXPECT_NEAR(own->transform().eulerAngles().y, 210.0f, 1e-3f);
    EXPECT_NEAR(enemy->transform().eulerAngles().y, 30.0f, 1e-3f);
}

// The HUD pieces the controller talks to, wired as the scene does.
class HudTest : public GameControllerTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the speed button and the HUD are wired to the
        // controller and configuration it creates.
        GameControllerTest::SetUp();
        Engine::GameObject* hud = Engine::GameObject::Create("HUD");
        gui = hud->AddComponent<GameGUI::GUIController>();
        // Walks over the addresses of the four button fields, so each one is filled with a button
        // of its own.
        for (auto* slot : {&gui->buildFarmButton, &gui->buildSpyShelterButton,
                           &gui->buildTowerButton, &gui->improveCastle})
            *slot = Engine::GameObject::Create("button", &hud->transform())
                        ->AddComponent<GameGUI::GUIBuildButton>();
        {
            // The button applies its first speed as it comes up, so the controller and the list of
            // speeds are assigned inside the scope, before it closes.
            Engine::ConstructionScope scope;
            speed = Engine::GameObject::Create("speed", &hud->transform())
                        ->AddComponent<GameGUI::GUISpeedButton>();
            speed->gameController = controller;
            speed->speeds = {1.0f, 2.0f, 3.0f};
        }
        gui->speedButton = speed;
        gui->pausePopover = Engine::GameObject::Create("pause", &hud->transform())
                                ->AddComponent<GameGUI::Popovers::GUIPausePopover>();
        controller->guiController = gui;
        // Init runs last, when every button, the speed button and the popover are in place.
        gui->Init(config, nullptr, nullptr, nullptr);
    }

    GameGUI::GUIController* gui = nullptr;
    GameGUI::GUISpeedButton* speed = nullptr;
};

TEST_F(HudTest, HudShowsTheHumansStockAndWhatItCanAfford) {
    Building* main = CastleAt(0, 0, Player::Main);
    // The castle's number of lives is what the HUD shows as its level, hence the "2" expected
    // below.
    main->numberOfLives = 2;
    controller->InitLevel({main}, tiles, {}, {}, {}, {});
    PlayerData* record = controller->GetPlayerData(Player::Main);
    // Prices are coins and woods. With 16 and 5 the farm (10, 0) and the spy shelter (15, 5) are
    // affordable, the latter using up all the wood. The tower (20, 10) and the improvement (30,
    // 15) are not.
    record->AddCoins(16);
    record->AddWoods(5);
    controller->UpdateGUI();

    EXPECT_EQ(gui->CoinsText(), "16");
    EXPECT_EQ(gui->WoodText(), "5");
    EXPECT_TRUE(gui->buildFarmButton->IsActive());
    EXPECT_TRUE(gui->buildSpyShelterButton->IsActive());
    EXPECT_FALSE(gui->buildTowerButton->IsActive());
    EXPECT_FALSE(gui->improveCastle->IsActive());
    EXPECT_EQ(gui->CastleLevelText(), "2");
    EXPECT_FALSE(gui->IsImproveCastleMaxShown());
    EXPECT_EQ(gui->buildTowerButton->Price(), config->priceForTower);
}

TEST_F(HudTest, WithoutAHumanRecordTheHudIsLeftAlone) {
    controller->InitLevel({CastleAt(4, 4, Player::Red)}, tiles, {}, {}, {}, {});
    // The 7 is a marker: a refresh that treated the absent human as having no coins would
    // overwrite it.
    gui->UpdateCoins(7);
    controller->UpdateGUI();
    EXPECT_EQ(gui->CoinsText(), "7");
    controller->OnImproveCastle();  // nothing to improve, nothing to fail
}

TEST_F(HudTest, ImproveCastleButtonImprovesTheHumanCastle) {
    Building* main = CastleAt(0, 0, Player::Main);
    Building* red = CastleAt(4, 4, Player::Red);
    controller->InitLevel({main, red}, tiles, {}, {}, {}, {});
    // Each improvement costs 30 coins and 15 woods. The stock goes from 65 and 40 to 35 and 25,
    // then to 5 and 10, which are the amounts checked at the end.
    controller->GetPlayerData(Player::Main)->AddCoins(65);
    controller->GetPlayerData(Player::Main)->AddWoods(40);
    // Red could pay as well, so its castle staying at one life shows that the button acts on the
    // human's castle alone.
    controller->GetPlayerData(Player::Red)->AddCoins(100);
    controller->GetPlayerData(Player::Red)->AddWoods(100);

    controller->OnImproveCastle();
    EXPECT_EQ(main->NumberOfLives(), 2);
    EXPECT_EQ(red->NumberOfLives(), 1);
    EXPECT_EQ(gui->CoinsText(), "35");
    EXPECT_EQ(gui->CastleLevelText(), "2");
    controller->OnImproveCastle();
    EXPECT_EQ(main->NumberOfLives(), 3);
    // Three lives are the castle's maximum, and the HUD switches to its marker for that.
    EXPECT_TRUE(gui->IsImproveCastleMaxShown());
    controller->OnImproveCastle();  // at the maximum: not charged
    EXPECT_EQ(controller->GetCoinsForPlayer(Player::Main), 5);
    EXPECT_EQ(controller->GetWoodsForPlayer(Player::Main), 10);
}

TEST_F(HudTest, SpeedButtonCyclesItsListThroughTheController) {
    EXPECT_EQ(speed->SpeedText(), "1x");  // applied when created
    struct Step {
        const char* text;
        float scale;
    };
    // The button starts at index 0, so the clicks select 1, 2, 0 and 1. The last step checks that
    // cycling goes on after the wrap.
    for (const Step& step :
         {Step{"2x", 2.0f}, Step{"3x", 3.0f}, Step{"1x", 1.0f}, Step{"2x", 2.0f}}) {
        speed->OnClick();
        EXPECT_EQ(speed->SpeedText(), step.text);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), step.scale);
        EXPECT_FLOAT_EQ(speed->CurrentSpeed(), step.scale);
    }
    // The loop left the button at 2x, so both the index and the time scale have to move back here.
    speed->ResetSpeed();
    EXPECT_EQ(speed->CurrentSpeedIndex(), 0);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);

    // The list is read afresh, so replacing it takes effect at the next reset. The label shows
    // just the whole part of 1.5.
    speed->speeds = {1.5f};
    speed->ResetSpeed();
    EXPECT_EQ(speed->SpeedText(), "1x");  // truncated
    // With an empty list there is nothing to step to, so a click falls back to the default speed
    // instead of indexing the list.
    speed->speeds.clear();
    speed->OnClick();
    EXPECT_EQ(speed->SpeedText(), "1x");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), GameGUI::GUISpeedButton::DefaultSpeed);
}

TEST_F(HudTest, ContinuingFromPauseRestoresTheSelectedSpeed) {
    auto* rewarded =
        Engine::GameObject::Create("Rewarded")->AddComponent<Ads::AdRewardedResourcesController>();
    // Attached so the test can see that pausing and continuing reach this controller too.
    controller->adRewardedResourcesController = rewarded;
    speed->OnClick();  // 2x
    controller->OnPause();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(rewarded->IsPaused());
    ASSERT_TRUE(gui->pausePopover->IsShown());

    // Frames keep running during the pause, and nothing in them may put the time scale back.
    runtime.RunFor(0.5);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    gui->pausePopover->OnContinue();
    // The time scale was 0 during the pause, so the 2 has to come from the speed selected on the
    // button.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    EXPECT_FALSE(rewarded->IsPaused());
}

// A whole "Main Scene" from the shipped assets: the services, the HUD and the controller.
class StartUpTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        {
            // The progress service is assigned to its holder inside the scope, so the holder is
            // complete when it comes up.
            Engine::ConstructionScope scope;
            Engine::GameObject* services = Engine::GameObject::Create("Services");
            auto* holder = services->AddComponent<Services::GameServices>();
            progress = services->AddComponent<Services::ProgressService>();
            holder->progressService = progress;
        }
        shipped = Data::GameConfig::Load();
        ASSERT_TRUE(shipped);
        // Replaces the small test configuration on the controller. The fixture's own config member
        // still holds the old one, so tests here should read prices from the shipped one.
        controller->gameConfig = shipped;
        controller->levelContainer = &Engine::GameObject::Create("Level")->transform();
        input = Engine::GameObject::Create("Input")->AddComponent<GameInput::InputSystem>();
        controller->inputSystem = input;
        // Enabling comes last: the controller's start on the next frame needs the configuration,
        // level container, input system and services set above.
        controller->SetEnabled(true);
    }

    PrefsFolder folder;
    std::shared_ptr<const Data::GameConfig> shipped;
    Services::ProgressService* progress = nullptr;
    GameInput::InputSystem* input = nullptr;
};

TEST_F(StartUpTest, StartBuildsTheStoredLevelWithInputOnAndSpeedReset) {
    // Without this click the index would already be 0, and the reset checked below could not be
    // told from no reset at all.
    speed->OnClick();  // 2x before the level is built
    runtime.Frame();   // Start

    EXPECT_EQ(input->Handler(), controller);
    ASSERT_NE(controller->CurrentLevelData(), nullptr);
    EXPECT_TRUE(controller->HasPlayer(Player::Main));
    EXPECT_FALSE(controller->Tiles().empty());
    // Input and controller have to work on the same level object, not on two copies.
    EXPECT_EQ(input->LevelData(), controller->CurrentLevelData());
    EXPECT_TRUE(input->IsActive());
    EXPECT_TRUE(gui->CanvasGroupInteractable());
    EXPECT_EQ(speed->CurrentSpeedIndex(), 0);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(gui->CurrentLevelNumber(), 1);  // no splash: shown at once
    EXPECT_EQ(gui->CoinsText(), "0");
    for (const auto& bot : controller->BotControllers()) EXPECT_FALSE(bot->IsStopped());
}

TEST_F(StartUpTest, RestartFromPauseRebuildsTheLevelOneSecondAfterTheAd) {
    runtime.Frame();
    // A Ref, so that it turns false when the restart destroys this level.
    Engine::Ref<Data::LevelData> first = controller->CurrentLevelData();
    ASSERT_TRUE(first);

    controller->OnPause();
    gui->pausePopover->OnRestart();
    // The two runs bracket the one-second delay: at 0.9 the old level is still there, at 1.1 the
    // new one is. The delay cannot count scaled time, because the scale is 0 while it runs and it
    // would never end.
    runtime.RunFor(0.9);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(controller->CurrentLevelData(), first.Get());

    runtime.RunFor(0.2);
    EXPECT_FALSE(first);  // the old level is gone
    ASSERT_NE(controller->CurrentLevelData(), nullptr);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(StartUpTest, NextLevelAndResetMoveTheStoredIndex) {
    runtime.Frame();
    controller->PlayNextLevel();
    // The stored index counts from 0 and the number on the HUD from 1, so index 1 reads as level
    // 2, and the reset brings back 0 and 1.
    EXPECT_EQ(progress->CurrentLevel(), 1);
    EXPECT_EQ(gui->CurrentLevelNumber(), 2);
    controller->ResetLevel();
    EXPECT_EQ(progress->CurrentLevel(), 0);
    EXPECT_EQ(gui->CurrentLevelNumber(), 1);
}

}  // namespace
}  // namespace MatchTests

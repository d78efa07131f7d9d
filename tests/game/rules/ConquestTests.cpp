/*
 * Runs the conquest and combat rules by calling the controller's contact handlers directly, as if
 * a unit had just touched a tile, a building or another unit. Each test loads a board, picks units
 * by the column and row of their home building, makes the contact, and compares trace events,
 * coins, lives and tile owners. Reset clears what the setup steps recorded, so that only the step
 * under test is compared. Effects that take game time, such as the hand-over of a fallen player's
 * tiles or the return of a castle farmer, appear only after RunFor.
 */
#include <algorithm>
#include <functional>

#include "game/Gameplay/Buildings/CastleLevelSetter.h"
#include "game/Gameplay/Buildings/UnitRestorer.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

class ConquestTest : public RulesTest {};

// Every row of the conquest-and-combat table on the two-player board, by what the rules did.
TEST_F(ConquestTest, EveryKindOfContactHasItsOutcome) {
    // The act makes one contact on a freshly loaded board. The events are the whole expected trace
    // in order, so an empty list means that the contact left no trace at all.
    struct Case {
        const char* name;
        std::function<void(ConquestTest&)> act;
        std::vector<std::string> events;
        int mainCoins;
        int redCoins;
    };
    // These three helpers return a closure instead of acting at once, because the units and tiles
    // can be looked up only after Load has built the board for that case. The closures capture by
    // copy, since the helper's parameters are gone by the time they run.
    auto tile = [](int c, int r, std::function<Unit*(ConquestTest&)> who) {
        return
            [=](ConquestTest& t) { t.controller->UnitCollidedWithTile(*who(t), *t.TileAt(c, r)); };
    };
    auto building = [](int c, int r, std::function<Unit*(ConquestTest&)> who) {
        return [=](ConquestTest& t) {
            t.controller->UnitCollidedWithBuilding(*who(t), *t.BuildingAt(c, r));
        };
    };
    auto meet = [](std::function<Unit*(ConquestTest&)> a, std::function<Unit*(ConquestTest&)> b) {
        return [=](ConquestTest& t) { t.controller->UnitCollidedWithUnit(*a(t), *b(t)); };
    };
    // The two sides mirror each other: column 1 holds the farm, column 2 the tower and column 3
    // the spy shelter, with Main in row 5 and Red in row 0.
    auto mainWarrior = [](ConquestTest& t) { return t.HomeUnit(2, 5); };
    auto mainFarmer = [](ConquestTest& t) { return t.HomeUnit(1, 5); };
    auto mainSpy = [](ConquestTest& t) { return t.HomeUnit(3, 5); };
    auto redWarrior = [](ConquestTest& t) { return t.HomeUnit(2, 0); };
    auto redFarmer = [](ConquestTest& t) { return t.HomeUnit(1, 0); };
    auto redSpy = [](ConquestTest& t) { return t.HomeUnit(3, 0); };

    // A conquest event gives the tile, the old and new owner, the unit type and the coins paid,
    // with a dash for an unowned tile; a life event ends with the lives left. A unit and its home
    // building fall together for a single coin. So a warrior taking 4,0 earns 1 for the kill and 2
    // for the enemy tile, 3 in all, while an unowned tile pays 1.
    const std::vector<Case> cases = {
        {"warrior takes an unowned tile",
         tile(5, 4, mainWarrior),
         {"Conquer 5,4 ->M Warrior 1"},
         1,
         0},
        {"farmer takes an unowned tile",
         tile(2, 3, mainFarmer),
         {"Conquer 2,3 ->M Farmer 1"},
         1,
         0},
        {"farmer on an enemy tile without a tree does nothing", tile(4, 0, mainFarmer), {}, 0, 0},
        {"warrior on an enemy tile kills who stands there",
         tile(4, 0, mainWarrior),
         {"Life Tower R 2,0 0", "Destroyed Tower R by M", "Kill Warrior R by M 1",
          "Conquer 4,0 R>M Warrior 2"},
         3,
         0},
        {"warrior on an enemy farm destroys it with its farmer",
         tile(1, 0, mainWarrior),
         {"Life Farm R 1,0 0", "Destroyed Farm R by M", "Kill Farmer R by M 1",
          "Conquer 1,0 R>M Warrior 2"},
         3,
         0},
        {"farmer takes an unowned tree tile and picks up wood",
         tile(4, 2, mainFarmer),
         {"Conquer 4,2 ->M Farmer 1", "Wood M pickup 1"},
         1,
         0},
        {"farmer takes an enemy tree tile without coins or kills",
         tile(3, 1, mainFarmer),
         {"Conquer 3,1 R>M Farmer 0", "Wood M pickup 1"},
         0,
         0},
        {"warrior on an unowned tree tile takes it as an empty one",
         tile(4, 2, mainWarrior),
         {"Conquer 4,2 ->M Warrior 1"},
         1,
         0},
        {"warrior on an enemy tree tile kills who stands there",
         tile(3, 1, mainWarrior),
         {"Life SpyShelter R 3,0 0", "Destroyed SpyShelter R by M", "Kill Spy R by M 1",
          "Conquer 3,1 R>M Warrior 2"},
         3,
         0},
        {"farmer at its own castle delivers",
         building(0, 5, mainFarmer),
         {"Wood M delivery 0"},
         0,
         0},
        {"warrior at its own tower only bumps it", building(2, 5, mainWarrior), {}, 0, 0},
        {"warrior takes a life from an enemy castle",
         building(0, 0, mainWarrior),
         {"Life Castle R 0,0 2"},
         0,
         0},
        {"spy takes a life from an enemy tower",
         building(2, 0, mainSpy),
         {"Life Tower R 2,0 0", "Destroyed Tower R by M", "Kill Warrior R by M 1"},
         1,
         0},
        {"spy at an enemy castle does nothing", building(0, 0, mainSpy), {}, 0, 0},
        {"farmer at an enemy building does nothing", building(1, 0, mainFarmer), {}, 0, 0},
        {"warrior kills an enemy farmer",
         meet(mainWarrior, redFarmer),
         {"Life Farm R 1,0 0", "Destroyed Farm R by M", "Kill Farmer R by M 1"},
         1,
         0},
        {"farmer dies meeting an enemy warrior",
         meet(mainFarmer, redWarrior),
         {"Life Farm M 1,5 0", "Destroyed Farm M by R", "Kill Farmer M by R 1"},
         0,
         1},
        {"spy dies meeting an enemy warrior",
         meet(mainSpy, redWarrior),
         {"Life SpyShelter M 3,5 0", "Destroyed SpyShelter M by R", "Kill Spy M by R 1"},
         0,
         1},
        {"farmer meeting an enemy spy: nothing", meet(mainFarmer, redSpy), {}, 0, 0},
        {"spy meeting an enemy farmer: nothing", meet(mainSpy, redFarmer), {}, 0, 0},
        {"two warriors meeting both die",
         meet(mainWarrior, redWarrior),
         {"Life Tower M 2,5 0", "Destroyed Tower M by R", "Kill Warrior M by R 1",
          "Life Tower R 2,0 0", "Destroyed Tower R by M", "Kill Warrior R by M 1"},
         1,
         1},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again for each case gives both players an empty stock and brings back the units
        // and buildings that the previous case destroyed.
        Load(kTwoPlayerLevel);
        c.act(*this);
        // A little game time passes before the comparison, so that an unexpected delayed effect
        // would also show up in the trace or the coins.
        runtime.RunFor(0.3);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Record(Player::Main).Coins(), c.mainCoins);
        EXPECT_EQ(Record(Player::Red).Coins(), c.redCoins);
    }
}

// A meeting is reported by both units, and a unit may report again after it died: the dead are
// not killed, damaged or paid for a second time.
TEST_F(ConquestTest, ADeadUnitIsNotHandledAgain) {
    Load(kTwoPlayerLevel);
    Unit* mainWarrior = HomeUnit(2, 5);
    Unit* redWarrior = HomeUnit(2, 0);
    Building* mainTower = BuildingAt(2, 5);
    controller->UnitCollidedWithUnit(*mainWarrior, *redWarrior);
    // This is the same meeting as told by the other unit. Handling it again would bring each side
    // to 2 coins.
    controller->UnitCollidedWithUnit(*redWarrior, *mainWarrior);
    EXPECT_EQ(Record(Player::Main).Coins(), 1);
    EXPECT_EQ(Record(Player::Red).Coins(), 1);
    EXPECT_FALSE(InPlay(*mainWarrior));
    EXPECT_FALSE(InPlay(*redWarrior));
    // The trace length is kept here because the later reports must add nothing to it, not even an
    // event without coins.
    const std::size_t afterMeeting = events.size();

    // The dead warrior's later reports change nothing either.
    controller->UnitCollidedWithTile(*mainWarrior, *TileAt(4, 0));
    controller->UnitCollidedWithBuilding(*mainWarrior, *BuildingAt(0, 0));
    controller->UnitCollidedWithUnit(*mainWarrior, *HomeUnit(1, 0));
    // Nor does a living enemy warrior meeting the dead one.
    Unit* extraRed = UnitOn(4, 0, Player::Red, UnitType::Warrior);
    controller->UnitCollidedWithUnit(*extraRed, *mainWarrior);
    EXPECT_EQ(events.size(), afterMeeting);
    EXPECT_EQ(TileAt(4, 0)->GetOwner(), Player::Red);
    EXPECT_EQ(BuildingAt(0, 0)->NumberOfLives(), 3);
    EXPECT_EQ(Record(Player::Main).Coins(), 1);
    EXPECT_EQ(Record(Player::Red).Coins(), 1);
    // No game time runs in this test, and the dead warriors and the fallen tower are still read
    // through the pointers taken at the start.
    EXPECT_EQ(mainTower->NumberOfLives(), 0);
}

// The farm and its farmer go together: the farm's destruction is requested twice (and reported
// to analytics twice), but it is destroyed, paid for and traced once.
TEST_F(ConquestTest, BuildingDestroyedWithItsUnitIsReportedTwiceAndDestroyedOnce) {
    Load(kTwoPlayerLevel);
    controller->UnitCollidedWithBuilding(*HomeUnit(2, 5), *BuildingAt(1, 0));
    EXPECT_EQ(ReportedSinceReset(),
              (std::vector<std::string>{"building_destroyed red_destroyed=farm_destroyed",
                                        "building_destroyed red_destroyed=farm_destroyed"}));
    EXPECT_EQ(events, (std::vector<std::string>{"Life Farm R 1,0 0", "Destroyed Farm R by M",
                                                "Kill Farmer R by M 1"}));
    EXPECT_EQ(Record(Player::Main).Coins(), 1);
    EXPECT_FALSE(TileAt(1, 0)->HasBuilding());
    // The sounds follow the single destruction and not the two requests: one for the building and
    // one for the coin.
    EXPECT_EQ(audio->PlayedSounds(),
              (std::vector<std::string>{"building_destroyed", "coin_collect"}));
}

TEST_F(ConquestTest, HumanTowerLostTogetherWithItsWarriorTriggersTheOfferTwice) {
    Load(kTwoPlayerLevel);
    controller->UnitCollidedWithBuilding(*HomeUnit(2, 0), *BuildingAt(2, 5));
    // The offer is triggered once per destruction request, like the analytics report for the farm
    // above, so this count is not the number of towers lost. The trace names the tower once.
    EXPECT_EQ(rewarded->TowerDestroyedTriggers(), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Destroyed Tower M by R"), 1);
}

TEST_F(ConquestTest, CastleWithThreeLivesFallsToTheThirdWarrior) {
    Load(kTwoPlayerLevel);
    // The stock pays for two more towers. Each comes with a warrior, which together with the
    // warrior of the level's own tower at 2,5 makes three attackers, one for each life of the
    // castle.
    Record(Player::Main).AddCoins(100);
    Record(Player::Main).AddWoods(100);
    controller->BuildInTileForPlayer(*TileAt(4, 5), Player::Main, BuildingType::Tower);
    controller->BuildInTileForPlayer(*TileAt(2, 4), Player::Main, BuildingType::Tower);
    const std::vector<Unit*> warriors = {HomeUnit(2, 5), HomeUnit(4, 5), HomeUnit(2, 4)};
    Building* castle = BuildingAt(0, 0);
    auto* models = castle->CastleLevelSetter();
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(castle->NumberOfLives(), 3);
    Reset();

    // Adds up the levels of the models that are switched on, so a single visible model gives its
    // own level and 0 means that none is visible.
    const auto shown = [&]() {
        int level = 0;
        if (models->level1Transform->gameObject().activeSelf()) level += 1;
        if (models->level2Transform->gameObject().activeSelf()) level += 2;
        if (models->level3Transform->gameObject().activeSelf()) level += 3;
        return level;
    };
    EXPECT_EQ(shown(), 3);
    controller->UnitCollidedWithBuilding(*warriors[0], *castle);
    EXPECT_EQ(castle->NumberOfLives(), 2);
    EXPECT_EQ(shown(), 2);
    controller->UnitCollidedWithBuilding(*warriors[1], *castle);
    EXPECT_EQ(castle->NumberOfLives(), 1);
    EXPECT_EQ(shown(), 1);
    // Losing lives alone does not mark the record destroyed: with one life left, Red is still in
    // the match.
    EXPECT_FALSE(Record(Player::Red).IsDestroyed());
    controller->UnitCollidedWithBuilding(*warriors[2], *castle);
    EXPECT_EQ(castle->NumberOfLives(), 0);
    EXPECT_EQ(shown(), 0);
    // The attackers are not harmed.
    for (Unit* warrior : warriors) EXPECT_TRUE(InPlay(*warrior));

    // Ten tiles handed over 0.08 s apart; the win sequence then waits 1.5 s before the next level.
    runtime.RunFor(1.2);
    // Ten hand-overs take about 0.8 s and the win sequence waits 1.5 s more, so at 1.2 s Red is
    // already gone while the events still belong to this board.
    EXPECT_FALSE(controller->HasPlayer(Player::Red));
    ASSERT_GE(events.size(), 4u);
    // Only the first four events are compared in order. Those of the tile hand-over and the
    // elimination come later, so the elimination is checked by count instead.
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"Life Castle R 0,0 2", "Life Castle R 0,0 1",
                                        "Life Castle R 0,0 0", "Destroyed Castle R by M"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Eliminated R by M"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Destroyed Castle R by M"), 1);
}

// The castle's farmer is not paid for and costs the castle no life: a farm gives up its farmer.
TEST_F(ConquestTest, CastleFarmerKilledIsReplacedByTheFarmerOfARandomFarm) {
    Load(kTwoPlayerLevel);
    // Two built farms to choose from: the level's own farm at 1,5 leaves the record.
    Record(Player::Main).RemoveBuilding(*BuildingAt(1, 5));
    Record(Player::Main).AddCoins(100);
    controller->BuildInTileForPlayer(*TileAt(4, 5), Player::Main, BuildingType::Farm);
    controller->BuildInTileForPlayer(*TileAt(2, 4), Player::Main, BuildingType::Farm);
    ASSERT_EQ(controller->GetNumberOfBuilt(Player::Main, BuildingType::Farm), 2);
    Building* castle = BuildingAt(0, 5);
    Unit* castleFarmer = castle->Unit();
    Building* farmA = BuildingAt(4, 5);
    Building* farmB = BuildingAt(2, 4);
    Unit* farmerA = farmA->Unit();
    Unit* farmerB = farmB->Unit();
    // The two builds leave the trace here, so that the final comparison sees the replacement
    // alone.
    Reset();

    controller->UnitCollidedWithUnit(*HomeUnit(2, 0), *castleFarmer);

    EXPECT_FALSE(InPlay(*castleFarmer));
    EXPECT_EQ(castle->NumberOfLives(), 3);
    EXPECT_EQ(Record(Player::Red).Coins(), 0);
    EXPECT_EQ(controller->GetNumberOfBuilt(Player::Main, BuildingType::Farm), 1);
    // The farm is picked at random, so either farmer is accepted and the remaining checks follow
    // from the one that was taken.
    const bool tookA = castle->Unit() == farmerA;
    ASSERT_TRUE(tookA || castle->Unit() == farmerB);
    Building* sacrificed = tookA ? farmA : farmB;
    // The given-up farm must no longer stand on a tile: either its own link to the tile is gone or
    // the tile no longer names it.
    EXPECT_FALSE(sacrificed->Tile() && sacrificed->Tile()->Building() == sacrificed);
    // Both ends of the link have to move: the castle holds the new farmer, and the farmer names
    // the castle, not its old farm, as its building.
    EXPECT_EQ(castle->Unit()->Building(), castle);
    EXPECT_TRUE(InPlay(*castle->Unit()));
    // One event covers the whole exchange. The lost farm gets no life or destruction event, and
    // the dead farmer gets no kill event.
    EXPECT_EQ(events, (std::vector<std::string>{std::string("CastleFarmer M farm ") +
                                                (tookA ? "4,5" : "2,4")}));
}

TEST_F(ConquestTest, CastleFarmerWithoutFarmsComesBackOnAFreeNeighbour) {
    Load(kTwoPlayerLevel);
    // No farm to give up its farmer: the level's farm at 1,5 stays on the board, out of the record.
    Record(Player::Main).RemoveBuilding(*BuildingAt(1, 5));
    Building* castle = BuildingAt(0, 5);
    Unit* farmer = castle->Unit();
    auto* restorer = castle->GetComponent<Gameplay::Buildings::UnitRestorer>();
    ASSERT_NE(restorer, nullptr);

    controller->UnitCollidedWithUnit(*HomeUnit(2, 0), *farmer);
    // With no farm to draw on, the castle keeps the same farmer: the restorer becomes active and
    // the farmer cannot move until it is brought back.
    EXPECT_TRUE(restorer->IsActive());
    EXPECT_FALSE(farmer->isMovable);
    EXPECT_TRUE(InPlay(*farmer) || Record(Player::Main).HasUnit(*farmer));
    EXPECT_EQ(castle->NumberOfLives(), 3);
    EXPECT_EQ(Record(Player::Red).Coins(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"CastleFarmer M hidden 0,5"}));
    Reset();

    // Hidden, it is out of the game: a second blow changes nothing.
    controller->UnitCollidedWithUnit(*HomeUnit(2, 0), *farmer);
    EXPECT_EQ(Record(Player::Red).Coins(), 0);

    // Brought back after restoreCastleFarmerTime of game time on the one free own neighbour
    // (1,5 holds the farm; 0,4 is free).
    runtime.RunFor(controller->gameConfig->restoreCastleFarmerTime - 0.1);
    // Still hidden 0.1 s before the delay ends. The next 0.2 s carry the clock to 0.1 s after it,
    // so the return is pinned to a narrow window around the configured time.
    EXPECT_FALSE(farmer->isMovable);
    runtime.RunFor(0.2);
    EXPECT_TRUE(farmer->isMovable);
    EXPECT_FALSE(restorer->IsActive());
    // Coming back includes being placed under the units container again, not just being allowed to
    // move.
    EXPECT_EQ(farmer->transform().parent(), controller->unitsContainer.Get());
    const Engine::Vector3 free = TileAt(0, 4)->transform().position();
    EXPECT_FLOAT_EQ(farmer->transform().position().x, free.x);
    EXPECT_FLOAT_EQ(farmer->transform().position().z, free.z);
    EXPECT_EQ(events, (std::vector<std::string>{"CastleFarmer M restored 0,4"}));
}

TEST_F(ConquestTest, CastleFarmerWithoutAFreeNeighbourComesBackOnTheCastle) {
    // Red owns only 0,0, the tile under its castle. The tile at 1,0 is empty but unowned, so it
    // does not count as a free neighbour; Main holds the lower row with its castle and tower.
    Load(R"({"cameraSize": 7, "tiles": ["R.", "MM"],
             "contents": [{"at": [0, 0], "type": "castle"}, {"at": [0, 1], "type": "castle"},
                          {"at": [1, 1], "type": "tower"}]})");
    Unit* redFarmer = HomeUnit(0, 0);
    const float height = redFarmer->transform().position().y;
    Engine::Vector3 restoredAt;
    // Each farmer event overwrites the position, first on hiding and then on restoring, so the
    // value left is the point of return and not wherever the farmer is when the 1.2 s are over.
    auto watch = controller->matchEvent.Subscribe([&](const MatchEvent& event) {
        if (event.kind == MatchEventKind::CastleFarmer)
            restoredAt = redFarmer->transform().position();
    });
    // The human tower's warrior kills the Red castle farmer: it hides, Red has no free tile.
    controller->UnitCollidedWithUnit(*HomeUnit(1, 1), *redFarmer);
    EXPECT_FALSE(redFarmer->isMovable);
    runtime.RunFor(1.2);
    EXPECT_TRUE(redFarmer->isMovable);
    const Engine::Vector3 home = BuildingAt(0, 0)->transform().position();
    EXPECT_FLOAT_EQ(restoredAt.x, home.x);
    EXPECT_FLOAT_EQ(restoredAt.z, home.z);
    // Only x and z come from the castle. The height is the one the farmer had before it was hit.
    EXPECT_FLOAT_EQ(restoredAt.y, height);
    EXPECT_NE(std::find(events.begin(), events.end(), "CastleFarmer R restored 0,0"), events.end());
}

// A warrior that takes the tile under an enemy castle leaves the castle standing; its owner's
// units taking the tile back must not harm it.
TEST_F(ConquestTest, CastleOnEnemyHeldTileRetakenByItsOwnerKeepsItsLives) {
    Load(kTwoPlayerLevel);
    Building* castle = BuildingAt(0, 5);
    ASSERT_EQ(castle->NumberOfLives(), 3);
    Tile* under = TileAt(0, 5);
    Unit* redWarrior = HomeUnit(2, 0);
    Unit* mainWarrior = HomeUnit(2, 5);

    controller->UnitCollidedWithTile(*redWarrior, *under);
    ASSERT_EQ(under->GetOwner(), Player::Red);
    // An enemy taking the tile costs the castle one life, from 3 to 2, but does not remove it.
    // That leaves a Main castle on a Red tile, which is the state the rest of the test needs.
    ASSERT_EQ(castle->NumberOfLives(), 2);
    Reset();

    controller->UnitCollidedWithTile(*mainWarrior, *under);
    EXPECT_EQ(under->GetOwner(), Player::Main);
    EXPECT_TRUE(Record(Player::Main).HasTile(*under));
    EXPECT_FALSE(Record(Player::Red).HasTile(*under));
    EXPECT_EQ(castle->NumberOfLives(), 2);
    EXPECT_TRUE(InPlay(*mainWarrior));
    // Searching backwards from position 0 can match only at the start, so this rejects any event
    // that begins with Life.
    for (const std::string& event : events) EXPECT_EQ(event.rfind("Life", 0), std::string::npos);
    // Taking back one's own former tile is paid like any enemy tile, even with one's own castle on
    // it.
    EXPECT_EQ(events.front(), "Conquer 0,5 R>M Warrior " +
                                  std::to_string(controller->gameConfig->coinsForConquerEnemyTile));
}

// The rewarded offer comes when an opponent holds tilesRatioToEnemiesAdTrigger times the human's
// tiles.
TEST_F(ConquestTest, ConquestChecksTheTilesRatioForTheRewardedOffer) {
    // Red starts with three tiles and Main with two, a ratio of 1.5, so one more Red tile is
    // enough to reach the trigger of 2.
    Load(R"({"cameraSize": 7, "tiles": ["RR..", "R...", "....", "M...", "M..."],
             "contents": [{"at": [0, 0], "type": "castle"}, {"at": [0, 4], "type": "castle"}],
             "units": [{"type": "warrior", "home": [0, 0], "at": [1, 0]}]})");
    Unit* redWarrior = UnitOn(1, 0, Player::Red, UnitType::Warrior);
    ASSERT_EQ(controller->gameConfig->tilesRatioToEnemiesAdTrigger, 2.0f);
    ASSERT_EQ(Record(Player::Red).TileCount(), 3u);
    ASSERT_EQ(Record(Player::Main).TileCount(), 2u);
    // Only the difference from here on is checked, so triggers raised while loading would not
    // matter.
    const int before = rewarded->TilesLessThanEnemiesTriggers();

    // 4 to 2: the ratio is reached.
    controller->ConquerTile(Player::Red, redWarrior, *TileAt(2, 0), false, false, true, false);
    // 4 / 2 is exactly 2, so reaching the ratio is enough; it need not be exceeded.
    EXPECT_EQ(rewarded->TilesLessThanEnemiesTriggers(), before + 1);
    // Without checkForTrigger nothing is looked at (5 to 2).
    controller->ConquerTile(Player::Red, redWarrior, *TileAt(3, 0), false, false, false, false);
    // The ratio is now 2.5 and would trigger, so the unchanged count comes from the flag alone.
    EXPECT_EQ(rewarded->TilesLessThanEnemiesTriggers(), before + 1);
    // 5 to 3: below the ratio.
    controller->ConquerTile(Player::Main, nullptr, *TileAt(1, 3), false, false, true, false);
    // 5 / 3 is about 1.67, below 2, although the check is switched on again. This conquest has no
    // unit behind it, and ConquerTile is given null in its place.
    EXPECT_EQ(rewarded->TilesLessThanEnemiesTriggers(), before + 1);
}

}  // namespace
}  // namespace RulesTests

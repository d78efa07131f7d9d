/*
 * Exercises the per-player record of a match: the units, tiles and buildings it lists, the
 * contacts it switches off between units and tiles, and its stock of coins and wood. The fixture
 * loads a four-tile board through the controller and takes the Main and Red records from it; the
 * tests then change those records directly and ask Ignored whether a given unit and tile still
 * touch. A tile changes hands in two steps, RemoveTile on one record and AddTile on the other. The
 * castle price test instead makes records of its own, apart from the controller.
 */
#include <gtest/gtest.h>

#include "game/Gameplay/Bots/BotController.h"
#include "tests/game/match/MatchTestScene.h"

namespace MatchTests {
namespace {

// A 4 x 1 row: Main owns the first two tiles, Red the third, the last is unowned.
class PlayerDataTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        auto grid = MakeGrid(4, 1);
        // The grid is indexed by column and then by row, so element 0 of each one-tile-high column
        // gives the tiles in column order.
        for (auto& column : grid) row.push_back(column[0]);
        // Owners are set before InitLevel, which puts owned tiles into the records: Main starts
        // with two tiles and Red with one, without an AddTile call in the tests.
        row[0]->owner = Player::Main;
        row[1]->owner = Player::Main;
        row[2]->owner = Player::Red;
        controller->InitLevel({MakeLooseCastle(Player::Main, Vector3(0, 0, -10)),
                               MakeLooseCastle(Player::Red, Vector3(0, 0, 10))},
                              row, {}, {}, {}, {});
        main = controller->GetPlayerData(Player::Main);
        red = controller->GetPlayerData(Player::Red);
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use both
        // pointers unchecked.
        ASSERT_NE(main, nullptr);
        ASSERT_NE(red, nullptr);
    }

    std::vector<Tile*> row;
    PlayerData* main = nullptr;
    PlayerData* red = nullptr;
};

// All three units stand on the same point, so the answers depend on who owns the tile and not on
// distance. The unowned row[3] stays solid for both sides.
TEST_F(PlayerDataTest, UnitsPassOverTheirOwnersTilesOnly) {
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero);
    Unit* enemy = MakeUnit(UnitType::Warrior, Player::Red, Vector3::zero);
    main->AddUnit(*farmer);
    main->AddUnit(*warrior);
    red->AddUnit(*enemy);

    for (Unit* unit : {farmer, warrior}) {
        EXPECT_TRUE(Ignored(*unit, *row[0]));
        EXPECT_TRUE(Ignored(*unit, *row[1]));
        EXPECT_FALSE(Ignored(*unit, *row[2]));
        EXPECT_FALSE(Ignored(*unit, *row[3]));
    }
    EXPECT_FALSE(Ignored(*enemy, *row[0]));
    EXPECT_TRUE(Ignored(*enemy, *row[2]));
    EXPECT_FALSE(Ignored(*enemy, *row[3]));
}

TEST_F(PlayerDataTest, SpiesPassOverEveryTileOfTheBoard) {
    Unit* spy = MakeUnit(UnitType::Spy, Player::Main, Vector3::zero);
    main->AddUnit(*spy);
    for (Tile* tile : row) EXPECT_TRUE(Ignored(*spy, *tile)) << tile->gameObject().name();

    // Tiles changing hands do not bring a spy back into contact.
    main->RemoveTile(*row[0]);
    // The spy joined before these moves, so the second loop checks tiles going both ways: row[0]
    // from Main to Red and row[2] from Red to Main.
    red->AddTile(*row[0]);
    red->RemoveTile(*row[2]);
    main->AddTile(*row[2]);
    for (Tile* tile : row) EXPECT_TRUE(Ignored(*spy, *tile)) << tile->gameObject().name();

    // By now Main lists only row[1] and row[2]. A removal that walked just the owner's tiles would
    // leave the spy passing over row[0] and row[3].
    main->RemoveUnit(*spy);
    for (Tile* tile : row) EXPECT_FALSE(Ignored(*spy, *tile)) << tile->gameObject().name();
}

TEST_F(PlayerDataTest, TileChangingHandsSwapsWhoPassesOverIt) {
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    Unit* enemy = MakeUnit(UnitType::Warrior, Player::Red, Vector3::zero);
    main->AddUnit(*farmer);
    red->AddUnit(*enemy);

    // Both units were listed before the tile moved, so RemoveTile and AddTile have to update the
    // units already in their records, just as AddUnit has to cover the tiles already there.
    red->RemoveTile(*row[2]);
    main->AddTile(*row[2]);
    EXPECT_TRUE(Ignored(*farmer, *row[2]));
    EXPECT_FALSE(Ignored(*enemy, *row[2]));
    EXPECT_TRUE(main->HasTile(*row[2]));
    EXPECT_FALSE(red->HasTile(*row[2]));

    // A unit leaving the record can hit its former owner's tiles again.
    main->RemoveUnit(*farmer);
    // One tile was Main's from the start and the other was gained after the farmer joined; both
    // become solid for it again.
    EXPECT_FALSE(Ignored(*farmer, *row[0]));
    EXPECT_FALSE(Ignored(*farmer, *row[2]));
}

TEST_F(PlayerDataTest, ListsHoldEachElementOnceAndIgnoreAbsentRemovals) {
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    main->AddUnit(*farmer);
    main->AddUnit(*farmer);
    main->AddTile(*row[0]);
    Building* farm = MakeBuilding(BuildingType::Farm, Player::Main, *row[1]);
    main->AddBuilding(*farm);
    main->AddBuilding(*farm);
    EXPECT_EQ(main->Units().size(), 1u);
    // InitLevel already listed row[0] and row[1], so the extra AddTile is a duplicate and the
    // count stays at 2.
    EXPECT_EQ(main->Tiles().size(), 2u);
    EXPECT_EQ(main->Buildings().size(), 1u);

    // Removing from a record that never held them switches nothing back on.
    red->RemoveUnit(*farmer);
    red->RemoveTile(*row[0]);
    red->RemoveBuilding(*farm);
    EXPECT_TRUE(Ignored(*farmer, *row[0]));
    EXPECT_EQ(main->Units().size(), 1u);
    EXPECT_EQ(main->Buildings().size(), 1u);
    // A farm is not a castle, so asking the wrong record to remove it does not mark that record
    // destroyed.
    EXPECT_FALSE(red->IsDestroyed());

    // Copies: changing the record while walking them is safe.
    for (const auto& tile : main->Tiles()) main->RemoveTile(*tile);
    EXPECT_EQ(main->Tiles().size(), 0u);
    EXPECT_FALSE(Ignored(*farmer, *row[0]));
}

// Which records hold a unit follows every addition and removal, record by record; a copy of a
// listed unit is in none of them.
TEST_F(PlayerDataTest, ARecordHoldsExactlyTheUnitsAddedAndNotRemoved) {
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero);
    // The farmer comes first and the warrior second, so {true, false} means that only the farmer
    // is listed.
    const auto holds = [&](const PlayerData& record) {
        return std::vector<bool>{record.HasUnit(*farmer), record.HasUnit(*warrior)};
    };
    using Held = std::vector<bool>;
    EXPECT_EQ(holds(*main), (Held{false, false}));
    main->AddUnit(*farmer);
    EXPECT_EQ(holds(*main), (Held{true, false}));
    EXPECT_EQ(holds(*red), (Held{false, false}));
    // Listed by two records at once, then left by one of them.
    red->AddUnit(*farmer);
    // A record takes a unit whoever owns it: this warrior was made for Main but is listed by Red
    // alone.
    red->AddUnit(*warrior);
    EXPECT_EQ(holds(*main), (Held{true, false}));
    EXPECT_EQ(holds(*red), (Held{true, true}));
    main->RemoveUnit(*farmer);
    EXPECT_EQ(holds(*main), (Held{false, false}));
    EXPECT_EQ(holds(*red), (Held{true, true}));
    // A removal from a record that does not hold it changes nothing.
    main->RemoveUnit(*warrior);
    EXPECT_EQ(holds(*red), (Held{true, true}));
    main->AddUnit(*farmer);
    EXPECT_EQ(holds(*main), (Held{true, false}));

    // The clone has a Unit component of its own, so membership has to go by the object itself. If
    // it were a mark copied along with the farmer, the clone would pass as listed.
    Engine::GameObject* copy = Engine::Instantiate(farmer->gameObject());
    Unit* copied = copy->GetComponent<Unit>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(main->HasUnit(*copied));
    EXPECT_FALSE(red->HasUnit(*copied));
    EXPECT_TRUE(main->HasUnit(*farmer));
    EXPECT_EQ(main->Units().size(), 1u);
    EXPECT_EQ(red->Units().size(), 2u);
}

TEST_F(PlayerDataTest, AddedUnitsTakeTheControllerAndTheSpeedMultiplier) {
    // The multiplier is set before the warrior joins, so AddUnit has to hand over the current
    // value of 0. The later change to 1 has to reach a unit that is already listed.
    main->SetSpeedMultiplier(0.0f);
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero);
    main->AddUnit(*warrior);
    EXPECT_EQ(warrior->GameController(), controller);
    EXPECT_FLOAT_EQ(warrior->SpeedMultiplier(), 0.0f);
    main->SetSpeedMultiplier(1.0f);
    EXPECT_FLOAT_EQ(warrior->SpeedMultiplier(), 1.0f);
}

// The outcome depends on the type of the building removed, not on membership: a listed farm leaves
// the flag off, while an unlisted castle sets it. RemoveBuilding must therefore look at the type
// even when it finds nothing to remove.
TEST_F(PlayerDataTest, RemovingACastleMarksTheRecordDestroyedForGood) {
    Building* farm = MakeBuilding(BuildingType::Farm, Player::Red, *row[2]);
    red->AddBuilding(*farm);
    red->RemoveBuilding(*farm);
    EXPECT_FALSE(red->IsDestroyed());
    // Never added, still a castle.
    Building* castle = MakeBuilding(BuildingType::Castle, Player::Red, *row[3]);
    red->RemoveBuilding(*castle);
    EXPECT_TRUE(red->IsDestroyed());
    red->AddBuilding(*castle);
    EXPECT_TRUE(red->IsDestroyed());
}

TEST_F(PlayerDataTest, StockNeverGoesBelowZero) {
    main->AddCoins(10);
    main->AddWoods(3);
    EXPECT_TRUE(main->HasResources({10, 3}));
    EXPECT_FALSE(main->HasResources({11, 3}));
    EXPECT_FALSE(main->HasResources({10, 4}));
    // Coins and woods are cut off at zero separately: 10 - 4 leaves 6 coins, while 3 - 5 leaves 0
    // woods. DecreaseResources does not refuse an amount the stock cannot cover, so a caller that
    // must not undercharge has to ask HasResources first.
    main->DecreaseResources({4, 5});
    EXPECT_EQ(main->GetResources(), Data::GameResources(6, 0));
    main->DecreaseResources({100, 0});
    EXPECT_EQ(main->GetResources(), Data::GameResources(0, 0));
}

TEST_F(PlayerDataTest, BuildingsAreCountedByType) {
    main->AddBuilding(*MakeBuilding(BuildingType::Farm, Player::Main, *row[0]));
    main->AddBuilding(*MakeBuilding(BuildingType::Farm, Player::Main, *row[1]));
    main->AddBuilding(*MakeBuilding(BuildingType::Tower, Player::Main, *row[3]));
    EXPECT_EQ(main->GetNumberOfBuildings(BuildingType::Farm), 2);
    EXPECT_EQ(main->GetNumberOfBuildings(BuildingType::Tower), 1);
    // A type that was never added counts as 0.
    EXPECT_EQ(main->GetNumberOfBuildings(BuildingType::SpyShelter), 0);
    EXPECT_EQ(controller->GetPlayerData(Player::Main), main);
}

// A life is added only when both parts of the price are covered and the castle has fewer than
// three lives; otherwise lives and stock stay as they were. With change, 50 - 30 leaves 20 coins
// and 20 - 15 leaves 5 woods.
TEST_F(PlayerDataTest, ImproveCastleChargesOnlyWhenALifeIsAdded) {
    struct Case {
        const char* what;
        int lives, coins, woods;
        int livesAfter, coinsAfter, woodsAfter;
    };
    const Data::GameResources price(30, 15);
    const Case cases[] = {
        {"exact price", 1, 30, 15, 2, 0, 0},
        {"with change", 2, 50, 20, 3, 20, 5},
        {"already at three lives", 3, 100, 100, 3, 100, 100},
        {"a coin short", 1, 29, 15, 1, 29, 15},
        {"a wood short", 1, 30, 14, 1, 30, 14},
    };
    for (const Case& c : cases) {
        Building* castle = MakeBuilding(BuildingType::Castle, Player::Main, *row[0], c.lives);
        // A new record for each case starts with an empty stock, so nothing carries over from the
        // case before.
        PlayerData record;
        record.SetCastle(castle);
        record.AddCoins(c.coins);
        record.AddWoods(c.woods);
        record.ImproveCastle(price);
        EXPECT_EQ(castle->NumberOfLives(), c.livesAfter) << c.what;
        EXPECT_EQ(record.GetResources(), Data::GameResources(c.coinsAfter, c.woodsAfter)) << c.what;
        // Each case puts its castle on row[0], so the old one is destroyed at once, before the
        // next is made.
        Engine::DestroyImmediate(&castle->gameObject());
    }
}

}  // namespace
}  // namespace MatchTests

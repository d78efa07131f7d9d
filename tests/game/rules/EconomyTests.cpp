/*
 * Drives the controller through single collisions, drops and grants on a small two-player level,
 * and checks how coins and woods enter and leave a player's stock. Collisions are called directly
 * instead of being waited for; the runtime then runs for some frames so that delayed pickups and
 * labels can happen. One action is checked from several sides: the player's record, the event log,
 * the interface texts and labels, the sounds played and the events handler. Reset starts the logs
 * anew between the phases of a test, so a list compared as a whole also proves that nothing else
 * happened in that phase.
 */
#include <algorithm>

#include "engine/base/Debug.h"
#include "game/Gameplay/Controllers/IGameControllerEventsHandler.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

// Records what the controller reports to its events handler. Woods and buildings keep the player
// of each call, so a test can check who was meant as well as how often. The entries belong to the
// fixture and outlive Reset.
class CountingHandler final : public Gameplay::Controllers::IGameControllerEventsHandler {
public:
    void TileConquered(Player, Tile&) override { ++tiles; }
    void CoinsAddedForPlayer(Player) override { ++coins; }
    void WoodsAddedForPlayer(Player player) override { woods.push_back(player); }
    void BuildingIsBuilt(Player player, Tile&, BuildingType type) override {
        built.emplace_back(player, type);
    }
    void GameSpeedChanged() override {}
    int tiles = 0;
    int coins = 0;
    std::vector<Player> woods;
    std::vector<std::pair<Player, BuildingType>> built;
};

class EconomyTest : public RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        Load(kTwoPlayerLevel);
        // Attached only after the level is loaded, so nothing raised during loading can reach the
        // lists; the farm test relies on finding exactly one built entry.
        controller->SetEventsHandler(&handler);
    }
    void TearDown() override {
        // The controller holds the address of a fixture member, so it is detached before the base
        // takes the scene down.
        controller->SetEventsHandler(nullptr);
        RulesTest::TearDown();
    }

    // Compares whole strings, so "wood 1" does not also count "wood 10". The cast makes the result
    // comparable with the int capacity.
    int Count(const std::vector<std::string>& list, const std::string& text) const {
        return static_cast<int>(std::count(list.begin(), list.end(), text));
    }

    CountingHandler handler;
};

TEST_F(EconomyTest, FarmerCarriesWoodUpToItsCapacityAndDeliversItHome) {
    Unit* farmer = HomeUnit(1, 5);
    auto* stack = farmer->ResourceCollector();
    ASSERT_NE(stack, nullptr);
    const int capacity = controller->gameConfig->maxNumberOfWoodsForFarmer;
    ASSERT_EQ(stack->MaxResources(), capacity);
    Gameplay::ResourceItem* tree = TileAt(4, 2)->ResourceItem();
    ASSERT_NE(tree, nullptr);

    // Two collisions more than fit: with a capacity of 10 there are 12, and the last two must
    // leave no piece, event or label.
    for (int i = 0; i < capacity + 2; ++i) {
        controller->UnitCollidedWithResource(*farmer, *tree);
        runtime.RunFrames(1);
    }
    EXPECT_EQ(stack->GetNumberOfResources(), capacity);
    EXPECT_EQ(Count(events, "Wood M pickup 1"), capacity);
    EXPECT_EQ(Count(gui->ShownAmounts(), "wood 1"), capacity);
    // A burst of pickups plays its sound one at a time, not once per piece.
    EXPECT_GE(Count(audio->PlayedSounds(), "wood_collect"), 1);
    // Strictly fewer sounds than pieces, while the check above asks for at least one; the exact
    // number is left open because it depends on timing.
    EXPECT_LT(Count(audio->PlayedSounds(), "wood_collect"), capacity);
    // A tree touched by a full farmer stays unconquered: only tiles are conquered.
    EXPECT_FALSE(TileAt(4, 2)->HasOwner());

    // Full, it still takes an unowned tree tile with its coins, but no piece and no label.
    Reset();
    controller->UnitCollidedWithTile(*farmer, *TileAt(4, 2));
    // Half a second outlasts the wait before a pickup from a freshly taken tree tile, so a late
    // eleventh piece would still be noticed.
    runtime.RunFor(0.5);
    EXPECT_EQ(TileAt(4, 2)->GetOwner(), Player::Main);
    EXPECT_EQ(events, (std::vector<std::string>{"Conquer 4,2 ->M Farmer 1"}));
    EXPECT_EQ(gui->ShownAmounts(), (std::vector<std::string>{"coin 1"}));
    EXPECT_EQ(stack->GetNumberOfResources(), capacity);

    // Home: every piece becomes a wood, one label per piece 0.1 s apart.
    Reset();
    // Read before the delivery, so the checks below measure only what this delivery adds.
    const int woods = Record(Player::Main).Woods();
    controller->UnitCollidedWithBuilding(*farmer, *BuildingAt(1, 5));
    // Checked before another frame runs: the stock must rise at once, and only the labels are
    // spread over time.
    EXPECT_EQ(Record(Player::Main).Woods(), woods + capacity);
    // The literal 10 is the farmer's capacity, so this line has to follow when
    // maxNumberOfWoodsForFarmer changes.
    EXPECT_EQ(events, (std::vector<std::string>{"Wood M delivery 10"}));
    EXPECT_EQ(handler.woods, (std::vector<Player>{Player::Main}));
    EXPECT_EQ(audio->PlayedSounds(), (std::vector<std::string>{"wood_delivered"}));
    EXPECT_EQ(gui->WoodText(), std::to_string(woods + capacity));
    // Labels come at 0, 0.1, 0.2, 0.3 and 0.4 s, which makes five. Stopping at 0.45 s lies midway
    // to the sixth, so frame rounding can't change the count.
    runtime.RunFor(0.45);
    EXPECT_EQ(Count(gui->ShownAmounts(), "wood 1"), 5);
    runtime.RunFor(1.0);
    EXPECT_EQ(Count(gui->ShownAmounts(), "wood 1"), capacity);
    EXPECT_EQ(stack->GetNumberOfResources(), 0);

    // Empty-handed at the castle: nothing added, the event still raised, no label, no sound.
    Reset();
    controller->UnitCollidedWithBuilding(*farmer, *BuildingAt(0, 5));
    runtime.RunFor(0.5);
    EXPECT_EQ(Record(Player::Main).Woods(), woods + capacity);
    EXPECT_EQ(events, (std::vector<std::string>{"Wood M delivery 0"}));
    // Reset leaves the handler alone: one entry is from the full delivery above, the second from
    // this empty one.
    EXPECT_EQ(handler.woods.size(), 2u);
    EXPECT_TRUE(gui->ShownAmounts().empty());
    EXPECT_TRUE(audio->PlayedSounds().empty());
}

TEST_F(EconomyTest, PickupAfterTheFarmerDiedAddsNothing) {
    Unit* farmer = HomeUnit(1, 5);
    // An unowned tree tile: the pickup waits delayBetweenCollectedResourcesAnimation first.
    controller->UnitCollidedWithTile(*farmer, *TileAt(4, 2));
    // The blow comes before any frame runs, so the farmer dies while its pickup is still waiting.
    controller->UnitCollidedWithUnit(*HomeUnit(2, 0), *farmer);
    runtime.RunFor(0.5);
    EXPECT_EQ(farmer->ResourceCollector()->GetNumberOfResources(), 0);
    EXPECT_EQ(Count(events, "Wood M pickup 1"), 0);
}

TEST_F(EconomyTest, FarmDroppedOnAnOwnEmptyTileIsBuiltAndCharged) {
    PlayerData& main = Record(Player::Main);
    // The level starts with an empty stock, so 100 minus the price is the full amount expected
    // below.
    main.AddCoins(100);
    main.AddWoods(100);
    const Data::GameResources price = controller->gameConfig->priceForFarm;
    Tile* tile = TileAt(4, 4);

    controller->InputSystemBuildingSelected(*tile, BuildingType::Farm);

    Building* farm = tile->Building();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->Type(), BuildingType::Farm);
    EXPECT_EQ(farm->Owner(), Player::Main);
    EXPECT_TRUE(main.HasBuilding(*farm));
    Unit* farmer = farm->Unit();
    ASSERT_NE(farmer, nullptr);
    EXPECT_TRUE(main.HasUnit(*farmer));
    EXPECT_EQ(farmer->ResourceCollector()->MaxResources(),
              controller->gameConfig->maxNumberOfWoodsForFarmer);
    // The new farmer hangs under the common units container, not under its farm.
    EXPECT_EQ(farmer->transform().parent(), controller->unitsContainer.Get());
    EXPECT_EQ(main.Coins(), 100 - price.coins);
    EXPECT_EQ(main.Woods(), 100 - price.woods);
    EXPECT_EQ(gui->CoinsText(), std::to_string(100 - price.coins));
    EXPECT_EQ(audio->PlayedSounds(), (std::vector<std::string>{"farm_deploy"}));
    EXPECT_EQ(ReportedSinceReset(), (std::vector<std::string>{"bought_building bought_farm="}));
    EXPECT_EQ(events, (std::vector<std::string>{"Build Farm M 4,4"}));
    ASSERT_EQ(handler.built.size(), 1u);
    EXPECT_EQ(handler.built[0], std::make_pair(Player::Main, BuildingType::Farm));
}

TEST_F(EconomyTest, ConstructionIsRefusedWithoutThePriceAndForACastle) {
    PlayerData& main = Record(Player::Main);
    const Data::GameResources farm = controller->gameConfig->priceForFarm;
    struct Case {
        const char* name;
        Tile* tile;
        BuildingType type;
        // The stock is set per case. The first case is one coin short with plenty of woods; the
        // others can pay, so their refusal must come from the tile or the type.
        Data::GameResources stock;
        // Null means the refusal must be silent, with no error in the log at all.
        const char* error;
    };
    const std::vector<Case> cases = {
        {"too few coins", TileAt(4, 4), BuildingType::Farm, {farm.coins - 1, 100}, nullptr},
        {"a castle",
         TileAt(4, 4),
         BuildingType::Castle,
         {100, 100},
         "BuildInTileForPlayer: Can't build castle"},
        {"someone else's tile", TileAt(4, 0), BuildingType::Farm, {100, 100}, nullptr},
        {"an unowned tile", TileAt(2, 2), BuildingType::Farm, {100, 100}, nullptr},
        {"a tile with a building", TileAt(1, 5), BuildingType::Farm, {100, 100}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking away exactly what is there empties the stock, since all cases share one scene.
        main.DecreaseResources(main.GetResources());
        main.AddCoins(c.stock.coins);
        main.AddWoods(c.stock.woods);
        // Null for the empty tiles and the standing building for 1,5; comparing pointers shows
        // that nothing was built or replaced in either case.
        Building* before = c.tile->Building();
        Reset();
        Engine::LogCapture log;
        controller->InputSystemBuildingSelected(*c.tile, c.type);
        EXPECT_EQ(c.tile->Building(), before);
        EXPECT_EQ(main.GetResources(), c.stock);
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(audio->PlayedSounds().empty());
        if (c.error)
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        else
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
    // A tree tile of one's own is not empty either.
    controller->UnitCollidedWithTile(*HomeUnit(1, 5), *TileAt(4, 2));
    ASSERT_EQ(TileAt(4, 2)->GetOwner(), Player::Main);
    // The last case left its 100 coins and 100 woods untouched, so the price can't be what stops
    // this farm.
    controller->InputSystemBuildingSelected(*TileAt(4, 2), BuildingType::Farm);
    EXPECT_FALSE(TileAt(4, 2)->HasBuilding());
}

TEST_F(EconomyTest, TowerThatLeavesTooLittleForAnotherTriggersTheWoodsOffer) {
    PlayerData& main = Record(Player::Main);
    const Data::GameResources tower = controller->gameConfig->priceForTower;
    // Exactly two towers' worth. After the first tower one price is left and no offer comes; after
    // the second nothing is left and it comes once.
    main.AddCoins(2 * tower.coins);
    main.AddWoods(2 * tower.woods);
    controller->InputSystemBuildingSelected(*TileAt(4, 4), BuildingType::Tower);
    EXPECT_EQ(rewarded->NotEnoughResourcesForNextTowerTriggers(), 0);
    EXPECT_EQ(audio->PlayedSounds(), (std::vector<std::string>{"tower_deploy"}));
    controller->InputSystemBuildingSelected(*TileAt(3, 4), BuildingType::Tower);
    EXPECT_EQ(rewarded->NotEnoughResourcesForNextTowerTriggers(), 1);
    // The two built ones and the one the level placed at 2,5.
    EXPECT_EQ(controller->GetNumberOfBuilt(Player::Main, BuildingType::Tower), 3);
}

TEST_F(EconomyTest, BotsBuildWithoutPurchaseReportsOrSounds) {
    Record(Player::Red).AddCoins(100);
    Record(Player::Red).AddWoods(100);
    ASSERT_TRUE(controller->CanPlayerBuild(Player::Red, BuildingType::SpyShelter));
    // Passing true asks for empty tiles only. The result is kept as a copy, so building on its
    // first tile does not change it; the last check asks again and finds one tile fewer.
    const auto empty = controller->GetTilesForPlayer(Player::Red, true);
    // Tiles with a building or a tree are left out, in record order.
    for (Tile* tile : empty) EXPECT_TRUE(tile->IsEmpty());
    EXPECT_EQ(empty.size(), 5u);
    controller->BuildInTileForPlayer(*empty.front(), Player::Red, BuildingType::SpyShelter);
    // The built one and the one the level placed at 3,0.
    EXPECT_EQ(controller->GetNumberOfBuilt(Player::Red, BuildingType::SpyShelter), 2);
    EXPECT_TRUE(ReportedSinceReset().empty());
    EXPECT_TRUE(audio->PlayedSounds().empty());
    // A bot's building is still announced to the handler; only the purchase report and the sound
    // are left out.
    EXPECT_EQ(handler.built.size(), 1u);
    EXPECT_EQ(controller->GetTilesForPlayer(Player::Red, true).size(), 4u);
}

TEST_F(EconomyTest, RewardedGrantsGoToTheHumanOnly) {
    PlayerData& main = Record(Player::Main);
    controller->AddRewardedCoins();
    controller->AddRewardedWoods();
    EXPECT_EQ(main.Coins(), controller->gameConfig->coinsAdReward);
    EXPECT_EQ(main.Woods(), controller->gameConfig->woodsAdReward);
    EXPECT_EQ(audio->PlayedSounds(), (std::vector<std::string>{"coin_collect", "wood_delivered"}));
    // The literal 30 is the configured reward for both coins and woods, and must change along with
    // it.
    EXPECT_EQ(gui->ShownAmounts(), (std::vector<std::string>{"add coins 30", "add woods 30"}));
    EXPECT_EQ(gui->CoinsText(), "30");
}

TEST_F(EconomyTest, ImprovingTheCastleBuysBackALife) {
    PlayerData& main = Record(Player::Main);
    Building* castle = BuildingAt(0, 5);
    const Data::GameResources price = controller->gameConfig->priceForImproveCastle;
    main.AddCoins(2 * price.coins);
    main.AddWoods(2 * price.woods);
    // At its maximum the castle is neither improved nor charged.
    controller->OnImproveCastle();
    EXPECT_EQ(main.Coins(), 2 * price.coins);
    // Red's unit takes one life, from 3 to 2, which makes the next improvement possible and worth
    // its price.
    controller->UnitCollidedWithBuilding(*HomeUnit(2, 0), *castle);
    controller->OnImproveCastle();
    EXPECT_EQ(castle->NumberOfLives(), 3);
    EXPECT_EQ(main.Coins(), price.coins);
    EXPECT_EQ(gui->CastleLevelText(), "3");
    // The two entries are the hit and the repair; the refused attempt at full lives left none.
    EXPECT_EQ(events, (std::vector<std::string>{"Life Castle M 0,5 2", "Life Castle M 0,5 3"}));
}

}  // namespace
}  // namespace RulesTests

/*
 * Brings players down with Fell and follows what comes after: land passing tile by tile to the
 * destroyer, the stock changing hands, the elimination, and then the win or lost popover and the
 * next or repeated level. These steps are spread over real time, so the tests run the runtime in
 * measured slices and check the state between them. The event log gives the order of steps, while
 * the players' records and the tiles' owners must agree with each other. Other tests cover the
 * human's second chance, a castle retaken by its owner, a destroyer that falls during its own
 * hand-over, and a long bot match searched for inconsistent records.
 */
#include <algorithm>
#include <functional>
#include <set>

#include "engine/base/Debug.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Controllers/MatchInvariants.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Services/ProgressService.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

// Red at the top, Purple on the right, the human at the bottom.
constexpr std::string_view kThreePlayerLevel = R"({
  "cameraSize": 7,
  "tiles": ["RRR..PP", "RR...PP", ".......", "MM.....", "MMM...."],
  "contents": [{"at": [0, 0], "type": "castle"}, {"at": [6, 0], "type": "castle"},
               {"at": [0, 4], "type": "castle"}, {"at": [1, 4], "type": "tower"}]
})";

// Adds to the scene a filter for the event log and a run that checks the match's bookkeeping frame
// by frame.
class MatchEndTest : public RulesTest {
public:
    // Keeps the entries that begin with the prefix, in the order they were raised, so callers can
    // check sequence as well as number. Searching with rfind from position 0 can only match at the
    // start.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    Services::ProgressService* Progress() const {
        return Services::GameServices::Instance()->ProgressService();
    }

    // Runs frames until `seconds` of real time have passed or `until` holds, checking the match's
    // bookkeeping after every frame; `between` acts after every frame, as the units would.
    std::vector<std::string> RunChecked(double seconds, const std::function<bool()>& until,
                                        const std::function<void()>& between = nullptr) {
        std::vector<std::string> breaks;
        runtime.RunFor(seconds, [&] {
            // Runs before the check, so what it changes in this frame is checked too. The default
            // null makes an empty function, which tests false here.
            if (between) between();
            if (const auto broken = Gameplay::Controllers::CheckMatchInvariants(*controller))
                breaks.push_back(broken->rule + " " + TileName(broken->tile));
            // Returning true ends the run. The check has already been made for this frame, so the
            // last one is covered as well; a sixth break stops the run early to keep a failure
            // short.
            return until() || breaks.size() > 5;
        });
        return breaks;
    }
};

TEST_F(MatchEndTest, FallenOpponentsLandGoesOverNearestFirstInRealTime) {
    Load(kTwoPlayerLevel);
    PlayerData& red = Record(Player::Red);
    red.AddCoins(100);
    red.AddWoods(100);
    controller->BuildInTileForPlayer(*TileAt(4, 1), Player::Red, BuildingType::Farm);
    // Clears what the farm left over, so that Red's stock is exactly 7 coins and no woods.
    red.DecreaseResources(red.GetResources());
    red.AddCoins(7);
    Reset();
    // Copies of the lists, because the fall empties Red's record while its units and tiles still
    // have to be checked.
    const std::vector<Engine::Ref<Unit>> redUnits = red.Units();
    const std::vector<Engine::Ref<Tile>> redTiles = red.Tiles();
    // The fallen castle is gone by the time the distances are measured, so its place is noted now.
    const Engine::Vector3 castleAt = BuildingAt(0, 0)->transform().position();
    const int mainCoins = Record(Player::Main).Coins();
    // The waits are real time: a stopped game clock does not hold them up.
    Engine::Time::SetTimeScale(0.0f);

    Fell(Player::Red, Player::Main);

    // At once: Red's units and buildings are gone and the castle's own tile has changed hands.
    for (const auto& unit : redUnits) {
        ASSERT_TRUE(unit);
        EXPECT_FALSE(unit->isMovable);
        // The record behind this reference still exists here: Red stays a player until its last
        // tile has gone over.
        EXPECT_FALSE(red.HasUnit(*unit));
    }
    // What was built goes, and so do the buildings that came with the level.
    EXPECT_EQ(red.Buildings().size(), 0u);
    EXPECT_FALSE(TileAt(4, 1)->HasBuilding());
    EXPECT_FALSE(TileAt(1, 0)->HasBuilding());
    EXPECT_FALSE(TileAt(2, 0)->HasBuilding());
    EXPECT_TRUE(controller->BotControllers()[0]->IsStopped());
    // Only the castle's own tile passes in the same call; the others wait for frames to run.
    EXPECT_EQ(Matching("Handover"), (std::vector<std::string>{"Handover 0,0 R>M"}));

    runtime.RunFor(0.2);
    // A range rather than an exact number, because the frame on which a wait ends can shift the
    // count by one.
    const std::size_t early = Matching("Handover").size();
    EXPECT_GE(early, 3u);
    EXPECT_LE(early, 4u);
    EXPECT_TRUE(controller->HasPlayer(Player::Red));

    runtime.RunFor(1.0);
    const std::vector<std::string> handovers = Matching("Handover");
    // One hand-over per tile Red held, none missing and none repeated.
    ASSERT_EQ(handovers.size(), redTiles.size());
    // Nearest to the fallen castle first.
    float last = 0.0f;
    for (const std::string& h : handovers) {
        // "Handover " is 9 characters long, so "Handover 4,1 R>M" gives "4,1": column at index 0,
        // row at index 2. This holds only while both are single digits.
        const std::string name = h.substr(9, h.find(' ', 9) - 9);
        const float d = Engine::Vector3::Distance(
            TileAt(name[0] - '0', name[2] - '0')->transform().position(), castleAt);
        // Tiles at the same distance may come in either order, so equal is allowed.
        EXPECT_GE(d, last) << h;
        last = d;
    }
    for (const auto& tile : redTiles) {
        EXPECT_EQ(tile->GetOwner(), Player::Main);
        EXPECT_TRUE(Record(Player::Main).HasTile(*tile));
    }
    EXPECT_FALSE(controller->HasPlayer(Player::Red));
    // No coins for the land, the stock passes over; a stock without woods shows one label.
    EXPECT_EQ(Record(Player::Main).Coins(), mainCoins + 7);
    EXPECT_EQ(gui->ShownAmounts(), (std::vector<std::string>{"coin 7", "particles"}));
    EXPECT_EQ(std::count(audio->PlayedSounds().begin(), audio->PlayedSounds().end(),
                         "cell_rotation_destroyed_castle"),
              static_cast<long>(redTiles.size()));
    // Guards the index below: the size is unsigned, and subtracting 2 from a shorter log would
    // wrap around.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "Eliminated R by M");
    EXPECT_EQ(events.back(), "End win");
    EXPECT_EQ(ReportedSinceReset().back(), "level_finish level_0=");
    // The win: the speed goes back to its first entry and the human's units celebrate.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    for (const auto& unit : Record(Player::Main).Units()) EXPECT_FALSE(unit->isMovable);
    EXPECT_FALSE(controller->inputSystem->IsActive());
}

TEST_F(MatchEndTest, WinShowsThePopoverAndBuildsTheNextLevel) {
    Load(kTwoPlayerLevel);
    Engine::Ref<Data::LevelData> level = controller->CurrentLevelData();
    Fell(Player::Red, Player::Main);
    // The land passes first, then comes the wait before the popover. At 2.3 s in all it must not
    // show yet; 0.2 s later it must have shown once.
    runtime.RunFor(0.9 + 1.4);
    EXPECT_EQ(gui->winPopover->TimesShown(), 0);
    EXPECT_EQ(Progress()->CurrentLevel(), 0);
    runtime.RunFor(0.2);
    EXPECT_EQ(gui->winPopover->TimesShown(), 1);
    // Showing the popover does not move progress on; that happens only after the player continues.
    EXPECT_EQ(Progress()->CurrentLevel(), 0);
    // Continue: no interstitial is ready, so the hide clip plays at once.
    runtime.RunFor(0.5);
    gui->winPopover->OnDone();
    runtime.RunFor(0.3);
    EXPECT_EQ(Progress()->CurrentLevel(), 1);
    // The shown number counts from one and the stored progress from zero, so progress 1 is shown
    // as level 2.
    EXPECT_EQ(gui->CurrentLevelNumber(), 2);
    // The reference tests false because the old level's data is gone, which shows that a new level
    // was really built.
    EXPECT_FALSE(level);
    EXPECT_TRUE(controller->inputSystem->IsActive());
}

TEST_F(MatchEndTest, OneOfTwoOpponentsFallingLetsTheMatchGoOn) {
    struct Case {
        Player fallen;
        Player by;
    };
    // Once a bot falls to the human, once to another bot; in both cases two players remain, so the
    // match must not end.
    for (const Case c : {Case{Player::Red, Player::Main}, Case{Player::Purple, Player::Red}}) {
        SCOPED_TRACE(Letter(c.fallen));
        Load(kThreePlayerLevel);
        // The destroyer should end with both lands: Red and the human hold 5 + 5 = 10 tiles,
        // Purple and Red 4 + 5 = 9.
        const std::size_t tiles = Record(c.fallen).TileCount() + Record(c.by).TileCount();
        Record(c.fallen).AddCoins(3);
        Record(c.fallen).AddWoods(4);
        // The destroyer's own stock before the fall; the 3 coins and 4 woods given to the fallen
        // player must be added to it.
        const Data::GameResources stock = Record(c.by).GetResources();
        Fell(c.fallen, c.by);
        runtime.RunFor(3.0);
        EXPECT_FALSE(controller->HasPlayer(c.fallen));
        EXPECT_EQ(Record(c.by).TileCount(), tiles);
        EXPECT_EQ(Record(c.by).GetResources(),
                  Data::GameResources(stock.coins + 3, stock.woods + 4));
        EXPECT_EQ(controller->Players().size(), 2u);
        EXPECT_TRUE(Matching("End").empty());
        EXPECT_EQ(gui->winPopover->TimesShown(), 0);
        EXPECT_TRUE(controller->inputSystem->IsActive());
    }
}

TEST_F(MatchEndTest, FallenHumanLosesAndTheSameLevelIsBuiltAgain) {
    Load(kTwoPlayerLevel);
    PlayerData& main = Record(Player::Main);
    main.AddCoins(100);
    main.AddWoods(100);
    controller->BuildInTileForPlayer(*TileAt(4, 4), Player::Main, BuildingType::Tower);
    const std::vector<Engine::Ref<Unit>> units = main.Units();
    // Counted before the fall, since each tile held now should give one hand-over.
    const std::size_t tiles = main.TileCount();
    Engine::Ref<Data::LevelData> level = controller->CurrentLevelData();

    Fell(Player::Main, Player::Red);
    for (const auto& unit : units) EXPECT_FALSE(unit->isMovable);
    EXPECT_FALSE(TileAt(4, 4)->HasBuilding());
    // Input is closed as soon as the castle falls, well before the popover appears.
    EXPECT_FALSE(controller->inputSystem->IsActive());
    EXPECT_FALSE(gui->CanvasGroupInteractable());

    runtime.RunFor(1.0);
    EXPECT_EQ(Matching("Handover").size(), tiles);
    EXPECT_EQ(events.back(), "End loss");
    EXPECT_EQ(ReportedSinceReset().back(), "level_fail level_0=");
    // All land has passed and the loss is reported, yet the popover still has its own wait ahead.
    EXPECT_EQ(gui->lostPopover->TimesShown(), 0);

    // 1.5 s after the fall was reported the popover shows; the player gives up, then is done.
    runtime.RunFor(1.5);
    EXPECT_EQ(gui->lostPopover->TimesShown(), 1);
    EXPECT_FALSE(controller->HasPlayer(Player::Main));
    gui->lostPopover->OnNoThanks();
    runtime.RunFor(0.7);
    EXPECT_TRUE(gui->lostPopover->IsDefeatShown());
    gui->lostPopover->OnDone();
    runtime.RunFor(0.35);
    EXPECT_FALSE(gui->lostPopover->IsShown());
    // The same level number, but new data: the old object must be gone even though progress stays
    // at 0.
    EXPECT_FALSE(level);
    EXPECT_EQ(Progress()->CurrentLevel(), 0);
    EXPECT_TRUE(controller->HasPlayer(Player::Main));
    EXPECT_TRUE(controller->inputSystem->IsActive());
}

TEST_F(MatchEndTest, SecondChanceBringsBackACastleTheNearestTilesAndTheStock) {
    Load(kTwoPlayerLevel);
    // Arranged before the fall: no button on the lost popover is pressed later in this test, so
    // the recovery has to start from this.
    TakeTheSecondChance();
    PlayerData& main = Record(Player::Main);
    // A small stock of its own, to show that it comes back on top of what the recovery grants.
    main.AddCoins(5);
    main.AddWoods(3);
    // Tiles outlast the player who owned them, so this pointer can be used again after the fall.
    Tile* initTile = TileAt(0, 5);
    Fell(Player::Main, Player::Red);
    runtime.RunFor(1.0);
    ASSERT_FALSE(controller->HasPlayer(Player::Main));

    // A Red warrior now stands on the old land, which is Red's.
    Unit* intruder = UnitOn(4, 0, Player::Red, UnitType::Warrior);
    intruder->transform().SetPosition(TileAt(1, 4)->transform().position());
    // Two frames let the moved warrior register on its new tile before the recovery reaches it.
    runtime.RunFrames(2);
    ASSERT_EQ(TileAt(1, 4)->GetOwner(), Player::Red);
    const Data::GameConfig& config = *controller->gameConfig;
    std::set<Tile*> expected;
    // Computed with the same tile count the recovery uses. The castle's tile must be among them,
    // which is asserted next, because the castle is put back there.
    for (Tile* tile : initTile->GetClosestTiles(config.recoveryTiles)) expected.insert(tile);
    ASSERT_TRUE(expected.count(initTile));
    Reset();

    // 1.5 s to the popover, 1 s more, then one tile every recoveryTimeOffset.
    runtime.RunFor(2.6);
    ASSERT_TRUE(controller->HasPlayer(Player::Main));
    // The human stopped being a player in between, so the record is looked up again rather than
    // read through the reference from before the fall.
    PlayerData& back = Record(Player::Main);
    Building* castle = initTile->Building();
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(castle->IsCastle());
    EXPECT_EQ(castle->Owner(), Player::Main);
    EXPECT_EQ(back.Castle(), castle);
    EXPECT_TRUE(back.HasUnit(*castle->Unit()));
    // The castle is back, but input stays closed until the remaining tiles have been returned.
    EXPECT_FALSE(controller->inputSystem->IsActive());

    runtime.RunFor(1.0);
    EXPECT_TRUE(controller->inputSystem->IsActive());
    EXPECT_EQ(back.TileCount(), expected.size());
    for (Tile* tile : expected) {
        EXPECT_EQ(tile->GetOwner(), Player::Main) << TileName(tile);
        EXPECT_FALSE(Record(Player::Red).HasTile(*tile));
    }
    const std::vector<std::string> conquests = Matching("Conquer");
    ASSERT_EQ(conquests.size(), expected.size());
    // The castle's tile comes first, taken from Red. The dash stands where a conquering unit would
    // be named, and the 0 shows that no coins were paid for it.
    EXPECT_EQ(conquests.front(), "Conquer 0,5 R>M - 0");
    // The intruder died, paying the human for the kill.
    EXPECT_FALSE(InPlay(*intruder));
    // Three sources: the 5 coins held at the fall, the recovery grant and the reward for the
    // intruder. The tiles taken back add nothing.
    EXPECT_EQ(back.Coins(), 5 + config.recoveryCoins + config.coinsForKillingUnit);
    EXPECT_EQ(back.Woods(), 3 + config.recoveryWoods);
    // Only the grant gets labels; the coins for the kill are added without one. The 20s are the
    // configured recovery amounts.
    EXPECT_EQ(gui->ShownAmounts(), (std::vector<std::string>{"add coins 20", "add woods 20"}));
    EXPECT_EQ(gui->CoinsText(), std::to_string(back.Coins()));
}

TEST_F(MatchEndTest, RecoveredCastleFarmerCarriesWood) {
    Load(kTwoPlayerLevel);
    TakeTheSecondChance();
    Fell(Player::Main, Player::Red);
    // Long enough for the whole chain: hand-over, popover, the pause after it and the return of
    // the tiles.
    runtime.RunFor(6.0);
    ASSERT_TRUE(controller->HasPlayer(Player::Main));
    Unit* farmer = TileAt(0, 5)->Building()->Unit();
    ASSERT_NE(farmer, nullptr);
    ASSERT_NE(farmer->ResourceCollector(), nullptr);
    EXPECT_EQ(farmer->ResourceCollector()->MaxResources(),
              controller->gameConfig->maxNumberOfWoodsForFarmer);
    Reset();

    controller->UnitCollidedWithResource(*farmer, *TileAt(4, 2)->ResourceItem());
    runtime.RunFrames(2);
    EXPECT_EQ(farmer->ResourceCollector()->CurrentResources(), 1);
    // Searches the log instead of comparing it whole, because the match is running again and other
    // units may add events of their own.
    EXPECT_NE(std::find(events.begin(), events.end(), "Wood M pickup 1"), events.end());
}

// A castle standing on land its enemy took from under it, taken back by its owner, is still
// the enemy's to destroy: the match goes on to its end.
TEST_F(MatchEndTest, CastleRetakenByItsOwnerStillFallsToTheEnemyAndTheMatchEnds) {
    Load(kTwoPlayerLevel);
    Building* redCastle = BuildingAt(0, 0);
    Tile* under = TileAt(0, 0);
    // A human unit takes the tile under Red's castle, which costs the castle a life but leaves it
    // standing.
    controller->UnitCollidedWithTile(*HomeUnit(2, 5), *under);
    ASSERT_EQ(under->GetOwner(), Player::Main);
    ASSERT_EQ(redCastle->NumberOfLives(), 2);
    // The owner takes the tile back. This must neither cost another life nor put Red out.
    controller->UnitCollidedWithTile(*HomeUnit(2, 0), *under);
    ASSERT_EQ(under->GetOwner(), Player::Red);
    EXPECT_EQ(redCastle->NumberOfLives(), 2);
    EXPECT_TRUE(controller->HasPlayer(Player::Red));
    Reset();

    Fell(Player::Red, Player::Main);
    const auto breaks = RunChecked(3.0, [&] { return !Matching("End").empty(); });
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(breaks.empty()) << breaks.front();
    EXPECT_EQ(Matching("Eliminated"), (std::vector<std::string>{"Eliminated R by M"}));
    EXPECT_EQ(Matching("End"), (std::vector<std::string>{"End win"}));
}

// Purple falls to Red, and Red falls to the human while Purple's land is still going over: the
// rest of Purple's land goes to the human, who then holds every tile and wins.
TEST_F(MatchEndTest, DestroyerFallingDuringItsHandOverPassesTheRestOn) {
    // Purple holds eight tiles and Red only one, so Purple's hand-over is long enough for Red to
    // fall in the middle of it.
    Load(R"({"cameraSize": 7, "tiles": ["R.PPPP", "..PPPP", "......", "MM...."],
             "contents": [{"at": [0, 0], "type": "castle"}, {"at": [5, 0], "type": "castle"},
                          {"at": [0, 3], "type": "castle"}]})");
    const float offset = controller->gameConfig->recoveryTimeOffset;
    Fell(Player::Purple, Player::Red);
    ASSERT_EQ(TileAt(5, 0)->GetOwner(), Player::Red);
    // Half a step: Purple's castle tile is already Red's, and the next tile has not yet gone over.
    runtime.RunFor(offset / 2);
    Fell(Player::Red, Player::Main);
    ASSERT_TRUE(controller->HasPlayer(Player::Red));

    // The human's units take every tile Red still gets, so Red's own hand-over runs out first.
    const auto takeRedLand = [&] {
        // Once Red is out there is nothing left to take from it, and Purple's remaining tiles must
        // reach the human without this help.
        if (!controller->HasPlayer(Player::Red)) return;
        for (Tile* tile : controller->Tiles())
            if (tile->GetOwner() == Player::Red)
                controller->ConquerTile(Player::Main, nullptr, *tile, true, false, false, false);
    };
    // Red's land is taken before each frame's check, so the records must be consistent after every
    // one of these conquests too.
    const auto breaks = RunChecked(
        3.0, [&] { return !controller->HasPlayer(Player::Purple); }, takeRedLand);
    EXPECT_TRUE(breaks.empty()) << breaks.front();
    EXPECT_FALSE(controller->HasPlayer(Player::Red));
    EXPECT_FALSE(controller->HasPlayer(Player::Purple));
    // Red went out before Purple's land was all over.
    const auto eliminated = Matching("Eliminated");
    // Red goes first although Purple fell first. Purple's entry still names Red, the one who
    // destroyed it, even though the human got the rest of the land.
    EXPECT_EQ(eliminated, (std::vector<std::string>{"Eliminated R by M", "Eliminated P by R"}));
    // Tile 2,1 lies three columns and a row from Purple's castle, farther than its other tiles, so
    // it comes late and passes straight to the human.
    EXPECT_NE(std::find(events.begin(), events.end(), "Handover 2,1 P>M"), events.end());
    for (Tile* tile : controller->Tiles())
        if (tile->HasOwner()) {
            EXPECT_EQ(tile->GetOwner(), Player::Main) << TileName(tile);
            EXPECT_TRUE(Record(Player::Main).HasTile(*tile)) << TileName(tile);
        }
    // The run above stops on the frame Purple goes out; a few more frames give the win time to be
    // reported, and a second one time to show up.
    runtime.RunFor(0.1);
    EXPECT_EQ(Matching("End"), (std::vector<std::string>{"End win"}));
}

TEST_F(MatchEndTest, WithoutAHumanCastleThereIsNoSecondChance) {
    // Only Red has a castle here, so there is no place to bring the human back to.
    Load(
        R"({"cameraSize": 7, "tiles": ["R.", ".."], "contents": [{"at": [0, 0], "type": "castle"}]})");
    TakeTheSecondChance();
    Engine::LogCapture log;
    // Called directly, since without a castle the human can't fall in the usual way.
    controller->ShowLostScreen();
    runtime.RunFor(3.0);
    // The recovery is attempted and gives up with an error in the log, and no human player
    // appears.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RecoverPlayer"));
    EXPECT_FALSE(controller->HasPlayer(Player::Main));
}

TEST_F(MatchEndTest, ForceDestroyPlayersTakesOneLifeFromEachListedCastle) {
    Load(kThreePlayerLevel);
    // No destroyer is named in the call. Each listed castle goes from 3 lives to 2, and the
    // human's, not listed, keeps its 3.
    controller->ForceDestroyPlayers({Player::Red, Player::Purple});
    EXPECT_EQ(Record(Player::Red).Castle()->NumberOfLives(), 2);
    EXPECT_EQ(Record(Player::Purple).Castle()->NumberOfLives(), 2);
    EXPECT_EQ(Record(Player::Main).Castle()->NumberOfLives(), 3);
    // With the human listed, the first other player in the dictionary is the destroyer.
    controller->ForceDestroyPlayers({Player::Main});
    EXPECT_EQ(Record(Player::Main).Castle()->NumberOfLives(), 2);
}

// Level 1 of the shipped game, played by the bots and the walking units alone for two minutes.
TEST_F(RulesTest, TwoMinutesOfLevelOneKeepTheRecordsConsistent) {
    // A fixed seed, so that a fault found in one run can be found again in the next.
    Engine::Random::InitState(7);
    std::vector<std::string> faults;
    int frame = 0;
    const auto check = [&]() {
        // Looks at every 15th frame only, which keeps two minutes of play affordable; returning
        // false lets the run go on.
        if (++frame % 15 != 0) return false;
        for (const Player player : controller->Players()) {
            const PlayerData& record = Record(player);
            if (record.Coins() < 0 || record.Woods() < 0)
                faults.push_back(fmt::format("{} has a negative stock", Letter(player)));
            // Checks from record to tile: whatever a player lists must name that player as owner.
            // The loop further down checks the other way round.
            for (const auto& tile : record.Tiles())
                if (tile && tile->GetOwner() != player)
                    faults.push_back(fmt::format("{} lists {} owned by {}", Letter(player),
                                                 TileName(tile.Get()), Letter(tile->GetOwner())));
            for (const auto& unit : record.Units())
                if (unit && unit->Player() != player)
                    faults.push_back(fmt::format("{} lists a unit of {}", Letter(player),
                                                 Letter(unit->Player())));
        }
        for (Tile* tile : controller->Tiles()) {
            int holders = 0;
            for (const Player player : controller->Players())
                holders += Record(player).HasTile(*tile) ? 1 : 0;
            // An owned tile must be in exactly one record and an unowned one in none. A tile left
            // in its old owner's list after a conquest gives 2 instead of 1.
            if (holders != (tile->HasOwner() ? 1 : 0))
                faults.push_back(fmt::format("{} of {} is in {} records", TileName(tile),
                                             Letter(tile->GetOwner()), holders));
        }
        // Starts from the scene instead of the records, because a unit missing from every record
        // could not be found through them. Fallen units are skipped, as they are no longer
        // movable.
        for (Unit* unit : controller->unitsContainer->gameObject().GetComponentsInChildren<Unit>())
            if (unit->isMovable && !InPlay(*unit))
                faults.push_back(
                    fmt::format("a live unit of {} has no record", Letter(unit->Player())));
        // Stops after more than 20 entries. A lasting fault is added again at every look, so the
        // number is not a count of different faults.
        return faults.size() > 20;
    };
    runtime.RunFor(120.0, check);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    // Without any event the checks above would pass on a match in which nothing happened.
    EXPECT_FALSE(events.empty());
}

}  // namespace
}  // namespace RulesTests

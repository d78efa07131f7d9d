/*
 * Checks a tile's links, ownership and contents through its public calls, on small grids and
 * single tiles built by the shared fixture. The search tests compare tile names in order, since
 * the order of the results is part of what callers get. The ownership tests follow the conquest
 * event and the platform material, and the content tests follow buildings and trees through the
 * tile's object container. The last two cover units entering the tile's trigger volume and the
 * mark that shows whether a building may be placed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/TileBuildingsMarks.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;

// Turning tiles into names keeps their order and makes a failed comparison readable, where raw
// pointers would say nothing.
std::vector<std::string> Names(const std::vector<Tile*>& tiles) {
    std::vector<std::string> names;
    for (const Tile* t : tiles) names.push_back(t->gameObject().name());
    return names;
}

class TileTest : public BoardTest {};

TEST_F(TileTest, ClosestTilesComeByRingsAndIncludeTheTileItself) {
    auto grid = MakeGrid(5, 5);
    // Each tile adds its neighbours in the order forward, right, backward, left. The first four
    // come from tile 2,2 itself; the next four come from tile 2,3, whose backward link leads to
    // 2,2 and so brings the starting tile into its own result.
    const std::vector<std::string> expected{"tile 2,3", "tile 3,2", "tile 2,1", "tile 1,2",
                                            "tile 2,4", "tile 3,3", "tile 2,2", "tile 1,3"};
    EXPECT_EQ(Names(grid[2][2]->GetClosestTiles(8)), expected);
}

TEST_F(TileTest, ClosestTilesAtTheEdgeAndForEveryCount) {
    auto grid = MakeGrid(3, 3);
    Tile* corner = grid[0][0];
    // Missing neighbours are skipped: the corner offers only 0,1 and 1,0, and then 0,1 adds 0,2
    // and 1,1. The corner itself would come next, but the count of 4 is already reached.
    EXPECT_EQ(Names(corner->GetClosestTiles(4)),
              (std::vector<std::string>{"tile 0,1", "tile 1,0", "tile 0,2", "tile 1,1"}));
    EXPECT_TRUE(corner->GetClosestTiles(0).empty());
    EXPECT_TRUE(corner->GetClosestTiles(-3).empty());

    // Asking for more than the grid holds ends the search once nothing new can be reached, without
    // repeating a tile to fill the count.
    const std::vector<Tile*> all = corner->GetClosestTiles(100);
    EXPECT_EQ(all.size(), 9u) << "every reachable tile once";
    for (const auto& column : grid)
        for (Tile* t : column) EXPECT_EQ(std::count(all.begin(), all.end(), t), 1) << t->name();

    Tile* lonely = MakeTile("lonely", Engine::Vector3(10, 0, 10));
    // The starting tile is found only through a neighbour's link, so a tile without links gets an
    // empty list and not itself.
    EXPECT_TRUE(lonely->GetClosestTiles(8).empty());
}

TEST_F(TileTest, ClosestTilesMissTheTileWhenNoLinkLeadsBack) {
    Tile* a = MakeTile("a", Engine::Vector3(0, 0, 0));
    Tile* b = MakeTile("b", Engine::Vector3(0, 0, 1));
    a->forwardTile = b;  // b does not link back
    EXPECT_EQ(Names(a->GetClosestTiles(8)), std::vector<std::string>{"b"});
}

TEST_F(TileTest, BordersTilesListExistingNeighboursBackwardForwardLeftRight) {
    auto grid = MakeGrid(3, 3);
    // The order here, backward, forward, left, right, differs from the one used by the
    // closest-tiles search, so the two results cannot stand in for each other.
    EXPECT_EQ(Names(grid[0][0]->GetBordersTiles()),
              (std::vector<std::string>{"tile 0,1", "tile 1,0"}));
    EXPECT_EQ(Names(grid[1][0]->GetBordersTiles()),
              (std::vector<std::string>{"tile 1,1", "tile 0,0", "tile 2,0"}));
    EXPECT_EQ(Names(grid[1][1]->GetBordersTiles()),
              (std::vector<std::string>{"tile 1,0", "tile 1,2", "tile 0,1", "tile 2,1"}));
}

TEST_F(TileTest, OwnWithRaisesBeforeTheOwnerChangesAndOnlyOnAChange) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero, Player::Main);
    std::vector<std::pair<Player, Player>> seen;  // (owner seen by the handler, argument)
    // The handler reads the owner while the event is running. Seeing Main paired with Red proves
    // that listeners can still ask who is losing the tile.
    auto subscription = tile->onTileConquered.Subscribe(
        [&](Player next) { seen.emplace_back(tile->GetOwner(), next); });

    tile->OwnWith(Player::Red, nullptr, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(Player::Main, Player::Red));
    EXPECT_EQ(tile->GetOwner(), Player::Red);
    EXPECT_EQ(Platform(*tile)->material(), materials.red);

    // Same owner: no event, but the look is refreshed.
    Platform(*tile)->SetMaterial(materials.yellow);
    tile->OwnWith(Player::Red, nullptr, false);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Platform(*tile)->material(), materials.red);

    // Losing the owner counts as a change like any other, so the event is raised a second time.
    tile->OwnWith(Player::None, nullptr, false);
    EXPECT_TRUE(tile->GetIsUnowned());
    EXPECT_EQ(Platform(*tile)->material(), materials.unowned);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TileTest, StartAppliesTheAuthoredOwnerWithoutAnEvent) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero, Player::Purple);
    int raised = 0;
    // The subscription is made before the first frame, so an event raised by Start would be
    // counted.
    auto subscription = tile->onTileConquered.Subscribe([&](Player) { ++raised; });
    runtime.RunFrames(1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Platform(*tile)->material(), materials.purple);
}

TEST_F(TileTest, AnimatedConquestOfATreeTileAppliesTheColourAtOnce) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero);
    auto* tree = Engine::GameObject::Create("tree")->AddComponent<Gameplay::ResourceItem>();
    tile->SetTree(*tree);
    // Animation is requested but no frame is run, so the material must already be set when the
    // call returns.
    tile->OwnWith(Player::Yellow, nullptr, true);
    EXPECT_EQ(Platform(*tile)->material(), materials.yellow);
    EXPECT_FALSE(tile->IsEmpty());
    EXPECT_TRUE(tile->HasResource());
    EXPECT_EQ(tree->transform().parent(), tile->ObjectContainer());
}

TEST_F(TileTest, ContentIsFoundInTheContainerAndBuildingsAreParentedThere) {
    Tile* tile = MakeTile("t", Engine::Vector3(2, 0, 3));
    EXPECT_FALSE(tile->HasContent());
    Engine::GameObject* stone = Engine::GameObject::Create("stone", tile->ObjectContainer());
    EXPECT_TRUE(tile->HasContent()) << "any child counts";
    // IsEmpty looks at assigned buildings and resources, not at children, so the stone leaves the
    // tile empty even though it has content.
    EXPECT_TRUE(tile->IsEmpty());

    auto* building =
        Engine::GameObject::Create("farm")->AddComponent<Gameplay::Buildings::Building>();
    // These odd values show what SetBuilding resets: position and scale return to their defaults
    // under the container, while the 45 degree turn survives.
    building->transform().SetPosition(Engine::Vector3(9, 9, 9));
    building->transform().SetLocalScale(Engine::Vector3(3, 3, 3));
    building->transform().SetRotation(Engine::Quaternion::Euler(0, 45, 0));
    tile->SetBuilding(*building);
    EXPECT_EQ(tile->Building(), building);
    EXPECT_EQ(building->Tile(), tile);
    EXPECT_EQ(building->transform().parent(), tile->ObjectContainer());
    EXPECT_EQ(building->transform().localPosition(), Engine::Vector3::zero);
    EXPECT_EQ(building->transform().localScale(), Engine::Vector3::one);
    EXPECT_NEAR(building->transform().eulerAngles().y, 45.0f, 1e-3f);

    // Removing a building only drops the tile's reference. The object lives on inside the
    // container, which is how AssignIfHasContent finds it again below.
    tile->RemoveBuilding();
    EXPECT_FALSE(tile->HasBuilding());
    EXPECT_TRUE(building->IsAlive());

    // At level start the tile finds what the template put in its container.
    auto* tree = Engine::GameObject::Create("tree", &stone->transform())
                     ->AddComponent<Gameplay::ResourceItem>();
    // The tree hangs under the stone and not directly under the container, so the search has to go
    // deeper than the first level.
    tile->AssignIfHasContent();
    EXPECT_EQ(tile->Building(), building);
    EXPECT_EQ(tile->ResourceItem(), tree);
    EXPECT_EQ(tree->Tile(), tile);

    tile->ClearObjectContainer();
    EXPECT_FALSE(stone->IsAlive()) << "the first child goes at once";
}

TEST_F(TileTest, TileVolumeListsAUnitOnceAndForgetsItWhenItDies) {
    Tile* tile = MakeTile("t", Engine::Vector3::zero);
    Gameplay::Tiles::TileCollider& volume = *tile->tileCollider;
    Engine::GameObject* go = Engine::GameObject::Create("farmer");
    auto* unit = go->AddComponent<Gameplay::Units::Unit>();
    auto* first = go->AddComponent<Engine::SphereCollider>();
    auto* second = go->AddComponent<Engine::SphereCollider>();

    // Both spheres belong to one unit, so the second entry must not list it again. The first exit
    // then removes the unit, although the second sphere has not left.
    volume.OnTriggerEnter(*first);
    volume.OnTriggerEnter(*second);
    ASSERT_EQ(tile->CurrentUnits().size(), 1u);
    EXPECT_EQ(tile->CurrentUnits()[0], unit);
    EXPECT_EQ(unit->TileColliders().size(), 1u);

    volume.OnTriggerExit(*first);
    EXPECT_TRUE(tile->CurrentUnits().empty());
    EXPECT_TRUE(unit->TileColliders().empty());

    volume.AddUnit(*unit);
    // This call clears only the tile's side; the unit still holds the volume in its own list.
    volume.UnitDestroyed(*unit);
    EXPECT_TRUE(tile->CurrentUnits().empty());
    EXPECT_EQ(unit->TileColliders().size(), 1u) << "no call back to the unit";

    volume.AddUnit(*unit);
    Engine::DestroyImmediate(go);
    EXPECT_TRUE(tile->CurrentUnits().empty());
}

TEST_F(TileTest, PlacementMarkFollowsTheTileAndShowsOnePiece) {
    Tile* tile = MakeTile("t", Engine::Vector3(4.25f, 0.3f, -2.0f));
    Engine::GameObject* go = Engine::GameObject::Create("mark");
    auto* mark = go->AddComponent<Gameplay::Tiles::TileBuildingsMarks>();
    mark->outline = Engine::GameObject::Create("outline", &go->transform());
    mark->redCross = Engine::GameObject::Create("cross", &go->transform());

    mark->Init(Engine::Vector3(7.0f, 0.6f, 0.1f), Engine::Vector3(0.9f, 1.0f, 0.9f));
    EXPECT_EQ(go->transform().localScale(), Engine::Vector3(0.9f, 1.0f, 0.9f));
    // The mark takes x and z from the tile and adds only the z offset, giving -1.9. Its height is
    // the 0.6 passed to Init, not added to the tile's 0.3, and the x offset of 7 has no effect.
    mark->SetToTile(*tile);
    EXPECT_EQ(go->transform().position(), Engine::Vector3(4.25f, 0.6f, -2.0f + 0.1f));

    struct Case {
        bool isActive, isCanBuild, outline, cross;
    };
    // Whether building is allowed matters only while the mark is active; an inactive mark hides
    // both pieces.
    for (const Case c : {Case{true, true, true, false}, Case{true, false, false, true},
                         Case{false, true, false, false}, Case{false, false, false, false}}) {
        mark->SetActive(c.isActive, c.isCanBuild);
        EXPECT_EQ(mark->outline->activeSelf(), c.outline) << c.isActive << c.isCanBuild;
        EXPECT_EQ(mark->redCross->activeSelf(), c.cross) << c.isActive << c.isCanBuild;
    }
}

}  // namespace
}  // namespace BoardTests

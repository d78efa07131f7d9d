/*
 * Builds boards from level text and level files and checks the objects that result: neighbour
 * links, border walls, colliders and layers, contents, units and the look of the tiles. The main
 * fixture parses one small board with two holes and builds it anew for each test, and the tests
 * find tiles by grid cell through TileAt. Row 0 is the far side of the board, so a tile's forward
 * neighbour is in the row before it. Two tests work without the fixture and check how levels are
 * loaded by name and by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Resources.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Content/LevelBuilder.h"
#include "game/Content/LevelLoader.h"
#include "game/Data/GameConfig.h"
#include "game/Data/LevelData.h"
#include "game/Data/LevelTemplates.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileCollider.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Gameplay/TilesContainer.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Utils/SceneObjectRef.h"
#include "tests/support/ScratchAssets.h"

namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::LayerMask;
using Engine::Vector3;
using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;
using Gameplay::Units::UnitType;

// Holes at [1,1] and [3,0]; Main bottom left, Red top left.
constexpr const char* kLevel = R"({
  "cameraSize": 5,
  "tiles": ["RR.#", ".#..", "M...", "MM.."],
  "contents": [
    {"at": [0, 0], "type": "castle"},
    {"at": [0, 3], "type": "castle"},
    {"at": [1, 3], "type": "tower"},
    {"at": [2, 1], "type": "tree"}
  ],
  "units": [{"type": "spy", "home": [1, 3], "at": [2, 2]}],
  "bots": {"red": {"checkTime": 3, "maxFarms": 1, "maxTowers": 1, "maxSpyShelters": 1}}
})";

class LevelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        // Must come before the templates are made and the board is built, because their objects
        // are placed on these layers.
        Content::Layers::Register();
        auto parsed = Content::LevelLoader::ParseText(kLevel, "Test.json", "Test Level");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // board that was not parsed.
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        level = parsed.value();
        templates = std::make_shared<Content::GameTemplates>(Content::TemplateSettings{});
        Engine::ConstructionScope scope;
        root = Content::LevelBuilder::Build(level, *templates, nullptr);
    }
    void TearDown() override {
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    // Finds a tile by its world position, not by its links, so it can serve as an independent
    // check of them. Holes and cells outside the grid give null: TileAt(-1, 0) is a valid way to
    // ask for a neighbour that must not exist.
    Tile* TileAt(int column, int row) const {
        Vector3 p = level.BoardPosition(static_cast<float>(column), static_cast<float>(row));
        for (Tile* t : root->GetComponentsInChildren<Tile>()) {
            Vector3 q = t->transform().position();
            if (std::abs(q.x - p.x) < 1e-4f && std::abs(q.z - p.z) < 1e-4f) return t;
        }
        return nullptr;
    }

    // The border boxes that hold a world point (x, z) on the units' plane.
    int BordersAt(const Vector3& p) const {
        int n = 0;
        for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>()) {
            // Tiles and buildings have boxes too, so only those on the border layer count.
            if (box->gameObject().layer() != Content::Layers::Border) continue;
            Vector3 c = box->transform().position();
            Vector3 h = box->size() * 0.5f;
            // The comparisons are strict, so a point exactly on a face is outside. Height counts
            // as well: a wall that passed above or below the units would not be found.
            if (std::abs(p.x - c.x) < h.x && std::abs(p.z - c.z) < h.z && std::abs(p.y - c.y) < h.y)
                ++n;
        }
        return n;
    }

    // As a member, the runtime is constructed before SetUp and destroyed after TearDown, so it is
    // there while the board is built and cleared.
    Engine::Runtime runtime;
    Content::LevelFile level;
    std::shared_ptr<Content::GameTemplates> templates;
    GameObject* root = nullptr;
};

TEST_F(LevelBuilderTest, RootCarriesTheLevelDataAndTheTilesParent) {
    auto* data = root->GetComponent<Data::LevelData>();
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->CameraSize(), 5.0f);
    EXPECT_EQ(data->RedBotData().maxSpyShelters, 1);
    EXPECT_FLOAT_EQ(data->RedBotData().checkTime, 3.0f);
    auto* container = root->GetComponentInChildren<Gameplay::TilesContainer>();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->transform().childCount(), level.TileCount());
    // The board has 4 x 4 cells and two holes, which leaves 14 tiles. The literal also checks
    // TileCount(), which the line above takes on trust.
    EXPECT_EQ(static_cast<int>(root->GetComponentsInChildren<Tile>().size()), 14);
}

TEST_F(LevelBuilderTest, NeighbourLinksFollowTheGridAndArePaired) {
    for (int row = 0; row < level.rows; ++row) {
        for (int column = 0; column < level.columns; ++column) {
            SCOPED_TRACE(testing::Message() << "[" << column << "," << row << "]");
            Tile* tile = TileAt(column, row);
            // Holds both ways: a cell with a tile in the text must have one on the board, and a
            // hole must have none.
            ASSERT_EQ(tile != nullptr, level.IsTile(column, row));
            if (!tile) continue;
            // At row 0 the lookup goes to row -1 and gives null, so the same four lines also check
            // that links end at the edges and holes.
            EXPECT_EQ(tile->ForwardTile(), TileAt(column, row - 1));
            EXPECT_EQ(tile->BackwardTile(), TileAt(column, row + 1));
            EXPECT_EQ(tile->RightTile(), TileAt(column + 1, row));
            EXPECT_EQ(tile->LeftTile(), TileAt(column - 1, row));
            if (Tile* f = tile->ForwardTile()) {
                // Pairs are tested from the forward and right links only; each backward or left
                // link is the other end of one of these.
                EXPECT_EQ(f->BackwardTile(), tile);
                EXPECT_NEAR(f->transform().position().z - tile->transform().position().z, 1.0f,
                            1e-5f);
            }
            if (Tile* r = tile->RightTile()) {
                EXPECT_EQ(r->LeftTile(), tile);
                EXPECT_NEAR(r->transform().position().x - tile->transform().position().x, 1.0f,
                            1e-5f);
            }
        }
    }
    // Around the hole at [1,1]: every side facing it is open.
    EXPECT_EQ(TileAt(1, 0)->BackwardTile(), nullptr);
    EXPECT_EQ(TileAt(1, 2)->ForwardTile(), nullptr);
    EXPECT_EQ(TileAt(0, 1)->RightTile(), nullptr);
    EXPECT_EQ(TileAt(2, 1)->LeftTile(), nullptr);
}

TEST_F(LevelBuilderTest, BordersCloseTheEdgesAndTheHolesButNoTile) {
    // Goes one cell beyond the grid on each side to cover the outer walls too. For this board that
    // makes 36 cells, of which the 14 tiles must have no border and the other 22 exactly one.
    for (int row = -1; row <= level.rows; ++row) {
        for (int column = -1; column <= level.columns; ++column) {
            SCOPED_TRACE(testing::Message() << "[" << column << "," << row << "]");
            Vector3 centre =
                level.BoardPosition(static_cast<float>(column), static_cast<float>(row));
            // Exactly one box per closed cell: a gap fails this check, and so do two walls laid
            // over each other.
            EXPECT_EQ(BordersAt(centre), level.IsTile(column, row) ? 0 : 1);
        }
    }
    for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>()) {
        if (box->gameObject().layer() != Content::Layers::Border) continue;
        // A trigger would let units pass through, and a rigidbody could be pushed away, so the
        // walls must have neither.
        EXPECT_FALSE(box->isTrigger());
        EXPECT_EQ(box->attachedRigidbody(), nullptr);
    }
}

TEST_F(LevelBuilderTest, TilesCarryTheCollidersTheUnitsAndTheInputExpect) {
    const int tileLayer = LayerMask::NameToLayer("Tile");
    const int tapableLayer = LayerMask::NameToLayer("Tapable");
    // A negative number means that the name is not registered, and the layer comparisons below
    // would then prove nothing.
    ASSERT_GE(tileLayer, 0);
    ASSERT_GE(tapableLayer, 0);
    for (Tile* tile : root->GetComponentsInChildren<Tile>()) {
        SCOPED_TRACE(tile->gameObject().name());
        auto* box = tile->boxCollider.Get();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        EXPECT_EQ(box->attachedRigidbody(), nullptr);
        EXPECT_EQ(box->gameObject().layer(), tileLayer);
        // A hit reports the collider's object; this reference leads from there to the tile itself.
        auto* ref = box->gameObject().GetComponent<Utils::SceneObjectRef>();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->RefObject.Get(), &tile->gameObject());
        // The contact normals read the box from its own transform: it must sit on the tile.
        EXPECT_EQ(box->center(), Vector3::zero);
        EXPECT_EQ(box->transform().position(), tile->transform().position());

        // The tile has a second box besides the solid one. It is a trigger, so it notices bodies
        // without stopping them.
        auto* volume = tile->tileCollider.Get();
        ASSERT_NE(volume, nullptr);
        auto* volumeBox = volume->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(volumeBox, nullptr);
        EXPECT_TRUE(volumeBox->isTrigger());
        EXPECT_NE(volumeBox, box);

        // Only direct children are counted. There must be exactly one with a collider on the tap
        // layer, and its parent must be the tile, since that is the way from a tap to its tile.
        int tapables = 0;
        for (Engine::Transform* child : tile->transform().children()) {
            if (child->gameObject().layer() != tapableLayer) continue;
            ++tapables;
            EXPECT_NE(child->gameObject().GetComponent<Engine::Collider>(), nullptr);
            EXPECT_EQ(child->parent()->gameObject().GetComponent<Tile>(), tile);
        }
        EXPECT_EQ(tapables, 1);
        EXPECT_NE(tile->ObjectContainer(), nullptr);
    }
    // One sample for each kind of letter in the text: R, M and the dot for land without an owner.
    EXPECT_EQ(TileAt(0, 0)->owner, Player::Red);
    EXPECT_EQ(TileAt(0, 3)->owner, Player::Main);
    EXPECT_EQ(TileAt(2, 0)->owner, Player::None);
}

TEST_F(LevelBuilderTest, ContentsStandInTheirTilesContainers) {
    struct Expect {
        int column, row;
        BuildingType type;
        Player owner;
        int lives;
        UnitType unit;
    };
    // The level text names no owner for a building; it follows from the letter of the tile
    // beneath. The castle at [0, 0] stands on an R and so is Red's. The unit follows from the
    // building's type: a farmer for a castle, a warrior for a tower.
    const Expect expected[] = {
        {0, 0, BuildingType::Castle, Player::Red, 3, UnitType::Farmer},
        {0, 3, BuildingType::Castle, Player::Main, 3, UnitType::Farmer},
        {1, 3, BuildingType::Tower, Player::Main, 1, UnitType::Warrior},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(testing::Message() << "[" << e.column << "," << e.row << "]");
        Tile* tile = TileAt(e.column, e.row);
        Building* building = tile->Building();
        ASSERT_NE(building, nullptr);
        // The links must agree in both directions, from tile to building to unit and back, because
        // code may start from any of the three.
        EXPECT_EQ(building->transform().parent(), tile->ObjectContainer());
        EXPECT_EQ(building->Tile(), tile);
        EXPECT_EQ(building->Type(), e.type);
        EXPECT_EQ(building->Owner(), e.owner);
        EXPECT_EQ(building->NumberOfLives(), e.lives);
        Unit* unit = building->Unit();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->UnitType(), e.unit);
        EXPECT_EQ(unit->Building(), building);
        EXPECT_EQ(unit->Player(), e.owner);
        auto* collider = building->boxCollider.Get();
        ASSERT_NE(collider, nullptr);
        auto* ref = collider->gameObject().GetComponent<Utils::SceneObjectRef>();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->RefObject.Get(), &building->gameObject());
    }
    Tile* treeTile = TileAt(2, 1);
    ASSERT_TRUE(treeTile->HasResource());
    // A tree is a resource, not a building, so the two queries must differ on the same tile.
    EXPECT_FALSE(treeTile->HasBuilding());
    EXPECT_EQ(treeTile->ResourceItem()->transform().parent(), treeTile->ObjectContainer());

    // The extra spy stands where the file puts it and belongs to the tower.
    std::vector<Unit*> spies;
    for (Unit* u : root->GetComponentsInChildren<Unit>())
        if (u->IsSpy()) spies.push_back(u);
    // The tower's own unit is a warrior, so the one spy found must be the one listed in the text.
    ASSERT_EQ(spies.size(), 1u);
    // The spy's home at [1, 3] decides its building and owner, while `at` gives only its position:
    // it stands on [2, 2], a tile that belongs to nobody, and is still Main's.
    EXPECT_EQ(spies[0]->Building(), TileAt(1, 3)->Building());
    EXPECT_EQ(spies[0]->Player(), Player::Main);
    Vector3 at = spies[0]->transform().position();
    EXPECT_NEAR(at.x, level.BoardPosition(2, 2).x, 1e-5f);
    EXPECT_NEAR(at.z, level.BoardPosition(2, 2).z, 1e-5f);
}

TEST_F(LevelBuilderTest, UnitsAreMovedByCodeAndTappable) {
    const int tapLayer = Content::Layers::UnitTap;
    for (Unit* unit : root->GetComponentsInChildren<Unit>()) {
        SCOPED_TRACE(unit->gameObject().name());
        auto* body = unit->gameObject().GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // Movement comes from the unit's own code, and gravity would add a fall to it.
        EXPECT_FALSE(body->useGravity);
        EXPECT_NE(unit->sphereCollider.Get(), nullptr);
        EXPECT_FLOAT_EQ(unit->sphereCollider->radius(), 0.25f);
        EXPECT_EQ(unit->speed, Vector3(2.0f, 0.0f, 2.5f));
        // One object under the unit has to meet all three conditions at once: the tap layer, a
        // reference back to this unit and a collider. Meeting them on separate objects is not
        // enough.
        bool tappable = false;
        for (auto* ref : unit->gameObject().GetComponentsInChildren<Utils::SceneObjectRef>())
            tappable = tappable || (ref->gameObject().layer() == tapLayer &&
                                    ref->RefObject.Get() == &unit->gameObject() &&
                                    ref->gameObject().GetComponent<Engine::Collider>());
        EXPECT_TRUE(tappable);
        // The layer must be part of the tap mask too, or a tap would pass through the unit even
        // with its collider in place.
        EXPECT_TRUE(Engine::LayerMask(Content::Layers::TapMask()).Contains(tapLayer));
    }
}

TEST_F(LevelBuilderTest, DragSurfaceLiesUnderTheWholeBoard) {
    const int layer = LayerMask::NameToLayer("Drag and Drop");
    ASSERT_GE(layer, 0);
    Engine::RaycastHit hit;
    for (Tile* tile : root->GetComponentsInChildren<Tile>()) {
        // The ray starts well above the tile and goes straight down. Its mask holds the drag layer
        // alone, so the tile's own boxes on the way cannot count as the hit.
        Vector3 above = tile->transform().position() + Vector3(0.0f, 10.0f, 0.0f);
        EXPECT_TRUE(Engine::Physics::Raycast(above, Vector3(0, -1, 0), hit,
                                             Engine::Physics::kInfinity, 1 << layer));
    }
}

TEST(LevelTemplatesTest, BrokenLevelLogsTheErrorAndGivesAnEmptyTemplate) {
    Engine::ScratchAssets assets;
    // Columns count from zero: M is a known owner at column 0, and G at column 1 is the first
    // letter that is not.
    assets.Write("levels/Level 7.json", R"({"cameraSize": 4, "tiles": ["MG"]})");
    Engine::LogCapture log;
    // A level that cannot be read is reported through the log and an invalid template, so callers
    // have to ask IsValid() before they instantiate it.
    Data::LevelTemplate t = Data::LoadLevelTemplate("Level 7");
    EXPECT_FALSE(t.IsValid());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Level 7.json: /tiles/0: unknown owner \"G\" at column 1"));
}

// The first pass plays levels 1 to 40, then 8 to 40 repeat; each index builds its own file.
TEST(LevelTemplatesTest, ConfigLoadsLevelsByIndex) {
    Engine::Runtime runtime;
    auto config = Data::GameConfig::Load("GameConfig");
    ASSERT_NE(config, nullptr);
    // Up to index 39 the level number is the index plus 1. From 40 on, the 33 levels from 8 to 40
    // repeat, so the number is 8 + (index - 40) % 33: index 72 gives 8 + 32 = 40, and index 73
    // starts again at 8.
    const std::pair<int, int> cases[] = {{0, 1}, {39, 40}, {40, 8}, {72, 40}, {73, 8}};
    for (const auto& [index, number] : cases) {
        SCOPED_TRACE(testing::Message() << "index " << index);
        const std::string name = "Level " + std::to_string(number);
        const auto file = Content::LevelLoader::Load(name);
        ASSERT_TRUE(file.ok()) << file.error();
        Data::LevelTemplate level = config->GetLevelForIndex(index);
        ASSERT_TRUE(level.IsValid());
        EXPECT_FLOAT_EQ(level.cameraSize, file.value().cameraSize);
        EXPECT_FLOAT_EQ(level.redBotData.checkTime, file.value().redBotData.checkTime);
        // The template has to be instantiated to see which level it builds. The object's name
        // settles that, since several levels could share a camera size or check time.
        Data::LevelData* data = Engine::Instantiate(level.objectTemplate, nullptr);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->gameObject().name(), name);
        EXPECT_FLOAT_EQ(data->CameraSize(), file.value().cameraSize);
    }
    // There is no fixture here to clear the objects, so the test does it itself.
    Engine::ObjectRegistry::Instance().DestroyAll();
}

// The sides of a tile, as world directions on the board.
std::vector<Vector3> MissingSides(const Tile& tile) {
    // A side is open when its link is null, at the board's edge or beside a hole. An inner tile
    // gives an empty list, a tile without neighbours all four directions.
    std::vector<Vector3> sides;
    if (!tile.ForwardTile()) sides.push_back(Vector3::forward);
    if (!tile.RightTile()) sides.push_back(Vector3::right);
    if (!tile.BackwardTile()) sides.push_back(Vector3::back);
    if (!tile.LeftTile()) sides.push_back(Vector3::left);
    return sides;
}

// Compares with a tolerance, because directions that went through a rotation are not exact. A zero
// vector matches nothing, as each side is a vector of length 1.
bool Contains(const std::vector<Vector3>& sides, const Vector3& direction) {
    for (const Vector3& side : sides)
        if (Vector3::Distance(side, direction) < 1e-3f) return true;
    return false;
}

TEST_F(LevelBuilderTest, RoundedCornersDecorationsAndEdgeShadowsFaceTheOpenSides) {
    // Counts what was really checked; the last two lines fail if the board showed no rounded
    // corner or no decoration at all.
    int rounded = 0, decorated = 0;
    for (Tile* tile : root->GetComponentsInChildren<Tile>()) {
        SCOPED_TRACE(tile->gameObject().name() + " at " +
                     std::to_string(tile->transform().position().x) + ", " +
                     std::to_string(tile->transform().position().z));
        const auto missing = MissingSides(*tile);
        const auto& setter = *tile->componentsSetter;
        const Engine::MeshRenderer* platform = setter.GetCurrentPlatformRenderer();
        ASSERT_NE(platform, nullptr) << "every tile shows a platform";
        // The rounded models round their forward-left corner, and the forward-right one too.
        std::vector<Vector3> roundCorners;
        if (platform->mesh == "TileCorner1" || platform->mesh == "TileCorner2")
            roundCorners.push_back(Vector3(-1, 0, 1));
        if (platform->mesh == "TileCorner2") roundCorners.push_back(Vector3(1, 0, 1));
        for (const Vector3& corner : roundCorners) {
            // Turns the model's corner into board directions and tests its x and z parts as two
            // sides, both of which must be open. Under a quarter turn, (-1, 0, 1) becomes (1, 0,
            // 1), so the right and forward sides would have to be open. Rounding removes the small
            // errors left by the rotation.
            const Vector3 world = platform->transform().rotation() * corner;
            EXPECT_TRUE(Contains(missing, Vector3(std::round(world.x), 0, 0)) &&
                        Contains(missing, Vector3(0, 0, std::round(world.z))))
                << platform->gameObject().name() << " rounds a corner between neighbours";
            ++rounded;
        }
        for (const auto* stage : {&setter.mainPlaftformStage, &setter.oneCornerPlaftformStage,
                                  &setter.twoCornersPlaftformStage}) {
            // Stages that are not shown are passed over. So is a tile without neighbours, where
            // all directions are open and the check could not fail.
            if (!(*stage)->activeSelf() || missing.size() == 4) continue;
            const Vector3 open = (*stage)->transform().rotation() * Vector3::forward;
            EXPECT_TRUE(Contains(missing, Vector3(std::round(open.x), 0, std::round(open.z))))
                << (*stage)->name() << " faces a neighbour";
            ++decorated;
        }
        for (const auto* border : {&setter.forwardBorder, &setter.rightBorder,
                                   &setter.backwardBorder, &setter.leftBorder}) {
            if (!(*border)->activeSelf()) continue;
            auto* shadow = (*border)->GetComponentInChildren<Engine::MeshRenderer>();
            ASSERT_NE(shadow, nullptr);
            Vector3 out = shadow->transform().position() - tile->transform().position();
            // The shadow may lie at another height than the tile, and without this its direction
            // would tilt and match no side.
            out.y = 0.0f;
            EXPECT_TRUE(Contains(missing, out.normalized())) << (*border)->name();
            // A tile's edge is 0.5 from its centre, so the shadow's middle must lie farther out.
            EXPECT_GT(out.magnitude(), 0.5f) << "on the ground beyond the edge";
        }
    }
    EXPECT_GT(rounded, 0);
    EXPECT_GT(decorated, 0);
}

TEST_F(LevelBuilderTest, UnitsAreDrawnLargerThanTheirSpheresAndEverythingStandsOnAShadow) {
    const auto& settings = templates->Settings();
    int units = 0;
    for (Unit* unit : root->GetComponentsInChildren<Unit>()) {
        ASSERT_EQ(unit->renderers.size(), 1u);
        // The lossy scale includes the parents' scales, so this is the size as drawn.
        EXPECT_GT(unit->renderers[0]->transform().lossyScale().y, 1.3f);
        EXPECT_FLOAT_EQ(unit->sphereCollider->radius(),
                        settings.ForUnit(unit->unitType).sphereRadius)
            << "the sphere that meets the board keeps its size";
        // With a scale of one, the radius set on the collider is its true size on the board; the
        // larger drawing must not reach the collider through a shared parent.
        EXPECT_EQ(unit->sphereCollider->transform().lossyScale(), Vector3::one);
        ++units;
    }
    // An empty list would pass the loop above without checking anything.
    EXPECT_GT(units, 0);
    // Goes by the mesh name and searches the whole object, so it does not matter how deep the
    // shadow hangs.
    auto hasShadow = [](const GameObject& object) {
        for (auto* renderer : object.GetComponentsInChildren<Engine::MeshRenderer>())
            if (renderer->mesh == "Shadow") return true;
        return false;
    };
    for (Unit* unit : root->GetComponentsInChildren<Unit>())
        EXPECT_TRUE(hasShadow(unit->gameObject()));
    for (Building* building : root->GetComponentsInChildren<Building>())
        EXPECT_TRUE(hasShadow(building->gameObject())) << building->gameObject().name();
    for (auto* tree : root->GetComponentsInChildren<Gameplay::ResourceItem>())
        EXPECT_TRUE(hasShadow(tree->gameObject()));
}

}  // namespace

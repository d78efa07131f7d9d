/*
 * Checks that configuration the game cannot use is refused before a match starts, and that the
 * match scene built from "Level 1" agrees with its level file. The first test writes broken text
 * over files in a scratch copy of the assets and reads back the startup problem. The second runs
 * the real scene and holds its objects against a copy of the level it loads by itself. Its fixture
 * depends on state global to the process, namely physics, random numbers, scenes, objects and
 * preferences, and resets it around the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/rendering/Camera.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/LevelLoader.h"
#include "game/Content/MainScene.h"
#include "game/Gameplay/Bots/BotController.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"
#include "tests/support/ScratchAssets.h"

namespace {

using Gameplay::Controllers::ContactReport;
using Gameplay::Controllers::GameController;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;

// A fresh preference store, so the stored level index is 0 ("Level 1").
class PrefsFolder {
public:
    // The process id keeps parallel runs apart and the test name keeps tests of one run apart. The
    // folder is removed before it is created, so leftovers of an earlier run with the same id
    // cannot supply a stored level.
    PrefsFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("tilekeep-content-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Engine::Prefs::SetDataFolder(_folder);
    }
    ~PrefsFolder() {
        // The store is pointed away before its folder is deleted.
        Engine::Prefs::SetDataFolder(_folder / "unused");
        std::filesystem::remove_all(_folder);
    }

private:
    std::filesystem::path _folder;
};

// A broken configuration once gave a match with every price 0: now no match starts, and the
// reason names the file and the field.
TEST(MainSceneStartupTest, AConfigurationThatCannotBeLoadedStopsTheStart) {
    struct Case {
        const char* file;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"GameConfig.json", R"({"levelsCount": 40, "priceFor)", "GameConfig.json: not valid JSON"},
        {"GameConfig.json", "", "GameConfig.json: not valid JSON"},
        {"GameConfig.json", R"({"levelsCount": 40})", "GameConfig.json: /priceForFarm: missing"},
        {"Templates.json", R"({"wood": {"size": -1}})",
         "Templates.json: /wood/size: must be positive, is -1"},
    };
    // The shipped files have to pass first, otherwise a failure below could come from them and not
    // from the text a case writes.
    EXPECT_EQ(Content::MainScene::StartupProblem(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // A new scratch copy per case puts the shipped files back, so a GameConfig.json broken by
        // one case is not still broken when Templates.json is tried.
        Engine::ScratchAssets assets(Engine::ScratchAssets::Start::Shipped);
        assets.Write(c.file, c.text);
        const std::string problem = Content::MainScene::StartupProblem();
        // rfind with position 0 can match at the very start alone, so this is a prefix test. The
        // parser's own details may follow "not valid JSON" without being pinned here.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
    Engine::ScratchAssets assets(Engine::ScratchAssets::Start::Shipped);
    assets.Remove("GameConfig.json");
    EXPECT_EQ(Content::MainScene::StartupProblem(), "GameConfig.json: no such file");
}

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        // A fixed seed makes the twenty seconds of play repeatable.
        Engine::Random::InitState(20240611);
        Content::RegisterScenes();
    }
    void TearDown() override {
        // Scenes go first, then the objects left in the registry, then the physics state they
        // used.
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the preference folder
    // exists for as long as scenes do.
    PrefsFolder prefs;
};

TEST_F(MainSceneTest, LevelOnePlaysOnTheBoardAndUnitsOnlyHitForeignTiles) {
    // The expected sizes and counts come from the file, not from the scene under test. The name
    // must agree with the stored index 0 that the fresh preferences give.
    auto file = Content::LevelLoader::Load("Level 1");
    ASSERT_TRUE(file.ok()) << file.error();
    const float halfWidth = file.value().HalfWidth();
    const float halfDepth = file.value().HalfDepth();

    Engine::Runtime runtime;
    runtime.Start(Content::MainScene::Name);
    auto* controller = Engine::FindObjectOfType<GameController>();
    ASSERT_NE(controller, nullptr);

    int tileReports = 0;
    std::vector<std::string> ownTileReports;
    // Subscribed before the first frame, so early contacts are counted too. The lambda writes to
    // the two locals above, which are declared earlier and therefore outlive the subscription
    // handle.
    auto subscription = controller->contactReported.Subscribe([&](const ContactReport& report) {
        if (report.kind != ContactReport::Kind::Tile) return;
        ++tileReports;
        if (report.tile->GetOwner() == report.unit->Player())
            ownTileReports.push_back(report.unit->gameObject().name() + " on " +
                                     report.tile->gameObject().name());
    });

    runtime.RunFrames(1);

    // The camera the renderer draws through.
    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);

    // One record per castle, one bot per computer castle.
    std::vector<Player> players = controller->Players();
    // Sorting removes any dependence on the order in which the controller lists its players.
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (std::vector<Player>{Player::Main, Player::Red}));
    ASSERT_EQ(controller->BotControllers().size(), 1u);
    EXPECT_EQ(controller->BotControllers()[0]->Player(), Player::Red);

    // Tiles are in their owners' records.
    std::vector<Tile*> tiles = controller->Tiles();
    EXPECT_EQ(static_cast<int>(tiles.size()), file.value().TileCount());
    int owned = 0;
    for (Tile* tile : tiles) {
        if (!tile->HasOwner()) continue;
        ++owned;
        auto* record = controller->GetPlayerData(tile->GetOwner());
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->HasTile(*tile)) << tile->gameObject().name();
    }
    // If no tile had an owner, the loop above would pass without checking anything; the count from
    // the file rules that out.
    int ownedInFile = 0;
    for (const auto& cell : file.value().cells) ownedInFile += cell.owner != Player::None ? 1 : 0;
    EXPECT_EQ(owned, ownedInFile);

    // Every unit is registered and sits under the units container.
    std::vector<Unit*> units =
        controller->unitsContainer->gameObject().GetComponentsInChildren<Unit>();
    // Every building comes with its unit.
    std::size_t unitsInFile = file.value().units.size();
    // Trees bring no unit, other contents bring one. Two listed units with a castle, a farm and a
    // tree would make 2 + 2 = 4.
    for (const auto& content : file.value().contents)
        unitsInFile += content.type != Content::TileContentType::Tree ? 1 : 0;
    EXPECT_EQ(units.size(), unitsInFile);
    for (Unit* unit : units) {
        auto* record = controller->GetPlayerData(unit->Player());
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->HasUnit(*unit));
        EXPECT_EQ(unit->transform().parent(), controller->unitsContainer.Get());
        EXPECT_EQ(unit->GameController(), controller);
    }

    // Twenty seconds of play: nobody leaves the board at any frame.
    std::vector<std::string> escapes;
    // The callback returns false so that the run lasts the full time. Units are looked up again at
    // each frame, because pointers collected earlier may belong to units that have since been
    // destroyed.
    runtime.RunFor(20.0, [&] {
        for (Unit* unit : Engine::FindObjectsOfType<Unit>()) {
            Engine::Vector3 p = unit->transform().position();
            if (std::abs(p.x) > halfWidth || std::abs(p.z) > halfDepth)
                escapes.push_back(unit->gameObject().name());
        }
        return false;
    });
    // The streamed text is evaluated on failure alone, so front() is not called on an empty vector
    // here or in the next check.
    EXPECT_TRUE(escapes.empty()) << escapes.size() << " escapes, first " << escapes.front();
    EXPECT_TRUE(ownTileReports.empty()) << ownTileReports.front();
    // Without a single tile contact, the empty list of own-tile contacts would prove nothing.
    EXPECT_GT(tileReports, 0);
    EXPECT_FALSE(Engine::FindObjectsOfType<Unit>().empty());
}

}  // namespace

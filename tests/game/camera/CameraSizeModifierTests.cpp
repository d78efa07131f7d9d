/*
 * Checks that the camera shows the whole board, first with the size modifier alone and then in the
 * running main scene. The first fixture wires a camera, a plane and the modifier to a small config
 * made in code, so the results can be worked out by hand. The second part starts each level on two
 * screen shapes and projects the tiles' corners to pixels. LevelPrefs picks the level through the
 * preference store, so it has to be made before the scene starts. Screen size, preferences and
 * objects are global, so the code puts them back or clears them after use.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/rendering/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "game/Content/LevelLoader.h"
#include "game/Content/MainScene.h"
#include "game/Content/MainSceneHud.h"
#include "game/Data/Constants.h"
#include "game/Data/GameConfig.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Utils/CameraSizeModifier.h"

namespace {

using Engine::Vector3;

// A camera, a ground plane and the modifier, as the scene wires them.
class CameraSizeModifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto cfg = std::make_shared<Data::GameConfig>();
        cfg->cameraBasePosition = Vector3(1.5f, 0.0f, 0.0f);
        cfg->cameraBaseSize = 10.0f;
        // The two plane sizes differ, so mixed-up axes would show in the scale checks.
        cfg->planeBaseSizeX = 4.0f;
        cfg->planeBaseSizeZ = 3.0f;

        Engine::ConstructionScope scope;
        plane = &Engine::GameObject::Create("Ground")->transform();
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->transform().SetRotation(Engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
        camera = go->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        modifier = go->AddComponent<Utils::CameraSizeModifier>();
        modifier->planeTransform = plane;
        modifier->mainCamera = camera;
        modifier->config = cfg;
        // Width over height: a screen of 500 x 1000 is exactly on target.
        modifier->targetRatio = 0.5f;
    }
    void TearDown() override {
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Screen::Reset();
    }

    // Rotations pass through a quaternion and do not come back as exact angles, so vectors are
    // compared with a small tolerance.
    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    Engine::Transform* plane = nullptr;
    Engine::Camera* camera = nullptr;
    Utils::CameraSizeModifier* modifier = nullptr;
};

TEST_F(CameraSizeModifierTest, WidensOnlyScreensNarrowerThanTheTargetRatio) {
    struct Case {
        int width, height;
        float size, scale;
    };
    // The factor is the target ratio over the screen's ratio, but at least 1. For 400 x 1000 it is
    // 0.5 / 0.4 = 1.25, so size 10 becomes 12.5. For 750 x 1000 the quotient would be about 0.67,
    // so the factor stays 1.
    const Case cases[] = {
        {400, 1000, 12.5f, 1.25f},  // the worked example: ratio 0.4 against 0.5
        {500, 1000, 10.0f, 1.0f},   // exactly the target ratio
        {750, 1000, 10.0f, 1.0f},   // wider: never reduced below the level's size
        {1280, 720, 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Engine::Screen::SetResolution(c.width, c.height);
        modifier->ChangeCameraSize(10.0f);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(modifier->CameraSize(), c.size);
        EXPECT_FLOAT_EQ(modifier->Scale(), c.scale);
        // Height and distance both equal the camera size, so at a pitch of 45 degrees the view
        // stays centred on the base position (1.5, 0, 0) whatever the size.
        ExpectNear(camera->transform().position(), Vector3(1.5f, c.size, -c.size));
        // The ground grows by the same factor in x and z, to 5 by 3.75 at 1.25, so that it still
        // fills the wider view.
        ExpectNear(plane->localScale(), Vector3(c.scale * 4.0f, 1.0f, c.scale * 3.0f));
        // The camera only moves back along its line; its rotation is authored.
        ExpectNear(camera->transform().eulerAngles(), Vector3(45.0f, 0.0f, 0.0f));
    }
}

TEST_F(CameraSizeModifierTest, RepeatedCallsApplyTheFactorToTheValueNotThePreviousSize) {
    Engine::Screen::SetResolution(400, 1000);
    modifier->ChangeCameraSize(10.0f);
    // Were the factor applied to the previous result, this second call would give 12.5 * 1.25 =
    // 15.625.
    modifier->ChangeCameraSize(10.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12.5f);
    ExpectNear(camera->transform().position(), Vector3(1.5f, 12.5f, -12.5f));
}

TEST_F(CameraSizeModifierTest, WritingCameraSizeLeavesScaleAndPlaneAlone) {
    Engine::Screen::SetResolution(400, 1000);
    modifier->ChangeCameraSize(10.0f);
    // Sets the camera's size alone: the scale, the plane and even the camera's position stay as
    // ChangeCameraSize(10) left them.
    modifier->SetCameraSize(3.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);
    EXPECT_FLOAT_EQ(modifier->Scale(), 1.25f);
    ExpectNear(plane->localScale(), Vector3(5.0f, 1.0f, 3.75f));
    ExpectNear(camera->transform().position(), Vector3(1.5f, 12.5f, -12.5f));
}

TEST_F(CameraSizeModifierTest, LogsTheScreenSizeAtEachChange) {
    Engine::Screen::SetResolution(540, 960);
    // Opened after the resolution is set, so the message can only come from ChangeCameraSize.
    Engine::LogCapture capture;
    modifier->ChangeCameraSize(7.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "Screen Size: 540 : 960"));
}

// A fresh preference store holding the level to play.
class LevelPrefs {
public:
    explicit LevelPrefs(int levelIndex) {
        // The process id and the level index keep test runs that go on side by side out of each
        // other's folders.
        _folder =
            std::filesystem::temp_directory_path() /
            ("tilekeep-camera-" + std::to_string(::getpid()) + "-" + std::to_string(levelIndex));
        // An earlier run with the same process id may have left files here, and they would be read
        // as current preferences.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        // The folder must be switched before the level is written, or the value would go to the
        // store that was in use before.
        Engine::Prefs::SetDataFolder(_folder);
        Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, levelIndex);
    }
    ~LevelPrefs() {
        // Turns the store away from the files before they are deleted.
        Engine::Prefs::SetDataFolder(_folder / "unused");
        std::filesystem::remove_all(_folder);
    }
    // A copy's destructor would delete the folder while the other object still needs it.
    LevelPrefs(const LevelPrefs&) = delete;
    LevelPrefs& operator=(const LevelPrefs&) = delete;

private:
    std::filesystem::path _folder;
};

class MainSceneCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Physics::ResetAll();
        Engine::Random::InitState(5);
        Content::RegisterScenes();
    }
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
        Engine::Screen::Reset();
    }
};

// Every level, on a portrait and a landscape screen: the camera looks down at 45 degrees and
// every tile's corners are on screen between the HUD's top and bottom bars.
TEST_F(MainSceneCameraTest, EveryLevelsBoardIsWholeOnPortraitAndLandscapeScreens) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{540, 960}, {1280, 720}};
    const auto config = Data::GameConfig::Load("GameConfig");
    ASSERT_NE(config, nullptr);
    for (int levelNumber = 1; levelNumber <= config->levelsCount; ++levelNumber) {
        // The level file is read separately from the scene, to give the expected camera size and
        // tile count.
        auto file = Content::LevelLoader::Load("Level " + std::to_string(levelNumber));
        ASSERT_TRUE(file.ok()) << file.error();
        for (const Screen& screen : screens) {
            SCOPED_TRACE(testing::Message() << "Level " << levelNumber << " on " << screen.width
                                            << "x" << screen.height);
            // The stored index counts from zero, so Level 1 is index 0. The object lives until the
            // end of this pass and so outlasts the runtime that reads the preference.
            LevelPrefs prefs(levelNumber - 1);
            // Must come before the scene starts, because the camera size is worked out from the
            // screen.
            Engine::Screen::SetResolution(screen.width, screen.height);
            {
                // The inner block destroys the runtime before its scene and objects are cleared
                // below.
                Engine::Runtime runtime;
                runtime.Start(Content::MainScene::Name);
                runtime.RunFrames(1);

                Engine::Camera* camera = Engine::Camera::main();
                ASSERT_NE(camera, nullptr);
                const float size = camera->orthographicSize;
                // A narrow screen may widen the view, but the level's own size is the lower limit.
                EXPECT_GE(size, file.value().cameraSize);
                auto* canvas = Engine::FindObjectOfType<Engine::Canvas>();
                ASSERT_NE(canvas, nullptr);
                // The bar heights are in canvas units, and the scale factor turns them into
                // pixels. Screen y counts from the bottom, so the top bar's edge is the screen
                // height less its height.
                const float bottomBar = Content::kHudBottomHeight * canvas->scaleFactor();
                const float topBar = static_cast<float>(screen.height) -
                                     Content::kHudTopHeight * canvas->scaleFactor();
                const Vector3 euler = camera->transform().eulerAngles();
                EXPECT_NEAR(euler.x, 45.0f, 1e-3f);
                EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
                EXPECT_NEAR(euler.z, 0.0f, 1e-3f);

                auto* controller =
                    Engine::FindObjectOfType<Gameplay::Controllers::GameController>();
                ASSERT_NE(controller, nullptr);
                const auto tiles = controller->Tiles();
                // Also keeps the loop below from passing on an empty list.
                ASSERT_EQ(static_cast<int>(tiles.size()), file.value().TileCount());
                for (const auto* tile : tiles) {
                    const Vector3 centre = tile->transform().position();
                    // Tiles are one unit wide, so their corners lie half a unit from the centre on
                    // both axes.
                    for (float dx : {-0.5f, 0.5f}) {
                        for (float dz : {-0.5f, 0.5f}) {
                            const Vector3 p =
                                camera->WorldToScreenPoint(centre + Vector3(dx, 0.0f, dz));
                            EXPECT_GE(p.x, 0.0f) << tile->gameObject().name();
                            EXPECT_LE(p.x, static_cast<float>(screen.width))
                                << tile->gameObject().name();
                            EXPECT_GE(p.y, bottomBar) << tile->gameObject().name();
                            EXPECT_LE(p.y, topBar) << tile->gameObject().name();
                            // The z of a screen point is its depth in front of the camera, and a
                            // tile outside the clip planes would not be drawn.
                            EXPECT_GT(p.z, camera->nearClipPlane);
                            EXPECT_LT(p.z, camera->farClipPlane);
                        }
                    }
                }
            }
            // TearDown runs only once, after all levels, so each pass has to clear up here;
            // otherwise the next one could find the old camera, canvas or controller.
            Engine::SceneManager::UnloadAll();
            Engine::ObjectRegistry::Instance().DestroyAll();
            Engine::Physics::ResetAll();
        }
    }
}

}  // namespace

/*
 * Checks that the services holder and the loading splash are each reachable through one instance:
 * the first one made is kept, and later copies remove themselves. The tests register small scenes
 * by name, start the runtime and read the instance before and after further objects appear. Scenes
 * and objects live in process-wide registries, so each test has to empty them when it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "game/Audio/AudioService.h"
#include "game/GameGUI/GUILoadingController.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"

namespace {

using Services::GameServices;

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives a test a running scene without any holder or splash in it.
        Engine::SceneManager::RegisterScene("Empty", [] {});
    }
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        // A test's scene callbacks capture its locals by reference, so they must not stay
        // registered once it has ended.
        Engine::SceneManager::ClearRegistry();
        Engine::ObjectRegistry::Instance().DestroyAll();
    }

    static GameServices* MakeHolder(const char* name) {
        // Both services are assigned before the scope closes, so the holder already has them when
        // it comes up.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create(name);
        auto* holder = go->AddComponent<GameServices>();
        holder->progressService = go->AddComponent<Services::ProgressService>();
        holder->audioService = go->AddComponent<Audio::AudioService>();
        return holder;
    }

    Engine::Runtime runtime;
};

TEST_F(GameServicesTest, FirstHolderSurvivesAndLaterCopiesRemoveThemselves) {
    GameServices* first = nullptr;
    // The second holder is expected to be destroyed, so it is watched through a Ref. The first
    // must survive and can stay a plain pointer.
    Engine::Ref<GameServices> second;
    Engine::SceneManager::RegisterScene("Loading", [&] { first = MakeHolder("first"); });
    Engine::SceneManager::RegisterScene("Main Scene", [&] { second = MakeHolder("second"); });

    runtime.Start("Loading");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameServices::Instance(), first);

    Engine::SceneManager::LoadScene("Main Scene");
    // Several frames leave room for the scene change and for the copy's removal to finish.
    runtime.RunFrames(3);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameServices::Instance(), first);
    // The services have to outlive the scene change together with their holder.
    EXPECT_NE(first->ProgressService(), nullptr);
    EXPECT_NE(first->AudioService(), nullptr);
}

TEST_F(GameServicesTest, InstanceFindsAnUnregisteredHolder) {
    runtime.Start("Empty");
    // Asking for the instance does not create one.
    EXPECT_EQ(GameServices::Instance(), nullptr);
    Engine::GameObject* go = Engine::GameObject::Create("late");
    go->SetActive(false);  // never awoken, so never registered
    auto* holder = go->AddComponent<GameServices>();
    // Registration cannot supply this holder, so the instance must come from a search that also
    // covers inactive objects.
    EXPECT_EQ(GameServices::Instance(), holder);
}

TEST_F(GameServicesTest, NoSplashUnlessALoadingSceneMadeOne) {
    runtime.Start("Empty");
    EXPECT_EQ(GameGUI::GUILoadingController::Instance(), nullptr);
    auto* splash =
        Engine::GameObject::Create("Splash")->AddComponent<GameGUI::GUILoadingController>();
    EXPECT_EQ(GameGUI::GUILoadingController::Instance(), splash);
    auto* copy =
        Engine::GameObject::Create("Splash 2")->AddComponent<GameGUI::GUILoadingController>();
    EXPECT_EQ(GameGUI::GUILoadingController::Instance(), splash);
    Engine::Ref<GameGUI::GUILoadingController> copyRef = copy;
    // Hiding the splash gives up the instance at once, and the copy does not step into its place.
    splash->OnHidden();
    EXPECT_EQ(GameGUI::GUILoadingController::Instance(), nullptr);
    // The copy's removal completes with this frame, so its Ref is checked only afterwards.
    runtime.Frame();
    EXPECT_FALSE(copyRef);
}

}  // namespace

/*
 * Starts the real main scene on a fresh preferences folder and checks how its sound is wired up.
 * The fixture points the process-wide Prefs, Physics, Random and scene state at known values, and
 * Start then runs the scene for two frames and hands back the audio service that the tests
 * inspect. One test follows the theme's fade and the sounds bound to the HUD buttons, the other
 * stores both sound switches as off and expects the mutes to be in place from the beginning.
 * Preferences have to be written between SetUp and Start.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Audio/GUIButtonAudioPlayer.h"
#include "game/Content/MainScene.h"
#include "game/Data/Constants.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUISpeedButton.h"
#include "game/Services/GameServices.h"

namespace {

using Audio::AudioName;
using Audio::GUIButtonAudioPlayer;

class MainSceneAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes running at the same time from
        // sharing stored preferences. Leftovers under the same name are deleted before use.
        folder = std::filesystem::temp_directory_path() /
                 ("tilekeep-scene-audio-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Prefs::SetDataFolder(folder);
        Engine::Physics::ResetAll();
        Engine::Random::InitState(7);
        Content::RegisterScenes();
    }
    void TearDown() override {
        // The scenes are unloaded before the remaining objects are destroyed, and Prefs is pointed
        // away from the folder before it is deleted.
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
        Engine::Prefs::SetDataFolder(folder / "unused");
        std::filesystem::remove_all(folder);
    }
    // Gives null when the scene has brought up no GameServices, so callers assert on the result
    // before using it.
    Audio::AudioService* Start(Engine::Runtime& runtime) {
        runtime.Start(Content::MainScene::Name);
        runtime.RunFrames(2);
        auto* services = Services::GameServices::Instance();
        return services ? services->AudioService() : nullptr;
    }

    std::filesystem::path folder;
};

TEST_F(MainSceneAudioTest, TheThemeLoopsAndFadesInAndEveryHudButtonClicksAudibly) {
    Engine::Runtime runtime;
    Audio::AudioService* audio = Start(runtime);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->_configs.size(), 18u);
    Engine::AudioSource* theme = audio->_mainThemeAudioSource.Get();
    ASSERT_NE(theme, nullptr);
    ASSERT_NE(theme->clip, nullptr);
    EXPECT_EQ(theme->clip->name, "music_gameplay_loop");
    EXPECT_TRUE(theme->loop);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_FALSE(theme->mute());
    // Two frames in, the fade has barely begun: the volume is still under 0.1 on its way to 0.8,
    // which it must have reached 190 frames later.
    EXPECT_LT(theme->volume(), 0.1f);
    runtime.RunFrames(190);
    EXPECT_FLOAT_EQ(theme->volume(), 0.8f);

    auto* gui = Engine::FindObjectOfType<GameGUI::GUIController>();
    ASSERT_NE(gui, nullptr);
    std::map<std::string, AudioName> sounds;
    for (auto* player : gui->gameObject().GetComponentsInChildren<GUIButtonAudioPlayer>(true)) {
        // The object name is streamed into the failure message because the loop covers many
        // buttons and the line number alone would not tell which one failed.
        EXPECT_EQ(player->audioService(), audio) << player->gameObject().name();
        EXPECT_NE(player->GetComponent<Engine::Button>(), nullptr) << player->gameObject().name();
        sounds[player->gameObject().name()] = player->audioName;
    }
    EXPECT_EQ(sounds["Pause Button"], AudioName::ButtonRegular);
    EXPECT_EQ(sounds["Speed Button"], AudioName::ButtonSpeedupClick);
    EXPECT_EQ(sounds["Improve Castle"], AudioName::ButtonRegular);

    // Switched on just before the click, because the check below expects the click's sound as the
    // first recorded entry.
    audio->keepPlayedSounds = true;
    gui->speedButton->GetComponent<Engine::Button>()->onClick.Invoke();
    ASSERT_FALSE(audio->PlayedSounds().empty());
    EXPECT_EQ(audio->PlayedSounds().front(), "button_speedup_click");
}

TEST_F(MainSceneAudioTest, StoredSwitchesOffMuteTheThemeAndTheEffectsFromTheStart) {
    // Stored before the runtime starts, since the test is about the state the service comes up
    // with and not about a later toggle.
    Engine::Prefs::SetInt(Data::Constants::Data::IsMusicOn, 0);
    Engine::Prefs::SetInt(Data::Constants::Data::IsSoundOn, 0);
    Engine::Runtime runtime;
    Audio::AudioService* audio = Start(runtime);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsMainThemeMuted());
    EXPECT_TRUE(audio->IsUIMute());
    // The service's own answer and the mute flag on the audio source are checked separately,
    // because the flag is what silences the output.
    EXPECT_TRUE(audio->_mainThemeAudioSource->mute());
    EXPECT_TRUE(audio->_uiAudioSource->mute());
}

}  // namespace

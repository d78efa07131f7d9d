/*
 * Checks how the audio service turns sound names into voices, by running it on a backend that
 * makes no sound but records each voice with its clip and volume. Plain effects share one UI
 * source as one-shots, while stoppable ones get their own copy under a container, looked up by
 * name. The tests advance frames to let clips end, fades run and destroyed objects go, then read
 * the recorded voices. Later tests cover the stored settings, the listener list and the button
 * players that get their service from a container.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Audio/AudioService.h"
#include "game/Audio/AudioServiceContainer.h"
#include "game/Audio/GUIButtonAudioPlayer.h"
#include "game/Audio/IAudioServiceListener.h"
#include "game/Services/ProgressService.h"

namespace {

using Audio::AudioConfig;
using Audio::AudioExtensions;
using Audio::AudioName;
using Audio::AudioService;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::SilentAudioBackend;

// An audio service as the scene authors it, with a catalogue of clips of known lengths, on a
// silent backend that records every voice. One frame is 1/60 s of real time.
class AudioServiceTest : public ::testing::Test {
protected:
    // The audio system takes ownership of the backend, and the test keeps a plain pointer to read
    // the recordings. That pointer must not be used after TearDown replaces the backend.
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        silent->SetRecording(true);
        Engine::AudioSystem::SetBackend(std::move(backend));

        GameObject* object = GameObject::Create("Audio Service");
        service = object->AddComponent<AudioService>();
        theme = GameObject::Create("Main Theme", &object->transform())->AddComponent<AudioSource>();
        theme->clip = AudioClip::Create("theme", 32.0f);
        theme->loop = true;
        // The theme starts at zero, so the fade tests begin from silence.
        theme->SetVolume(0.0f);
        ui = GameObject::Create("UI", &object->transform())->AddComponent<AudioSource>();
        container = &GameObject::Create("Copies", &object->transform())->transform();
        service->_mainThemeAudioSource = theme;
        service->_uiAudioSource = ui;
        service->_stoppableUIAudioSourcesContainer = container;
        // button_regular is listed twice on purpose, with different clips and volumes, so a test
        // can tell which entry a lookup picks.
        service->_configs = {
            {"coin_collect", AudioClip::Create("coin", 0.4f), 0.6f},
            {"button_regular", AudioClip::Create("click", 0.1f), 0.7f},
            {"wood_collect", AudioClip::Create("wood", 0.2f), 0.5f},
            {"button_regular", AudioClip::Create("second click", 0.1f), 0.2f},
        };
        runtime.RunFrames(1);
    }
    // Scenes and objects go first, while the backend their sources played on is still installed.
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::AudioSystem::SetBackend(nullptr);
    }

    // Counts every recorded voice of the clip, including those that have ended, so a replay raises
    // the number instead of restoring it.
    int Voices(const std::string& clip) const {
        int n = 0;
        for (const auto& v : silent->Recorded()) n += v.clip == clip;
        return n;
    }
    // Needs at least one recorded voice; back() on an empty list is undefined.
    const SilentAudioBackend::Voice& Last() const { return silent->Recorded().back(); }
    // Returns -1 for a voice the backend cannot find, which keeps "gone" apart from "muted": an
    // expected 0 proves the voice still exists.
    float Heard(Engine::VoiceId voice) const {
        const auto* v = silent->Find(voice);
        return v ? v->volume : -1.0f;
    }

    Engine::Runtime runtime;
    SilentAudioBackend* silent = nullptr;
    AudioService* service = nullptr;
    AudioSource* theme = nullptr;
    AudioSource* ui = nullptr;
    Engine::Transform* container = nullptr;
};

TEST_F(AudioServiceTest, OneShotsOverlapOnTheSharedSourceAtTheirConfigVolume) {
    AudioExtensions::PlayUISound(*service, AudioName::ButtonRegular);
    AudioExtensions::PlayUISound(*service, AudioName::ButtonRegular);
    EXPECT_EQ(ui->playingOneShots(), 2);
    // The first configuration of a name is the one played.
    EXPECT_EQ(Voices("click"), 2);
    EXPECT_EQ(Voices("second click"), 0);
    EXPECT_FLOAT_EQ(Last().volume, 0.7f);
    // One-shots play on the UI source itself, so no copy is created.
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(AudioServiceTest, ThreeCoinRewardsWithinTheCoinClipPlayOneSound) {
    // The calls fall at 0, 0.1 and 0.2 s and the checks below at 0.3 s, all inside the 0.4 s clip,
    // so the second and third calls find the first copy still playing and do nothing.
    for (int i = 0; i < 3; ++i) {
        AudioExtensions::PlayUISoundIfStopped(*service, AudioName::CoinCollect);
        runtime.RunFrames(6);  // 0.1 s apart
    }
    EXPECT_EQ(Voices("coin"), 1);
    EXPECT_TRUE(service->ContainsStoppable("coin_collect"));
    EXPECT_FLOAT_EQ(Last().volume, 0.6f);
    runtime.RunFrames(12);  // 0.5 s after the first: it has ended
    EXPECT_FALSE(service->ContainsStoppable("coin_collect"));
    AudioExtensions::PlayUISoundIfStopped(*service, AudioName::CoinCollect);
    EXPECT_EQ(Voices("coin"), 2);
}

TEST_F(AudioServiceTest, AStoppablePlayReplacesTheNamesCopyAndAStoppedCopyStaysMapped) {
    // The second argument asks for a stoppable copy, the third makes it loop.
    service->PlayUISound("wood_collect", true, true);
    AudioSource* first = service->StoppableSource("wood_collect");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->loop);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &container->gameObject());
    // The raw pointer would dangle once the object is destroyed; the Ref tests false instead,
    // which is what is checked after the next frame.
    const Engine::Ref<AudioSource> firstRef(first);
    service->PlayUISound("wood_collect", true, false);
    AudioSource* second = service->StoppableSource("wood_collect");
    EXPECT_NE(second, first);
    // The old copy falls silent at once, although its object lives until the frame ends.
    EXPECT_FALSE(firstRef->isPlaying());
    runtime.RunFrames(1);
    EXPECT_FALSE(firstRef);  // destroyed at the end of the frame
    EXPECT_EQ(container->childCount(), 1);

    // Stopping keeps the copy in the map. ContainsStoppable therefore answers whether the name is
    // playing, while StoppableSource still returns the stopped source.
    service->StopSound("wood_collect");
    EXPECT_FALSE(service->ContainsStoppable("wood_collect"));
    EXPECT_EQ(service->StoppableSource("wood_collect"), second);
}

TEST_F(AudioServiceTest, SoundOffSilencesLaterCopiesButNotACopyAlreadyPlaying) {
    service->PlayUISound("wood_collect", true, true);
    // Taken before the switch, so the same looping voice can be followed through the mute and
    // back.
    const Engine::VoiceId before = service->StoppableSource("wood_collect")->voice();
    service->SetUIMuted(true);
    EXPECT_FLOAT_EQ(Heard(before), 0.5f);

    AudioExtensions::PlayUISoundIfStopped(*service, AudioName::CoinCollect);
    // A copy takes the mute state when it is made: this one starts at 0, while the wood loop begun
    // earlier stays at its 0.5.
    const Engine::VoiceId mutedCoin = Last().id;
    EXPECT_EQ(Heard(mutedCoin), 0.0f);
    AudioExtensions::PlayUISound(*service, AudioName::ButtonRegular);
    EXPECT_EQ(Last().volume, 0.0f);

    // Switching back on leaves the muted copy muted; the next copy is heard.
    service->SetUIMuted(false);
    EXPECT_EQ(Heard(mutedCoin), 0.0f);
    service->PlayUISound("coin_collect", true, false);
    EXPECT_FLOAT_EQ(Last().volume, 0.6f);
    EXPECT_FLOAT_EQ(Heard(before), 0.5f);
}

TEST_F(AudioServiceTest, MusicOffMutesTheThemeWhileItsFadeRuns) {
    service->PlayMainTheme();
    ASSERT_TRUE(theme->isPlaying());
    // Fades from 0 to 0.8 over 3 s, which is 180 frames.
    Engine::Tween fade = service->DOFadeMainTheme(0.8f, 3.0f);
    EXPECT_EQ(fade.target(), theme);
    runtime.RunFrames(60);
    service->SetMainThemeMuted(true);
    const float at1s = theme->volume();
    runtime.RunFrames(60);
    EXPECT_GT(theme->volume(), at1s);  // the fade goes on
    // Muting silences the voice but leaves the source's own volume alone, so the fade can keep
    // raising that volume unheard. Unmuting then brings the voice in at the level the fade has
    // reached.
    EXPECT_EQ(Heard(theme->voice()), 0.0f);
    service->SetMainThemeMuted(false);
    EXPECT_FLOAT_EQ(Heard(theme->voice()), theme->volume());
    // Brings the total to 190 frames, just past the fade's 180, so the volume rests at its target.
    runtime.RunFrames(70);
    EXPECT_FLOAT_EQ(theme->volume(), 0.8f);
    EXPECT_TRUE(theme->isPlaying());
}

TEST_F(AudioServiceTest, ALaterFadeReplacesAnEarlierOneStillRunning) {
    service->PlayMainTheme();
    service->DOFadeMainTheme(0.8f, 3.0f);
    runtime.RunFrames(30);
    service->DOFadeMainTheme(0.18f, 0.5f);
    // The second fade starts at 0.5 s and would end at 1 s. Running on to 4.5 s passes the first
    // fade's 3 s end as well, so a first fade left running would have pulled the volume to 0.8.
    runtime.RunFrames(240);
    EXPECT_FLOAT_EQ(theme->volume(), 0.18f);
}

TEST_F(AudioServiceTest, UnknownNamesLogTheirErrorsAndPlayNothing) {
    Engine::LogCapture log;
    service->PlayUISound("thunder", false, false);
    service->PlayUISound("Coin_Collect", true, false);  // names compare exactly
    // This name has a configuration but has not been played as a stoppable sound, so the error
    // concerns the missing source and not the configuration.
    service->StopSound("coin_collect");
    // One call logs two errors: the value 18 has no name, and the empty name it yields is then
    // looked up and not found either. That is how five calls produce six entries.
    AudioExtensions::PlayUISound(*service, static_cast<AudioName>(18));
    EXPECT_EQ(AudioExtensions::ToName(static_cast<AudioName>(-1)), "");
    const std::vector<std::string> expected = {
        "AudioService: Can't find config for name thunder",
        "AudioService: Can't find config for name Coin_Collect",
        "AudioSource: There is no stoppable audio source for soundName coin_collect",
        "Audio name not found 18",
        "AudioService: Can't find config for name ",
        "Audio name not found -1",
    };
    // Stops the test on a wrong count, so the loop below cannot index past the captured entries.
    ASSERT_EQ(log.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Entries()[i].level, Engine::LogLevel::Error);
        EXPECT_EQ(log.Entries()[i].message, expected[i]);
    }
    EXPECT_TRUE(silent->Recorded().empty());
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(AudioServiceTest, TheStoredSwitchesMuteTheThemeAndTheEffects) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // stored settings.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tilekeep-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::Prefs::SetDataFolder(folder);
    auto* progress = GameObject::Create("Progress")->AddComponent<Services::ProgressService>();
    struct Case {
        bool music, sound;
    };
    // Goes through all four combinations, so a switch wired to the wrong source would show up in
    // the first two. The stored flags mean "on" and the sources hold "mute", hence the negation in
    // the checks.
    for (const Case c :
         {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        progress->SetIsMusicOn(c.music);
        progress->SetIsSoundOn(c.sound);
        AudioExtensions::UpdateSettings(*service, *progress);
        EXPECT_EQ(theme->mute(), !c.music);
        EXPECT_EQ(ui->mute(), !c.sound);
    }
    // Points the preferences elsewhere before the folder is removed, so they no longer refer to a
    // deleted directory.
    Engine::Prefs::SetDataFolder(folder / "unused");
    std::filesystem::remove_all(folder);
}

// Counts its calls so the test can show that there are none.
struct Listener : Audio::IAudioServiceListener {
    int calls = 0;
    void AudioSettingsUpdated(bool, bool) override { ++calls; }
};

TEST_F(AudioServiceTest, ListenersAreKeptOnceAndNeverCalled) {
    Listener a, b;
    service->AddListener(&a);
    service->AddListener(&a);
    service->AddListener(&b);
    // Adding the same listener twice keeps one entry, so three additions leave two.
    EXPECT_EQ(service->Listeners().size(), 2u);
    service->SetUIMuted(true);
    // Changing the mute state does not notify the registered listeners.
    EXPECT_EQ(a.calls + b.calls, 0);
    service->RemoveListener(&a);
    EXPECT_EQ(service->Listeners(), (std::vector<Audio::IAudioServiceListener*>{&b}));
}

TEST_F(AudioServiceTest, TheContainerGivesItsServiceToEveryButtonPlayerBelowIt) {
    using Audio::GUIButtonAudioPlayer;
    // The player sits on the same object as its button, and the button is returned so the test can
    // fire its click directly.
    auto addButton = [](const char* name, Engine::Transform* parent, AudioName sound) {
        GameObject* o = GameObject::Create(name, parent);
        auto* button = o->AddComponent<Engine::Button>();
        o->AddComponent<GUIButtonAudioPlayer>()->audioName = sound;
        return button;
    };
    Engine::Button* pause = nullptr;
    Engine::Button* close = nullptr;
    GameObject* popover = nullptr;
    {
        // As a scene is built: the container wakes after everything under it exists.
        Engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("GUI");
        pause = addButton("Pause", &root->transform(), AudioName::ButtonRegular);
        popover = GameObject::Create("Popover", &root->transform());
        // Hidden before its button is added, so that button's player has not yet been active when
        // the container hands out the service.
        popover->SetActive(false);
        close = addButton("Close", &popover->transform(), AudioName::WoodCollect);
        root->AddComponent<Audio::AudioServiceContainer>()->audioService = service;
    }
    EXPECT_EQ(pause->GetComponent<GUIButtonAudioPlayer>()->audioService(), service);
    // The container's search reaches inactive objects too; the hidden player has its service
    // before it is first shown.
    EXPECT_EQ(close->GetComponent<GUIButtonAudioPlayer>()->audioService(), service);

    pause->onClick.Invoke();
    EXPECT_EQ(Voices("click"), 1);
    EXPECT_EQ(ui->playingOneShots(), 1);
    // A player on an inactive object does not listen until its object is shown.
    close->onClick.Invoke();
    EXPECT_EQ(Voices("wood"), 0);
    // Showing the object makes its player listen, and hiding it again ends that. The count goes 0,
    // 1 and stays at 1 over the three clicks.
    popover->SetActive(true);
    close->onClick.Invoke();
    EXPECT_EQ(Voices("wood"), 1);
    popover->SetActive(false);
    close->onClick.Invoke();
    EXPECT_EQ(Voices("wood"), 1);
}

// With no container above it, the player has no service. The click must then pass without a sound
// and without failing.
TEST_F(AudioServiceTest, AButtonPlayerWithoutAServicePlaysNothing) {
    GameObject* o = GameObject::Create("Button");
    auto* button = o->AddComponent<Engine::Button>();
    o->AddComponent<Audio::GUIButtonAudioPlayer>();
    button->onClick.Invoke();
    EXPECT_TRUE(silent->Recorded().empty());
}

}  // namespace

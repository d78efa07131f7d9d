/*
 * Plays clips through AudioSource on a SilentAudioBackend, whose voices the tests can look up, so
 * they run a number of frames and then ask whether a clip still plays and how loud it is. The
 * sources reach the backend through the global AudioSystem, so the fixture installs one before
 * each test and takes it away after. Runtime::RunFrames moves time on by 1/60 s a frame, from
 * which the frame counts below follow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AudioListener.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// A runtime at 60 frames a second over a silent backend of the test's own.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // AudioSystem owns the backend; this plain pointer is taken before the move, which leaves
        // the unique_ptr empty, and is good only as long as the backend stays installed.
        silent = backend.get();
        AudioSystem::SetBackend(std::move(backend));
        AudioListener::Reset();
    }
    void TearDown() override {
        AudioListener::Reset();
        AudioSystem::SetBackend(nullptr);
    }
    AudioSource* MakeSource(const char* name = "source") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    float VoiceVolume(VoiceId voice) const {
        const auto* v = silent->Find(voice);
        // A voice the backend does not know gives -1, which cannot be mistaken for the 0 of a
        // muted one.
        return v ? v->volume : -1.0f;
    }

    Runtime runtime;
    SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioSourceTest, APlayedClipSoundsForItsLengthInRealTimeAndALoopUntilStopped) {
    AudioSource* once = MakeSource("once");
    once->clip = AudioClip::Create("half", 0.5f);
    AudioSource* looped = MakeSource("looped");
    looped->clip = AudioClip::Create("loop", 0.5f);
    looped->loop = true;
    once->Play();
    looped->Play();
    // The game's time scale does not stretch sound.
    Time::SetTimeScale(3.0f);
    runtime.RunFrames(27);  // 0.45 s
    EXPECT_TRUE(once->isPlaying());
    runtime.RunFrames(6);  // 0.55 s
    EXPECT_FALSE(once->isPlaying());
    runtime.RunFrames(600);
    EXPECT_TRUE(looped->isPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, TheListenersPauseStopsTheClockOfEveryVoice) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("half", 0.5f);
    source->Play();
    // 0.25 s are played here. The two seconds under pause do not count, so 12 more frames bring
    // the voice to 0.45 s and the last 6 to 0.55 s, past its end.
    runtime.RunFrames(15);
    AudioListener::SetPause(true);
    runtime.RunFrames(120);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    runtime.RunFrames(12);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFrames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundPausesWithTheApplication) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("half", 0.5f);
    source->Play();
    runtime.SetApplicationPaused(true);
    runtime.RunFrames(60);
    EXPECT_TRUE(silent->paused());
    EXPECT_TRUE(source->isPlaying());
    runtime.SetApplicationPaused(false);
    runtime.RunFrames(1);
    EXPECT_FALSE(silent->paused());
    // With the frame before, 36 frames or 0.6 s have passed since the pause ended; the 60 paused
    // frames alone would have outlasted the clip.
    runtime.RunFrames(35);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheVoicesAlreadyPlaying) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("music", 10.0f);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(AudioClip::Create("shot", 10.0f), 0.6f);
    // The test reads the one-shot's voice id from the backend's record, which is switched on just
    // before the shot.
    silent->SetRecording(true);
    source->PlayOneShot(AudioClip::Create("shot", 10.0f), 0.6f);
    const VoiceId oneShot = silent->Recorded().back().id;
    EXPECT_FLOAT_EQ(VoiceVolume(source->voice()), 0.5f);
    // A one-shot's volume is the source's times its own: 0.5 * 0.6 = 0.3, and 0.8 * 0.6 = 0.48
    // further down. The volume set while muted is kept and shows after unmuting.
    EXPECT_FLOAT_EQ(VoiceVolume(oneShot), 0.3f);
    source->SetMute(true);
    EXPECT_EQ(VoiceVolume(source->voice()), 0.0f);
    EXPECT_EQ(VoiceVolume(oneShot), 0.0f);
    source->SetVolume(0.8f);
    EXPECT_EQ(VoiceVolume(source->voice()), 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(VoiceVolume(source->voice()), 0.8f);
    EXPECT_FLOAT_EQ(VoiceVolume(oneShot), 0.48f);
    EXPECT_EQ(source->playingOneShots(), 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndOutliveALaterPlayButNotStop) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("clip", 1.0f);
    auto shot = AudioClip::Create("shot", 1.0f);
    source->PlayOneShot(shot);
    source->PlayOneShot(shot);
    source->Play();
    source->Play();
    EXPECT_EQ(source->playingOneShots(), 2);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsAndPlaysNothingAndDisablingStops) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("clip", 5.0f);
    source->loop = true;
    source->SetVolume(0.4f);
    source->SetMute(true);
    source->Play();
    AudioSource* copy = Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip, source->clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_TRUE(copy->mute());
    EXPECT_FALSE(copy->isPlaying());

    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // an inactive source plays nothing
    EXPECT_FALSE(source->isPlaying());
    copy->Play();
    // The id is kept aside because copy cannot be used once its object is destroyed; the backend
    // is then asked directly.
    const VoiceId voice = copy->voice();
    DestroyImmediate(&copy->gameObject());
    EXPECT_FALSE(AudioSystem::Backend().IsPlaying(voice));
}

TEST_F(AudioSourceTest, DOFadeMovesTheVolumeAndItsVoiceAndStopsWithTheSource) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("music", 60.0f);
    source->SetVolume(0.0f);
    source->Play();
    Tween fade = DOFade(*source, 0.8f, 1.0f);
    EXPECT_EQ(fade.target(), source);
    // Halfway through the fade the volume is checked within wide bounds, which does not tie the
    // test to the shape of the curve. The 40 frames further down make 70, past the 60 of the fade.
    runtime.RunFrames(30);
    EXPECT_GT(source->volume(), 0.2f);
    EXPECT_LT(source->volume(), 0.8f);
    EXPECT_FLOAT_EQ(VoiceVolume(source->voice()), source->volume());
    runtime.RunFrames(40);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    DOFade(*source, 0.0f, 1.0f);
    Destroy(&source->gameObject());
    runtime.RunFrames(70);  // the tween dies with the source, quietly
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(AudioSourceTest, VoicesOfAReplacedBackendAreNotPlaying) {
    AudioSource* source = MakeSource();
    source->clip = AudioClip::Create("music", 60.0f);
    source->loop = true;
    source->Play();
    AudioSystem::SetBackend(std::make_unique<SilentAudioBackend>());
    // VoiceVolume goes through this pointer and must not be called from here on.
    silent = nullptr;  // gone with the old backend
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace

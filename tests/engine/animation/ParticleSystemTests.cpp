#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

class ParticleSystemTest : public AnimationFixture {
protected:
    static ParticleSystem* MakeSystem(float duration, bool loop, bool playOnAwake = false,
                                      Transform* parent = nullptr) {
        ConstructionScope scope;
        auto* p = GameObject::Create("Effect", parent)->AddComponent<ParticleSystem>();
        p->duration = duration;
        p->loop = loop;
        p->playOnAwake = playOnAwake;
        return p;
    }
};

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingAfterItsDuration) {
    ParticleSystem* p = MakeSystem(0.5f, false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->playCount(), 1);
    Frames(3);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0.375f);
    Frame();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
    EXPECT_EQ(p->time(), 0.0f);
}

TEST_F(ParticleSystemTest, LoopingSystemWrapsItsTimeAndPlaysOn) {
    ParticleSystem* p = MakeSystem(0.5f, true);
    p->Play();
    Frames(5);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    p->Play();  // already playing: no restart
    EXPECT_FLOAT_EQ(p->time(), 0.125f);
    EXPECT_EQ(p->playCount(), 1);
}

TEST_F(ParticleSystemTest, ScaledTimeUnlessUnscaled) {
    ParticleSystem* scaled = MakeSystem(0.5f, false);
    ParticleSystem* unscaled = MakeSystem(0.5f, false);
    unscaled->useUnscaledTime = true;
    scaled->Play();
    unscaled->Play();
    Time::SetTimeScale(0.0f);
    Frames(8);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_EQ(scaled->time(), 0.0f);
    EXPECT_FALSE(unscaled->isPlaying());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachActiveChildren) {
    ParticleSystem* root = MakeSystem(1.0f, true);
    ParticleSystem* child = MakeSystem(1.0f, true, false, &root->transform());
    ParticleSystem* hidden = MakeSystem(1.0f, true, false, &root->transform());
    hidden->gameObject().SetActive(false);

    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());

    root->Play(false);
    child->Stop();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    root->Clear();
    EXPECT_EQ(root->clearCount(), 1);
    EXPECT_EQ(child->clearCount(), 1);
    root->Stop();
    EXPECT_FALSE(root->isPlaying());
}

TEST_F(ParticleSystemTest, PauseHoldsTimeAndPlayResumes) {
    ParticleSystem* p = MakeSystem(1.0f, false);
    p->Play();
    Frames(2);
    p->Pause();
    Frames(4);
    EXPECT_TRUE(p->isPaused());
    EXPECT_FLOAT_EQ(p->time(), 0.25f);
    p->Play();
    Frame();
    EXPECT_FLOAT_EQ(p->time(), 0.375f);
    EXPECT_EQ(p->playCount(), 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    ParticleSystem* p = MakeSystem(1.0f, true, true);
    ParticleSystem* quiet = MakeSystem(1.0f, true, false);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    Frame();
    p->gameObject().SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();  // inactive: left alone
    EXPECT_FALSE(p->isPlaying());
    p->gameObject().SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f);
    EXPECT_EQ(p->playCount(), 2);
}

TEST_F(ParticleSystemTest, CopyKeepsSettingsButNotPlayback) {
    ParticleSystem* p = MakeSystem(2.0f, false);
    p->startColor = Color::red;
    p->Play();
    Frame();
    auto* copy = Instantiate(*p);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->duration, 2.0f);
    EXPECT_EQ(copy->startColor, Color::red);
    EXPECT_EQ(copy->playCount(), 0);
}

}  // namespace

/*
 * Tests the playback state of ParticleSystem first and then its simulation: what is emitted when,
 * how particles move, age and die, and in which space they live. Systems come from one factory
 * that applies the settings before construction ends; simulation tests also pass them through a
 * helper that silences emission, so that each particle can be traced to a burst, a rate or an Emit
 * call. Time moves by simulated frames of 0.125 s or by a direct Advance, and the tests then read
 * the playback state, the particle list and the shared list of active systems.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

class ParticleSystemTest : public AnimationFixture {
protected:
    // The settings are made while the scope is still open. That is what lets playOnAwake take
    // effect, because it is looked at when the finished object becomes active, not when the
    // component is added.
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
    // Three frames give 0.375 s, short of the duration. The fourth reaches 0.5 s exactly, which
    // already ends playback and puts the time back to zero.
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
    // Five frames make 0.625 s, which wraps at 0.5 to 0.125.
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
    // Eight frames are a full second of real time, twice the duration, yet a scaled system gains
    // nothing at time scale zero.
    Frames(8);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_EQ(scaled->time(), 0.0f);
    EXPECT_FALSE(unscaled->isPlaying());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachActiveChildren) {
    ParticleSystem* root = MakeSystem(1.0f, true);
    ParticleSystem* child = MakeSystem(1.0f, true, false, &root->transform());
    ParticleSystem* hidden = MakeSystem(1.0f, true, false, &root->transform());
    // Deactivated before Play, so the call that starts the other child has to pass this one over.
    hidden->gameObject().SetActive(false);

    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());

    root->Play(false);
    // Stopping a child leaves its parent playing: the calls travel down the hierarchy, not up.
    child->Stop();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    // Clear reaches the child even though it was stopped just before.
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
    // The four paused frames add nothing: 0.25 s is what the first two gave. Resuming carries on
    // from there and is not counted as a new play.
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
    // Moves the time off zero, so that the zero read after reactivation proves a fresh start.
    Frame();
    p->gameObject().SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();  // inactive: left alone
    EXPECT_FALSE(p->isPlaying());
    p->gameObject().SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f);
    // One start on creation and one on reactivation; the Play call made while inactive does not
    // count.
    EXPECT_EQ(p->playCount(), 2);
}

TEST_F(ParticleSystemTest, CopyKeepsSettingsButNotPlayback) {
    ParticleSystem* p = MakeSystem(2.0f, false);
    p->startColor = Color::red;
    // Gives the original live particles after one frame, so the copy's zero count means something.
    p->bursts = {{0.0f, 3, 3, 1, 0.01f}};
    p->sizeOverLifetime.Key(0.0f, 1.0f).Key(1.0f, 0.0f);
    p->shapeType = ParticleShapeType::Circle;
    p->Play();
    Frame();
    auto* copy = Instantiate(*p);
    ASSERT_NE(copy, nullptr);
    // The copy is active but has playOnAwake off like its source, so nothing starts it.
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->duration, 2.0f);
    EXPECT_EQ(copy->startColor, Color::red);
    EXPECT_EQ(copy->bursts.size(), 1u);
    EXPECT_EQ(copy->sizeOverLifetime.keys().size(), 2u);
    EXPECT_EQ(copy->shapeType, ParticleShapeType::Circle);
    EXPECT_EQ(copy->playCount(), 0);
    EXPECT_EQ(copy->particleCount(), 0);
}

// --- Simulation --------------------------------------------------------------------------------

// A system that only emits what a test asks for: long-lived, unmoving, no rate.
ParticleSystem* Quiet(ParticleSystem* p) {
    p->rateOverTime = 0.0f;
    p->startLifetime = 100.0f;
    p->startSpeed = 0.0f;
    p->shapeRadius = 0.0f;
    return p;
}

// Takes the particles by value, so the snapshot stays as it was while the system moves on.
std::vector<Particle> Copy(const ParticleSystem& p) {
    return {p.Particles().begin(), p.Particles().end()};
}

// Compares index by index, so equal particles in a different order count as different. Age and
// lifetime are not looked at.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity ||
            a[i].size != b[i].size || a[i].color != b[i].color || a[i].rotation != b[i].rotation)
            return false;
    }
    return true;
}

TEST_F(ParticleSystemTest, ParticlesAreTheSameForASeedAndTakeNoDrawOfTheGame) {
    auto run = [this](int seed, bool autoSeed) {
        // Restarts the fixture inside the test, so that each run begins from the same state and
        // differs only in its arguments.
        TearDown();
        SetUp();
        Random::InitState(seed);
        ParticleSystem* p = MakeSystem(1.0f, true);
        p->startLifetime = {0.5f, 2.0f};
        p->startSpeed = {1.0f, 3.0f};
        p->startSize = {0.1f, 0.4f};
        p->startRotation = {0.0f, 360.0f};
        p->startColorMax = Color::blue;
        p->bursts = {{0.25f, 5, 20, 1, 0.01f}};
        p->gravityModifier = 0.5f;
        p->useAutoRandomSeed = autoSeed;
        p->randomSeed = 99;
        // Taken after the system is made, so the check covers starting and simulating. The
        // automatic seed depends on the game's generator, as seeds 7 and 8 give different
        // particles, but must be had without drawing from it.
        const Random::State before = Random::state();
        p->Play();
        Frames(20);
        EXPECT_EQ(Random::state(), before);  // the game's generator did not move
        return Copy(*p);
    };
    const auto first = run(7, true);
    // Guards the comparisons that follow, as two empty lists would also be the same.
    EXPECT_GT(first.size(), 10u);
    EXPECT_TRUE(Same(first, run(7, true)));
    EXPECT_FALSE(Same(first, run(8, true)));
    // A fixed seed ignores the game's.
    EXPECT_TRUE(Same(run(7, false), run(8, false)));
}

TEST_F(ParticleSystemTest, RateAndBurstsEmitOverTheCycle) {
    struct Case {
        const char* label;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool loop;
        // A burst fires in the frame that starts at its time: one at 0.25 s shows in the third
        // frame, which runs from 0.25 to 0.375. A burst at the very end of a one-shot has no such
        // frame and fires in the last one. Rate emission counts at the end of a frame: 2 per
        // second adds 0.25 a frame and yields a particle on the fourth.
        std::vector<int> counts;  // particles alive after each of 10 frames of 0.125 s
    };
    const Case cases[] = {
        {"rate of 8 per second: one a frame", 8.0f, {}, false, {1, 2, 3, 4, 5, 6, 7, 8, 8, 8}},
        {"rate of 2: every fourth frame", 2.0f, {}, false, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}},
        {"burst at the start",
         0.0f,
         {{0.0f, 5, 5, 1, 0.01f}},
         false,
         {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"burst of three cycles a frame apart",
         0.0f,
         {{0.25f, 2, 2, 3, 0.125f}},
         false,
         {0, 0, 2, 4, 6, 6, 6, 6, 6, 6}},
        {"burst at the end of a one-shot",
         0.0f,
         {{1.0f, 4, 4, 1, 0.01f}},
         false,
         {0, 0, 0, 0, 0, 0, 0, 4, 4, 4}},
        {"looping burst fires every cycle",
         0.0f,
         {{0.0f, 3, 3, 1, 0.01f}},
         true,
         {3, 3, 3, 3, 3, 3, 3, 3, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSystem* p = Quiet(MakeSystem(1.0f, c.loop));
        p->rateOverTime = c.rate;
        p->bursts = c.bursts;
        p->Play();
        std::vector<int> counts;
        for (int i = 0; i < 10; ++i) {
            Frame();
            counts.push_back(p->particleCount());
        }
        EXPECT_EQ(counts, c.counts);
        // Removes the system so that the next case's frames do not step it as well.
        DestroyImmediate(&p->gameObject());
    }
}

TEST_F(ParticleSystemTest, FramesThatJumpPastTheCycleStillEmitEveryBurstOnce) {
    ParticleSystem* p = Quiet(MakeSystem(1.0f, true));
    p->bursts = {{0.5f, 1, 1, 1, 0.01f}};
    p->Play();
    p->Advance(0.25f);
    EXPECT_EQ(p->particleCount(), 0);
    // Runs from 0.25 to 2.75 and so crosses 0.5, 1.5 and 2.5.
    p->Advance(2.5f);  // passes 0.5 in three cycles
    EXPECT_EQ(p->particleCount(), 3);
    EXPECT_FLOAT_EQ(p->time(), 0.75f);
    // Emitted within the frame, each one is as old as the time since its burst.
    std::vector<float> ages;
    for (const Particle& q : p->Particles()) ages.push_back(q.age);
    // The list is in emission order, oldest first: 2.75 - 0.5, 2.75 - 1.5 and 2.75 - 2.5.
    EXPECT_EQ(ages, (std::vector<float>{2.25f, 1.25f, 0.25f}));
}

TEST_F(ParticleSystemTest, ParticlesMoveUnderGravityAgeAndDie) {
    ParticleSystem* p = Quiet(MakeSystem(1.0f, false));
    p->startSpeed = 2.0f;
    p->startLifetime = 1.0f;
    // A zero angle aims the cone straight up, so the motion stays on the y axis and can be worked
    // out by hand.
    p->shapeAngle = 0.0f;
    // The modifier scales kGravity, so its reciprocal leaves an acceleration of exactly 1.
    p->gravityModifier = 1.0f / ParticleSystem::kGravity;  // 1 unit/s^2 down
    p->startSize = 2.0f;
    p->startColor = Color(1.0f, 0.5f, 0.5f, 1.0f);
    p->sizeOverLifetime.Key(0.0f, 1.0f, CurveInterpolation::Linear).Key(1.0f, 0.0f);
    p->colorOverLifetime.Key(0.0f, Color::white, CurveInterpolation::Linear)
        .Key(1.0f, Color(0.0f, 1.0f, 1.0f, 0.0f));
    // Emit works on a system that was never played, which is why isPlaying is false further down.
    p->Emit(1);
    Frames(4);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->Particles()[0];
    EXPECT_FLOAT_EQ(q.age, 0.5f);
    // Straight up at 2 units/s, slowed by gravity: 2t - t^2/2, whatever the frames were.
    EXPECT_FLOAT_EQ(q.position.y, 2.0f * 0.5f - 0.5f * 0.25f);
    EXPECT_NEAR(q.velocity.y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(q.position.x, 0.0f);
    // Half the lifetime has passed, so the size curve gives 0.5 and the start size of 2 becomes 1.
    // Colour is multiplied the same way: red is 1 * 0.5, while green is 0.5 * 1 because its curve
    // stays at 1.
    EXPECT_FLOAT_EQ(q.size, 1.0f);
    EXPECT_FLOAT_EQ(q.color.r, 0.5f);
    EXPECT_FLOAT_EQ(q.color.g, 0.5f);
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
    // Stopped, the system keeps drawing what is out until it dies, then leaves the step.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(ParticleSystem::Active().size(), 1u);
    // Brings the age to 1 s. Reaching the lifetime exactly is enough to die.
    Frames(4);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(ParticleSystem::Active().empty());
}

TEST_F(ParticleSystemTest, ShapesAimTheParticles) {
    for (ParticleShapeType shape : {ParticleShapeType::Cone, ParticleShapeType::Circle}) {
        // Thickness 1 lets particles start anywhere within the radius, while 0 confines them to
        // the rim.
        for (float thickness : {1.0f, 0.0f}) {
            const bool cone = shape == ParticleShapeType::Cone;
            SCOPED_TRACE(::testing::Message() << (cone ? "cone" : "circle") << " " << thickness);
            ParticleSystem* p = Quiet(MakeSystem(1.0f, false));
            p->shapeType = shape;
            p->shapeRadius = 2.0f;
            p->shapeAngle = 30.0f;
            p->radiusThickness = thickness;
            p->startSpeed = 1.0f;
            // No frame follows, so the loop below sees the particles at their starting places with
            // their starting velocities.
            p->Emit(200);
            for (const Particle& q : p->Particles()) {
                // The cone's base lies in the x-z plane and the circle in the x-y plane, so the
                // distance from the centre uses a different second axis.
                const float r =
                    std::sqrt(q.position.x * q.position.x +
                              (cone ? q.position.z * q.position.z : q.position.y * q.position.y));
                EXPECT_LE(r, 2.0f + 1e-4f);
                if (thickness == 0.0f) {
                    EXPECT_NEAR(r, 2.0f, 1e-4f);
                }
                EXPECT_NEAR(q.velocity.magnitude(), 1.0f, 1e-5f);
                if (cone) {
                    EXPECT_FLOAT_EQ(q.position.y, 0.0f);
                    // Within 30 degrees of up, tilted the more the further out it starts.
                    EXPECT_GE(q.velocity.y, std::cos(30.0f * Mathf::Deg2Rad) - 1e-5f);
                    // At speed 1 the y component is the cosine of the tilt. Tilt grows in
                    // proportion to the distance: 15 degrees at radius 1, 30 at the rim. The min
                    // keeps rounding above 1 from turning acos into NaN.
                    EXPECT_NEAR(std::acos(std::min(1.0f, q.velocity.y)) * Mathf::Rad2Deg,
                                30.0f * r / 2.0f, 1e-2f);
                } else {
                    // In the x-y plane, straight out from the centre.
                    EXPECT_FLOAT_EQ(q.position.z, 0.0f);
                    EXPECT_FLOAT_EQ(q.velocity.z, 0.0f);
                    // Close to the centre the direction x / r is not well defined, so such
                    // particles are skipped.
                    if (r > 1e-3f) {
                        EXPECT_NEAR(q.velocity.x, q.position.x / r, 1e-4f);
                        EXPECT_NEAR(q.velocity.y, q.position.y / r, 1e-4f);
                    }
                }
            }
            DestroyImmediate(&p->gameObject());
        }
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldOnesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        const bool local = space == ParticleSimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        ParticleSystem* p = Quiet(MakeSystem(1.0f, false));
        p->simulationSpace = space;
        p->transform().SetPosition(Vector3(1, 2, 3));
        p->transform().SetEulerAngles(Vector3(0, 0, 90));  // the cone's up turns to -x
        p->shapeAngle = 0.0f;
        p->startSpeed = 1.0f;
        p->gravityModifier = 1.0f / ParticleSystem::kGravity;
        p->Emit(1);
        // Copied, not referenced, because the Advance below changes the particle in place.
        const Particle q = p->Particles()[0];
        if (local) {
            EXPECT_EQ(q.position, Vector3::zero);
            EXPECT_NEAR(q.velocity.y, 1.0f, 1e-6f);
        } else {
            EXPECT_EQ(q.position, Vector3(1, 2, 3));
            EXPECT_NEAR(q.velocity.x, -1.0f, 1e-6f);
        }
        // Moving the object must not carry the world particle along: it ends at x = 1 - 0.5 = 0.5,
        // reckoned from where it was emitted.
        p->transform().SetPosition(Vector3(5, 5, 5));
        p->Advance(0.5f);
        const Particle r = p->Particles()[0];
        // Gravity pulls down the world's y in both spaces: local -x is world down here.
        if (local) {
            // With the object turned 90 degrees about z, world down is local -x, so half a second
            // of unit gravity gives -0.5 there and leaves the local y speed at 1.
            EXPECT_NEAR(r.velocity.x, -0.5f, 1e-5f);
            EXPECT_NEAR(r.velocity.y, 1.0f, 1e-5f);
        } else {
            EXPECT_NEAR(r.velocity.y, -0.5f, 1e-5f);
            EXPECT_NEAR(r.position.x, 0.5f, 1e-5f);
        }
        DestroyImmediate(&p->gameObject());
    }
}

TEST_F(ParticleSystemTest, CapClearPauseAndDeactivation) {
    ParticleSystem* p = Quiet(MakeSystem(1.0f, true));
    p->maxParticles = 5;
    // Asks for 80 * 0.125 = 10 particles a frame, twice the cap, so a single frame fills the
    // system.
    p->rateOverTime = 80.0f;
    p->Play();
    Frame();
    EXPECT_EQ(p->particleCount(), 5);
    p->Pause();
    const auto frozen = Copy(*p);
    Frames(3);
    EXPECT_TRUE(Same(frozen, Copy(*p)));
    EXPECT_EQ(ParticleSystem::Active().size(), 1u);  // paused particles still show
    // Without particles a paused system no longer counts as active. Clearing also frees the room
    // under the cap, so the next frame after Play can fill it again.
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(ParticleSystem::Active().empty());
    p->Play();
    Frame();
    EXPECT_EQ(p->particleCount(), 5);
    // Unlike the end of playback, deactivation drops the live particles at once.
    p->gameObject().SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(ParticleSystem::Active().empty());
}

TEST_F(ParticleSystemTest, SurvivorsKeepTheirOrderWhateverDiesAroundThem) {
    // Lifetimes in emission order: 1 s ones die at the eighth frame, 4 s ones live on. The
    // survivors are told apart by their size, which is their index in emission order.
    const std::vector<std::vector<float>> cases = {
        {4, 4, 4}, {1, 4, 4}, {4, 1, 4}, {4, 4, 1}, {1, 1, 4, 1, 4}, {4, 1, 1, 4, 1}, {1, 1, 1},
    };
    for (const auto& lifetimes : cases) {
        SCOPED_TRACE(testing::PrintToString(lifetimes));
        ParticleSystem* p = Quiet(MakeSystem(10.0f, false));
        std::vector<float> expected;
        // Each Emit uses the settings of that moment, so changing them in between gives every
        // particle its own lifetime and size. For {1, 1, 4, 1, 4} the expected sizes are 2 and 4.
        for (std::size_t i = 0; i < lifetimes.size(); ++i) {
            p->startLifetime = lifetimes[i];
            p->startSize = static_cast<float>(i);
            p->Emit(1);
            if (lifetimes[i] > 1.0f) expected.push_back(static_cast<float>(i));
        }
        // Nine frames are 1.125 s, just past the short lifetime. Filling a gap with the last
        // particle would turn {1, 4, 4} into sizes 2, 1 where 1, 2 is expected.
        Frames(9);
        std::vector<float> sizes;
        for (const Particle& q : p->Particles()) sizes.push_back(q.startSize);
        EXPECT_EQ(sizes, expected);
        // The next death is the earliest survivor's: all of them still go at 4 s.
        Frames(24);
        EXPECT_EQ(p->particleCount(), 0);
        Engine::Destroy(&p->gameObject());
        Engine::ObjectRegistry::Instance().ProcessDestroys();
    }
}

}  // namespace

/*
 * Checks the tween shortcuts that move, scale and rotate a Transform. Each test starts shortcuts
 * on the fixture's object, advances time with Run, and reads the transform back at half time and
 * at the end. The shortcuts register the transform as the tween's target, which is what lets tests
 * query and kill by it, and destroying the object ends its tweens.
 */
#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Gives each test a fresh object to tween.
class TweenShortcutsTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        object = GameObject::Create("tweened");
    }
    // The object goes first, while the tween system is still up, and the base then drops the
    // remaining tweens. The check covers tests that destroy the object themselves and reset the
    // pointer.
    void TearDown() override {
        if (object) DestroyImmediate(object);
        TweenTest::TearDown();
    }
    Transform& transform() { return object->transform(); }

    GameObject* object = nullptr;
};

TEST_F(TweenShortcutsTest, MoveAndScaleReachTheirEndValues) {
    transform().SetPosition({1.0f, 2.0f, 3.0f});
    DOMove(transform(), {3.0f, 2.0f, -1.0f}, 1.0f).SetEase(Ease::Linear);
    // A single number scales all three axes alike: from 1 to 2, so 1.5 at half time.
    DOScale(transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(transform().position(), {2.0f, 2.0f, 1.0f});
    ExpectNear(transform().localScale(), {1.5f, 1.5f, 1.5f});
    Run(0.5f);
    ExpectNear(transform().position(), {3.0f, 2.0f, -1.0f});
    ExpectNear(transform().localScale(), {2.0f, 2.0f, 2.0f});
}

TEST_F(TweenShortcutsTest, AxisMoveLeavesTheOtherAxesFree) {
    // Two tweens drive the same position at once. Each must write just its own axis; writing back
    // a whole stored vector would undo the other's progress.
    DOMoveX(transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalMoveY(transform(), -2.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(transform().position(), {2.0f, -1.0f, 0.0f});
    Run(0.5f);
    ExpectNear(transform().position(), {4.0f, -2.0f, 0.0f});
}

TEST_F(TweenShortcutsTest, RotateModes) {
    struct Case {
        RotateMode mode;
        Vector3 start, end;
        float halfYaw;  // yaw at half time
        float endYaw;
    };
    // For the two AxisAdd modes the end vector is an amount to add, not a goal: 90 + 90 = 180,
    // with 135 halfway. The half-time yaw is what tells the modes apart, since Fast and
    // FastBeyond360 reach the same final angle.
    const Case cases[] = {
        // A full turn: through 180 and back where it began.
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 360, 0}, 180.0f, 0.0f},
        // The short way: 360 is where it already is.
        {RotateMode::Fast, {0, 0, 0}, {0, 360, 0}, 0.0f, 0.0f},
        // The short way from 0 to 270 is -90.
        {RotateMode::Fast, {0, 0, 0}, {0, 270, 0}, 315.0f, 270.0f},
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 270, 0}, 135.0f, 270.0f},
        {RotateMode::WorldAxisAdd, {0, 90, 0}, {0, 90, 0}, 135.0f, 180.0f},
        {RotateMode::LocalAxisAdd, {0, 90, 0}, {0, 90, 0}, 135.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        transform().SetEulerAngles(c.start);
        DORotate(transform(), c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Run(0.5f);
        // Compared through DeltaAngle because the yaw read back may be just under 360 where 0 is
        // expected.
        EXPECT_NEAR(Mathf::DeltaAngle(transform().eulerAngles().y, c.halfYaw), 0.0f, 0.05f);
        Run(0.5f);
        EXPECT_NEAR(Mathf::DeltaAngle(transform().eulerAngles().y, c.endYaw), 0.0f, 0.05f);
        // The transform is reused by the next case, so a tween still running here would overwrite
        // its start rotation.
        EXPECT_FALSE(Tweens::IsTweening(&transform()));
    }
}

TEST_F(TweenShortcutsTest, FullTurnWithTheDefaultEasePassesHalfwayAtHalfTime) {
    // InOutSine is symmetric: half the time, half the turn.
    DORotate(transform(), {0.0f, 360.0f, 0.0f}, 0.7f, RotateMode::FastBeyond360)
        .SetEase(Ease::InOutSine);
    // The default frame of 0.125 s does not divide 0.35 s: three frames would give 0.375. Four
    // frames of 0.0875 s stop at half time.
    Run(0.35f, 0.35f / 4.0f);
    EXPECT_NEAR(transform().eulerAngles().y, 180.0f, 0.05f);
    Run(0.35f, 0.35f / 4.0f);
    EXPECT_LT(Quaternion::Angle(transform().rotation(), Quaternion::identity), 0.05f);
}

TEST_F(TweenShortcutsTest, RotateQuaternionTurnsAlongTheShortArc) {
    DORotateQuaternion(transform(), Quaternion::Euler(0.0f, 90.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(transform().eulerAngles().y, 45.0f, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(transform().eulerAngles().y, 90.0f, 0.05f);
}

TEST_F(TweenShortcutsTest, TargetIsTheTransform) {
    DOMove(transform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    DOLocalRotate(transform(), {0.0f, 90.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&transform()));
    // No SetTarget was called, so the count of 2 shows that both shortcuts set the transform as
    // target themselves.
    EXPECT_EQ(Tweens::Kill(&transform()), 2);
}

TEST_F(TweenShortcutsTest, DestroyedTransformStopsItsTweensQuietly) {
    LogCapture log;
    int completed = 0;
    Tween move = DOMove(transform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
    GameObject* other = GameObject::Create("other");
    float x = 0.0f;
    // Only the joined scale tween loses its target; the float tween beside it is healthy, yet it
    // stops with the sequence.
    Sequence seq = Tweens::Sequence()
                       .Append(ToValue(x, 1.0f, 1.0f))
                       .Join(DOScale(other->transform(), 3.0f, 1.0f));
    Run(0.25f);
    DestroyImmediate(object);
    // Keeps TearDown from destroying the same object a second time.
    object = nullptr;
    DestroyImmediate(other);
    Run(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive()) << "a nested tween's dead target stops the whole sequence";
    // The tween was stopped, not finished, so completing it through the dead handle must not fire
    // OnComplete.
    move.Complete();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace Engine

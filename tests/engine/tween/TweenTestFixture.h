#pragma once

#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TimeTestAccess.h"

namespace Engine {

// Runs frames the way the runtime does: clock, async continuations, then tweens.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeTestAccess::Reset();
        Tweens::defaultEase = Ease::OutQuad;
        Tweens::defaultAutoKill = true;
    }
    void TearDown() override {
        Scheduler::Clear();
        Tweens::Clear();
        Tweens::defaultEase = Ease::OutQuad;
        TimeTestAccess::Reset();
    }

    static void Frame(float dt) {
        TimeTestAccess::BeginFrame(dt);
        Scheduler::RunDue();
        Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    }
    // Whole frames of `dt` (exact in binary) until `seconds` have passed.
    static void Run(float seconds, float dt = 0.125f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }

    // A float tween over a plain variable.
    static Tween ToValue(float& value, float endValue, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, endValue,
                          duration);
    }
};

}  // namespace Engine

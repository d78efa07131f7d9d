#pragma once

#include <gtest/gtest.h>

#include "tests/support/TimeTestAccess.h"
#include "engine/animation/Animation.h"
#include "engine/core/ObjectRegistry.h"

namespace AnimationTest {

// Frames of exactly representable length, so that clip ends and event times land on a frame.
constexpr float kFrame = 0.125f;

class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::TimeTestAccess::Reset(); }
    void TearDown() override {
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::TimeTestAccess::Reset();
    }

    // One frame as the runtime runs it, as far as animation goes.
    static void Frame(float dt = kFrame) {
        Engine::TimeTestAccess::BeginFrame(dt);
        Engine::Animation::Step();
    }
    static void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
};

}  // namespace AnimationTest

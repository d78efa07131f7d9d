/*
 * Plays the part of the platform backend: it feeds button, mouse and touch events into the static
 * Input state and checks what game code would read back. BeginFrame is the clock, so events fed
 * after it belong to that frame until the next call. Queries are made between events as well as
 * after them, which pins down how a phase or delta changes within a frame. The state outlives a
 * single test, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"

namespace {

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

class InputTest : public ::testing::Test {
protected:
    // One test switches mouse simulation off and another counts on it being on, so the tests are
    // independent of their order only if Reset restores that setting too.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, MouseButtonIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
    struct Frame {
        bool feed;  // the button state the backend reports this frame
        bool held, down, up;
    };
    // Frame 1 goes from released to pressed, so held and down are both true. Frames 2 and 3 report
    // the same pressed state again, which must not raise down a second time. Frame 4 is the
    // release: up is true and held is already false. Frame 5 shows that up lasts one frame.
    const std::vector<Frame> frames = {
        {false, false, false, false}, {true, true, true, false},   {true, true, false, false},
        {true, true, false, false},   {false, false, false, true}, {false, false, false, false},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Input::BeginFrame();
        Input::SetMouseButton(1, frames[i].feed);
        EXPECT_EQ(Input::GetMouseButton(1), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButtonDown(1), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButtonUp(1), frames[i].up) << "frame " << i;
        // Button 0 is never fed, so this catches state leaking from one button to another.
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
}

TEST_F(InputTest, ClickWithinOneFrameShowsDownAndUp) {
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    // Down and up are remembered for the frame apart from the held state, so a click shorter than
    // a frame is not lost even though the button already reads as released.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, BadButtonsReadAsReleasedAndAreIgnored) {
    Input::SetMouseButton(-1, true);
    Input::SetMouseButton(Input::kMouseButtons, true);
    // The valid range is 0 to kMouseButtons - 1, so this tries one below, one past the end and one
    // far outside.
    for (int b : {-1, Input::kMouseButtons, 99}) {
        EXPECT_FALSE(Input::GetMouseButton(b));
        EXPECT_FALSE(Input::GetMouseButtonDown(b));
    }
}

TEST_F(InputTest, MouseStandsInForTheFirstTouchThroughItsWholeLife) {
    // The position is set before the press, so the simulated touch begins at (10, 20).
    Input::SetMousePosition({10, 20});
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));

    Input::BeginFrame();
    // A new frame without movement turns Began into Stationary; the move below then changes the
    // phase within the same frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::SetMousePosition({15, 18});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // (15, 18) minus (10, 20), the position at the start of the frame.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));

    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    // The released touch stays listed for this one frame, so its end can be seen, and is gone
    // after the next BeginFrame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 18));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Moving with the button up never makes a touch.
    Input::SetMousePosition({1, 1});
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(1, 1, 0));
}

TEST_F(InputTest, WithoutSimulationTheMouseMakesNoTouch) {
    Input::SetSimulateTouchWithMouse(false);
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MovesWithinAFrameAddUpAndAMoveBackIsStationary) {
    Input::BeginFrame();
    Input::TouchDown(4, {100, 100});
    Input::BeginFrame();
    Input::TouchMove(4, {110, 100});
    Input::TouchMove(4, {120, 90});
    // The delta is measured from where the frame started, (100, 100), and not from the previous
    // move, which would give (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Back at the frame's starting point the net movement is zero, so the phase returns to
    // Stationary although two moves were fed.
    Input::TouchMove(4, {100, 100});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);
}

TEST_F(InputTest, ATouchThatBeganAndEndedInOneFrameShowsBeganThenEnded) {
    Input::BeginFrame();
    Input::TouchDown(2, {5, 5});
    Input::TouchMove(2, {6, 5});
    Input::TouchUp(2, {7, 5});
    ASSERT_EQ(Input::touchCount(), 1);
    // A touch shows one phase at a time, so the end is held back and Began is seen first. Code
    // that waits for Began would otherwise miss a quick tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 5));
    // The movement from x = 5 to x = 7 belongs to the previous frame, so the held-back end reports
    // the final position without a delta.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyBeganInAndLeaveIndependently) {
    Input::BeginFrame();
    Input::TouchDown(7, {1, 1});
    Input::TouchDown(3, {2, 2});
    Input::BeginFrame();
    Input::TouchDown(9, {3, 3});
    Input::TouchUp(7, {1, 1});
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 3 moves from index 1 to index 0 once finger 7 has left, so a touch must be followed
    // by its fingerId and not by its index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
}

TEST_F(InputTest, UpdatesForUnknownFingersAreIgnored) {
    Input::BeginFrame();
    Input::TouchMove(5, {1, 1});
    Input::TouchUp(5, {1, 1});
    EXPECT_EQ(Input::touchCount(), 0);
    // A second down of a finger already down moves it rather than adding one.
    Input::TouchDown(1, {0, 0});
    Input::BeginFrame();
    Input::TouchDown(1, {4, 0});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

TEST_F(InputTest, CancelEndsEveryTouchAsCanceled) {
    Input::BeginFrame();
    Input::TouchDown(1, {0, 0});
    Input::BeginFrame();
    Input::TouchDown(2, {0, 0});
    Input::CancelTouches();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);  // shows Canceled next frame
    Input::BeginFrame();
    // Finger 1 already showed Canceled in the last frame and has left. Finger 2 was new then, so
    // its cancellation is shown now.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, GetTouchOutOfRangeThrows) {
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    Input::TouchDown(1, {0, 0});
    EXPECT_NO_THROW(Input::GetTouch(0));
    // With one touch, index 1 equals the count and is already out of range.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

}  // namespace

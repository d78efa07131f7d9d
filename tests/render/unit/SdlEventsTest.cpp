/*
 * Feeds hand-made SDL events to SdlEvents and reads the outcome from the static Input state, or
 * from the object's own pause, quit and resize queries. Since Input is shared by the whole
 * process, the fixture resets it before and after each test. The window size is set before any
 * event, because positions are scaled by it, and BeginFrame marks where one frame's presses and
 * touch phases give way to the next.
 */
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "render/SdlEvents.h"

namespace {

using Engine::Input;
using Engine::TouchPhase;
using Render::SdlEvents;

SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from its top left corner, unlike the
// mouse's, which come in points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A HiDPI window: 100 x 200 points, 200 x 400 pixels.
        events.SetWindowSize(100, 200, 200, 400);
        Input::BeginFrame();
    }
    void TearDown() override { Input::Reset(); }

    SdlEvents events;
};

TEST_F(SdlEventsTest, MouseFeedsButtonsAndPixelsFromTheBottom) {
    struct Case {
        Uint8 sdlButton;
        int engineButton;
    };
    for (const Case& c :
         {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
        Input::BeginFrame();
        events.Handle(MouseButton(true, c.sdlButton, 10, 0));
        EXPECT_TRUE(Input::GetMouseButtonDown(c.engineButton)) << c.engineButton;
        // The release comes in the same frame as the press, so a click shorter than a frame must
        // still show its release.
        events.Handle(MouseButton(false, c.sdlButton, 10, 0));
        EXPECT_TRUE(Input::GetMouseButtonUp(c.engineButton)) << c.engineButton;
    }
    // Points become pixels by a factor of 400 / 200 = 2, and rows count up from the last one: (199
    // - 0) * 2 = 398 and (199 - 199) * 2 = 0.
    events.Handle(MouseMotion(50, 0));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(100, 398, 0));  // top row
    events.Handle(MouseMotion(0, 199));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(0, 0, 0));  // bottom row
}

TEST_F(SdlEventsTest, FingersBecomeTouchesApartFromTheMouse) {
    events.Handle(MouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    events.Handle(Finger(SDL_FINGERDOWN, 555, 0.25f, 0.25f));
    events.Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 1.0f));
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    // 0.25 of 200 pixels is 50 across; y is flipped, so 0.25 from the top becomes 0.75 * 400 =
    // 300. The ids are small numbers in order of arrival, not SDL's 555 and 777.
    EXPECT_EQ(Input::GetTouch(1).position, Engine::Vector2(50, 300));
    EXPECT_EQ(Input::GetTouch(2).position, Engine::Vector2(100, 0));

    Input::BeginFrame();
    events.Handle(Finger(SDL_FINGERMOTION, 555, 0.3f, 0.25f));
    events.Handle(Finger(SDL_FINGERUP, 777, 0.5f, 1.0f));
    events.Handle(Finger(SDL_FINGERUP, 999, 0.5f, 0.5f));  // never went down
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The finger moved by 0.3 - 0.25 = 0.05 of 200 pixels, which is 10.
    EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, 10.0f, 1e-3f);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);
    // The ended touch still counts in the frame it ends, and the release of the unknown finger 999
    // adds none.
    EXPECT_EQ(Input::touchCount(), 3);
}

TEST_F(SdlEventsTest, SdlsMouseCopiesOfTouchesAreIgnored) {
    events.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL marks the mouse events it makes up from touches with this id; taken as real, they would
    // count the finger a second time.
    events.Handle(MouseButton(true, SDL_BUTTON_LEFT, 50, 100, SDL_TOUCH_MOUSEID));
    events.Handle(MouseMotion(60, 100, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(0, 0, 0));
}

TEST_F(SdlEventsTest, FocusAndMinimisingPauseAndDropTheInput) {
    struct Step {
        Uint8 event;
        bool paused;
    };
    // Restoring the window does not end the pause by itself: it lasts until the focus comes back.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
    EXPECT_FALSE(events.paused());
    for (const Step& s : steps) {
        events.Handle(Window(s.event));
        EXPECT_EQ(events.paused(), s.paused) << static_cast<int>(s.event);
    }

    events.Handle(MouseButton(true, SDL_BUTTON_LEFT, 10, 10));
    events.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Input::BeginFrame();
    // Losing the focus lets go of whatever is held. The mouse button gets an ordinary release, but
    // the finger's touch is cancelled, so the two can be told apart.
    events.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);  // the mouse's touch
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
}

TEST_F(SdlEventsTest, QuitClosingTheWindowAndEscapeAllQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_SPACE;
    for (const SDL_Event& e : {quit, escape, Window(SDL_WINDOWEVENT_CLOSE)}) {
        // A fresh object for each event makes each one raise the request by itself, after another
        // key has been shown not to.
        SdlEvents fresh;
        fresh.Handle(other);
        EXPECT_FALSE(fresh.quitRequested());
        fresh.Handle(e);
        EXPECT_TRUE(fresh.quitRequested());
    }
}

TEST_F(SdlEventsTest, ResizeIsReportedOnce) {
    EXPECT_FALSE(events.TakeResized());
    events.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
    // Taking the flag also clears it, so a single size change reads true once and then false.
    EXPECT_TRUE(events.TakeResized());
    EXPECT_FALSE(events.TakeResized());
}

}  // namespace

/*
 * Holds the mouse and touch state of the current frame in one shared State, which the backend
 * calls change and the getters read. Mouse button 0 can feed the same touch functions as a finger,
 * so a simulated touch follows the same path as a real one. Touch changes are made in the states
 * list, then Publish copies them to the list that readers get. BeginFrame has to come before a
 * frame's events, because it clears the button edges and resets the point from which movement is
 * measured.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

struct TouchState {
    Touch touch;
    // Where the touch was when the frame started or, if it began during the frame, where it began.
    Vector2 frameStart;
    // Began and ended within one frame: it shows Began now and this phase the next frame, so
    // that a reader sees both.
    std::optional<TouchPhase> endNextFrame;

    // A touch with a pending end still shows Began, so the phase alone does not tell that the
    // finger has lifted.
    bool live() const {
        return !endNextFrame && touch.phase != TouchPhase::Ended &&
               touch.phase != TouchPhase::Canceled;
    }
};

struct State {
    bool held[Input::kMouseButtons] = {};
    bool down[Input::kMouseButtons] = {};
    bool up[Input::kMouseButtons] = {};
    Vector2 mouse;
    bool simulateTouch = true;
    std::vector<TouchState> states;
    // What GetTouch reads; rebuilt on every change so that readers get a plain vector.
    std::vector<Touch> touches;
};

State& S() {
    static State state;
    return state;
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

// Skipping finished touches lets a finger id start again while its old entry is still listed, so
// two entries can share an id. The pointer is good only until states grows or is erased from.
TouchState* FindLive(int fingerId) {
    for (TouchState& t : S().states)
        if (t.touch.fingerId == fingerId && t.live()) return &t;
    return nullptr;
}

void Publish() {
    State& s = S();
    s.touches.clear();
    for (const TouchState& t : s.states) s.touches.push_back(t.touch);
}

void Move(TouchState& t, const Vector2& position) {
    t.touch.position = position;
    // Measured from the frame start, not the last event, so moves add up: x going from 10 to 12
    // and then 15 gives 5.
    t.touch.deltaPosition = position - t.frameStart;
    if (t.touch.phase == TouchPhase::Began) return;
    const bool moved = t.touch.deltaPosition.x != 0.0f || t.touch.deltaPosition.y != 0.0f;
    t.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
}

void End(TouchState& t, TouchPhase phase) {
    if (t.touch.phase == TouchPhase::Began)
        t.endNextFrame = phase;
    else
        t.touch.phase = phase;
}

}  // namespace

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().held[button];
}

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().down[button];
}

bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().up[button];
}

Vector3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0.0f};
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                                " is out of bounds (touchCount " + std::to_string(touchCount()) +
                                ")");
    return S().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::simulateTouchWithMouse() {
    return S().simulateTouch;
}

void Input::SetSimulateTouchWithMouse(bool on) {
    S().simulateTouch = on;
}

void Input::BeginFrame() {
    State& s = S();
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    // This runs before pending ends are applied below; in the other order a short tap would be
    // dropped before a reader saw it end.
    std::erase_if(s.states, [](const TouchState& t) {
        return !t.endNextFrame &&
               (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
    });
    for (TouchState& t : s.states) {
        t.frameStart = t.touch.position;
        t.touch.deltaPosition = Vector2::zero;
        if (t.endNextFrame) {
            t.touch.phase = *t.endNextFrame;
            t.endNextFrame.reset();
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    Publish();
}

void Input::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    State& s = S();
    // A repeated report sets no edge flag and does not reach the touch code.
    if (s.held[button] == down) return;
    s.held[button] = down;
    (down ? s.down : s.up)[button] = true;
    if (button == 0 && s.simulateTouch) {
        if (down)
            TouchDown(kMouseFingerId, s.mouse);
        else
            TouchUp(kMouseFingerId, s.mouse);
    }
}

void Input::SetMousePosition(const Vector2& position) {
    State& s = S();
    // Stored even when no touch follows, because a later button press begins its touch at this
    // position.
    s.mouse = position;
    if (s.simulateTouch && s.held[0]) TouchMove(kMouseFingerId, position);
}

void Input::TouchDown(int fingerId, const Vector2& position) {
    if (TouchState* t = FindLive(fingerId)) {
        Move(*t, position);
    } else {
        TouchState fresh;
        fresh.touch = Touch{fingerId, position, Vector2::zero, TouchPhase::Began};
        fresh.frameStart = position;
        S().states.push_back(fresh);
    }
    Publish();
}

void Input::TouchMove(int fingerId, const Vector2& position) {
    if (TouchState* t = FindLive(fingerId)) {
        Move(*t, position);
        Publish();
    }
}

void Input::TouchUp(int fingerId, const Vector2& position) {
    if (TouchState* t = FindLive(fingerId)) {
        // Move goes first: past the first frame it sets Moved or Stationary, which would overwrite
        // the Ended phase.
        Move(*t, position);
        End(*t, TouchPhase::Ended);
        Publish();
    }
}

void Input::CancelTouches() {
    for (TouchState& t : S().states)
        if (t.live()) End(t, TouchPhase::Canceled);
    Publish();
}

void Input::Reset() {
    S() = State{};
}

}  // namespace Engine

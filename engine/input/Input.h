#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels from the bottom-left corner
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The pointer state of the current frame, as the game reads it. The platform backend feeds it:
// BeginFrame once at the start of every frame, then the changes it saw since the last one.
// Positions are in pixels with y counted from the BOTTOM of the screen.
class Input {
public:
    // Buttons: 0 primary (left), 1 secondary (right), 2 middle.
    static constexpr int kMouseButtons = 3;
    // The finger id of the touch the mouse stands in for.
    static constexpr int kMouseFingerId = 0;

    // Held now.
    static bool GetMouseButton(int button);
    // Went down / up during this frame; a click shorter than a frame shows both.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // z is always 0.
    static Vector3 mousePosition();

    static int touchCount();
    // Touches in the order they began. Throws std::out_of_range for a bad index.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // When on (the desktop's default), the primary mouse button drives a touch with
    // kMouseFingerId: down begins it, moving while held moves it, up ends it.
    static bool simulateTouchWithMouse();
    static void SetSimulateTouchWithMouse(bool on);

    // --- backend feed ---
    // Starts a new frame: the down / up flags clear, touches that ended or were cancelled are
    // dropped, the others become Stationary until they move again.
    static void BeginFrame();
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(const Vector2& position);
    // A new finger; an id already down is moved instead.
    static void TouchDown(int fingerId, const Vector2& position);
    static void TouchMove(int fingerId, const Vector2& position);
    static void TouchUp(int fingerId, const Vector2& position);
    // Lost to the system (focus loss, gesture taken over): every touch ends as Canceled.
    static void CancelTouches();

    // No buttons held, no touches, mouse at the origin, mouse-as-touch on (tests, a new run).
    static void Reset();
};

}  // namespace Engine

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace Engine {

// One pointer's state as the event system tracks it and hands it to the handlers.
struct PointerEventData {
    // A touch's finger id; -1 for the mouse when it does not stand in for a touch.
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // The front-most raycast target under the pointer this frame.
    Ref<GameObject> pointerCurrentRaycast;
    // The object whose hierarchy the pointer is in (enter / exit).
    Ref<GameObject> pointerEnter;
    // The handler that took the press, and the object first hit.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    // The handler of the drag that may start or is under way.
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace Engine
